#pragma once

// The "Report" box of the report dialog: the report kinds and a preview of the chosen one.

#include "reports/base.h"

#include <QGroupBox>
#include <QList>

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;

namespace tervalis {

class ReportTypeGroupbox : public QGroupBox {
    Q_OBJECT

public:
    explicit ReportTypeGroupbox(QList<ReportKind> report_generators, QWidget* parent = nullptr);

    // The kind of the current item; nullopt without one.
    std::optional<ReportKind> selected_generator() const;
    // Shows the preview of the current kind ("reportImage:" and its picture; a missing picture
    // gives an empty preview) and emits type_changed_signal; nothing without a current kind.
    void report_type_changed();

    const QList<ReportKind> report_generators;
    QGridLayout* main_layout;
    QLabel* type_label;
    QComboBox* type_combobox;
    QScrollArea* image_scroll_area;
    QLabel* image_label;

signals:
    void type_changed_signal();
};

}  // namespace tervalis
