/*
 * Gathers the choices of three group boxes into one ReportRequest and hands it to the chosen
 * kind's generate_report function. Failures on the way are thrown, and generate_report_pressed()
 * turns them into a message or a log line, so generate() itself reports nothing. Progress runs the
 * other way: the report calls step() on ReportProgressWindow, which moves the bar and throws when
 * the user has cancelled. The project is taken once, at construction, and shared by the source box
 * and the request.
 */
#include "dialogs/reports/reportsdialog.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "dialogs/reports/outputgroupbox.h"
#include "dialogs/reports/reporttypegroupbox.h"
#include "dialogs/reports/sourcegroupbox.h"
#include "reports/picturerenderer.h"
#include "utils/log.h"
#include "widgets/exposed.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"
#include "widgets/workprogress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervalis {

namespace {

// Called from the constructor's initializer list, so without a project the dialog fails before any
// of its widgets is made.
std::shared_ptr<BaseProject> open_project()
{
    std::shared_ptr<BaseProject> project = project_control().project();
    if (!project)
        throw ReportError(QCoreApplication::translate("tervalis::ReportsDialog", "Open a project to write a report"));
    return project;
}

// The report's steps on the progress window, with its Cancel: the bar counts the steps, painted
// again only when the shown percentage changes, and a Cancel stops the report with
// ReportCancelled. Events go through only as the window lets them.
class ReportProgressWindow final : public ReportProgress {
public:
    explicit ReportProgressWindow(WorkProgressDialog& window) : window_(window) {}

    void begin(int steps) override
    {
        done_ = 0;
        shown_ = 0;
        // At least 1, because step() divides by the maximum.
        window_.setMaximum(std::max(1, steps));
        window_.set_value(0);
        stop_if_cancelled();
    }
    void step() override
    {
        ++done_;
        // A report that takes more steps than it announced stretches the bar, so the percentage
        // cannot pass 100.
        if (done_ > window_.maximum())
            window_.setMaximum(done_);
        // Widened before the multiplication, which would overflow an int past some 21 million
        // steps. Of 400 steps, the first three give 0 and leave the bar alone, and the fourth
        // gives 1 and moves it.
        const int percent = int(qint64(done_) * 100 / window_.maximum());
        if (percent != shown_) {
            shown_ = percent;
            window_.set_value(done_);
        }
        // Asked on every step, also on those that do not move the bar.
        stop_if_cancelled();
    }

private:
    void stop_if_cancelled()
    {
        // The exception passes up through the running report and generate() to
        // generate_report_pressed(), destroying the progress window and the wait cursor on its
        // way.
        if (window_.cancel_asked())
            throw ReportCancelled(QCoreApplication::translate("Logging", "The report was cancelled"));
    }

    WorkProgressDialog& window_;
    int done_ = 0;
    int shown_ = 0;
};

}  // namespace

// `description` is kept by reference, so it must outlive the dialog.
ReportsDialog::ReportsDialog(const PellixDescription& description, QWidget* parent, QList<ReportKind> kinds)
    : QDialog(parent), pellix_description(description), report_generators(std::move(kinds)), project_(open_project())
{
    setWindowTitle(tr("Reports"));
    auto* layout = new QVBoxLayout(this);
    central_layout = new QGridLayout;
    layout->addLayout(central_layout);
    source_groupbox = new SourceGroupbox(project_, this);
    central_layout->addWidget(source_groupbox, 0, 0);
    report_type_groupbox = new ReportTypeGroupbox(report_generators, this);
    central_layout->addWidget(report_type_groupbox, 0, 1);
    output_groupbox = new OutputGroupbox(this);
    central_layout->addWidget(output_groupbox, 1, 0, 1, 2);
    layout->addStretch();
    button_box = new QDialogButtonBox(this);
    layout->addWidget(button_box);
    generate_report_button = new QPushButton(tr("Generate Report"), this);
    button_box->addButton(generate_report_button, QDialogButtonBox::YesRole);
    // A button with YesRole makes the box emit accepted(). It leads to the report and not to
    // accept(), which would close the dialog.
    connect(button_box, &QDialogButtonBox::accepted, this, &ReportsDialog::generate_report_pressed);
    connect(report_type_groupbox, &ReportTypeGroupbox::type_changed_signal, this, &ReportsDialog::report_type_changed);
    // Comes last, when the connection is made and the output box exists, so that the first kind
    // can already propose its path.
    report_type_groupbox->report_type_changed();
}

