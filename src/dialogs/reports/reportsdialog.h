#pragma once

// The report dialog: the data, the report kind and the output file, and "Generate Report",
// which writes the chosen kind and says whether it worked. The dialog stays open afterwards.
//
// The main window opens it with open_reports_dialog(description, window).

#include "reports/base.h"

#include <QDialog>
#include <QList>

#include <memory>

class QDialogButtonBox;
class QGridLayout;
class QPushButton;

namespace tervalis {

class OutputGroupbox;
class ReportTypeGroupbox;
class SourceGroupbox;

class ReportsDialog : public QDialog {
    Q_OBJECT

public:
    // Reports on the controller's open project; throws ReportError when none is open.
    explicit ReportsDialog(const PellixDescription& pellix_description, QWidget* parent = nullptr,
                           QList<ReportKind> report_generators = report_kinds());

    // Proposes "<documents>/report_<yyMMdd_HHmmss>.<extension>" for the chosen kind.
    void report_type_changed();
    // Writes the report; every error ends in the warning "Report creation error" and the log.
    void generate_report_pressed();

    const PellixDescription& pellix_description;
    const QList<ReportKind> report_generators;
    QGridLayout* central_layout;
    SourceGroupbox* source_groupbox;
    ReportTypeGroupbox* report_type_groupbox;
    OutputGroupbox* output_groupbox;
    QDialogButtonBox* button_box;
    QPushButton* generate_report_button;

private:
    void generate(const ReportKind& kind);

    std::shared_ptr<BaseProject> project_;
};

// Runs the report dialog modally over `parent`; without an open project it says so instead.
void open_reports_dialog(const PellixDescription& pellix_description, QWidget* parent);

}  // namespace tervalis