void ReportsDialog::report_type_changed()
{
    const std::optional<ReportKind> kind = report_type_groupbox->selected_generator();
    if (!kind)
        return;
    // The time is taken anew at each change of kind, and the proposal replaces whatever path the
    // line edit held.
    const QString name = tr("report") + u'_' + report_now().toString(QStringLiteral("yyMMdd_HHmmss")) + u'.' +
                         kind->file_extension;
    output_groupbox->set_path(QDir(documents_folder()).filePath(name), kind->file_extension);
}

void ReportsDialog::generate_report_pressed()
{
    try {
        const std::optional<ReportKind> kind = report_type_groupbox->selected_generator();
        // An empty generate_report is refused here, since calling an empty std::function would
        // throw an error with no useful text.
        if (!kind || !kind->generate_report)
            throw ReportError(tr("No report kind is chosen"));
        generate(*kind);
        prompts().information(this, tr("Report"), tr("Report successfully created"));
    } catch (const ReportCancelled& e) {
        // A cancel is the user's own choice: it is logged as information and shows no message box.
        log::info(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Report creation error"));
        // The reason's first line: the file that cannot be written, the measurement that cannot be read.
        prompts().warning(this, tr("Report"), tr("Report creation error"),
                          first_line(e));
    }
}

// The choices are checked first, so a missing path, database or folder is told before the progress
// window appears and before the report function runs.
void ReportsDialog::generate(const ReportKind& kind)
{
    ReportRequest request;
    request.file_path = output_groupbox->path();
    if (request.file_path.isEmpty())
        throw ReportError(tr("No report file is given"));
    request.project = project_;
    request.database = source_groupbox->selected_database();
    if (!request.database || !source_groupbox->structure_model)
        throw ReportError(tr("The project has no database to report on"));
    // The request only borrows the description, as it does the pictures and the progress below;
    // its pointers hold no longer than this call.
    request.pellix_description = &pellix_description;
    request.enabled_data = source_groupbox->enabled_data();
    const ReportStructureSelectionModel& model = *source_groupbox->structure_model;
    request.enabled_units = model.enabled_units().items();
    request.enabled_points = model.enabled_points().items();
    request.enabled_specs = model.enabled_specs().items();

    // A folder that is not there is a slip to be told of, never a folder tree to make.
    const QString folder = QFileInfo(request.file_path).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw ReportError(tr("The folder %1 does not exist").arg(QDir::toNativeSeparators(folder)));

    WaitCursor wait;
    // Declared before the report runs and destroyed after it returns, since the request points to
    // it.
    RenderedReportPictures pictures;
    request.pictures = &pictures;
    // Shown at once, and modal: while the document is written, events are handled only as the
    // progress window lets them, and only this window takes input.
    WorkProgressDialog progress(this, QString(), Qt::ApplicationModal, 1, std::chrono::milliseconds(0));
    progress.set_label(tr("Writing the report..."));
    progress.show();
    // Before the document is opened: wait (a second at most) until the window can be painted.
    wait_until_exposed(progress, std::chrono::seconds(1));
    // Declared after the window it refers to, so it is destroyed first.
    ReportProgressWindow steps(progress);
    request.progress = &steps;
    kind.generate_report(request);
}

void open_reports_dialog(const PellixDescription& pellix_description, QWidget* parent)
{
    // Declared outside the try block so that only the construction is guarded; exec() runs after
    // it.
    std::unique_ptr<ReportsDialog> dialog;
    try {
        dialog = std::make_unique<ReportsDialog>(pellix_description, parent);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Report dialog"));
        prompts().warning(parent, ReportsDialog::tr("Report"), QString::fromUtf8(e.what()));
        return;
    }
    dialog->exec();
}

}  // namespace tervalis
