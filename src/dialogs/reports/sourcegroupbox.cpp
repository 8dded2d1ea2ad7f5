/*
 * Lets the user pick a database and a period, and shows the database's tree with measurement
 * counts for that period. A new database builds a new tree model and counts it, while a changed
 * period only recounts the present model. The model and enabled_data both draw stored times from
 * one cache in this box, so neither switching databases nor collecting the keys reads a capture
 * specification again once its times are in. Failures while building or counting are logged here,
 * whereas enabled_data lets them pass to its caller.
 */
#include "dialogs/reports/sourcegroupbox.h"

#include "api/database/base/base.h"
#include "utils/datetext.h"
#include "utils/log.h"
#include "widgets/waitcursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace tervalis {

SourceGroupbox::SourceGroupbox(std::shared_ptr<BaseProject> project, QWidget* parent)
    : QGroupBox(parent), project_(std::move(project))
{
    setTitle(tr("Data"));
    main_layout = new QGridLayout(this);

    // Read once, so that both ends of the period fall on the same day even when midnight passes in
    // between.
    const QDate today = report_now().date();
    from_label = new QLabel(tr("From"), this);
    from_edit = new QDateTimeEdit(QDateTime(today, QTime(0, 0, 0)), this);
    to_label = new QLabel(tr("To"), this);
    to_edit = new QDateTimeEdit(QDateTime(today, QTime(23, 59, 59)), this);
    // The period counts to the second.
    for (QDateTimeEdit* edit : {from_edit, to_edit})
        edit->setDisplayFormat(date_time_entry_format(edit->locale()));
    database_label = new QLabel(tr("Database"), this);
    database_combobox = new QComboBox(this);
    database_combobox->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, database_combobox->sizePolicy().verticalPolicy()));
    structure_view = new QTreeView(this);
    structure_view->header()->setStretchLastSection(true);
    // Every row is one line: a new count in each of thousands of rows asks no row for its height.
    structure_view->setUniformRowHeights(true);
    // Room for the 200-pixel names and the counts beside them.
    structure_view->setMinimumSize(340, 340);

    main_layout->addWidget(from_label, 0, 0);
    main_layout->addWidget(from_edit, 0, 1);
    main_layout->addWidget(to_label, 1, 0);
    main_layout->addWidget(to_edit, 1, 1);
    main_layout->addWidget(database_label, 2, 0);
    main_layout->addWidget(database_combobox, 2, 1);
    main_layout->addWidget(structure_view, 3, 0, 1, 2);

    if (project_)
        databases_ = project_->databases_list();
    for (int i = 0; i < databases_.size(); ++i)
        database_combobox->addItem(databases_[i]->name(), i);

    // Connected only now, so that filling the combo box does not build a tree; the call below
    // builds the first one. Without databases the index is -1 and structure_model stays null.
    connect(database_combobox, &QComboBox::currentIndexChanged, this, &SourceGroupbox::current_database_changed);
    connect(from_edit, &QDateTimeEdit::dateTimeChanged, this, &SourceGroupbox::update_model_datetime);
    connect(to_edit, &QDateTimeEdit::dateTimeChanged, this, &SourceGroupbox::update_model_datetime);
    current_database_changed(database_combobox->currentIndex());
}

// The entry is inserted only after the read has returned: a read that throws leaves nothing behind
// and the next call tries again, while an empty list is kept like any other. The reference points
// into the hash, so use it up before asking for another capture specification, whose insertion may
// move the entries. project_ is not null here, since databases_ is filled only from a project.
const QList<StoredTime>& SourceGroupbox::stored_times(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    auto found = stored_times_.find(spec.get());
    if (found == stored_times_.end())
        found = stored_times_.insert(spec.get(), ReportStructureSelectionModel::read_stored_times(*project_, spec));
    return *found;
}

void SourceGroupbox::current_database_changed(int index)
{
    const std::shared_ptr<BaseDatabase> database = selected_database();
    if (index < 0 || !database)
        return;
    // The measurements of each of the database's capture specifications are counted.
    const WaitCursor wait;
    try {
        // A constructor that throws leaves structure_model and the view as they were, because both
        // are switched over only below.
        auto* model = new ReportStructureSelectionModel(
            database, this, [this](const std::shared_ptr<BaseCaptureSpecification>& spec) { return stored_times(spec); });
        ReportStructureSelectionModel* old_model = structure_model;
        // setModel gives the view a new selection model but does not delete the former one, so it
        // is fetched before the switch and deleted after it. The old model goes last, when the
        // view no longer uses it; on the first pass it is null and the delete does nothing.
        QItemSelectionModel* old_selection = structure_view->selectionModel();
        structure_model = model;
        structure_view->setModel(model);
        delete old_selection;
        delete old_model;
        structure_view->header()->resizeSection(0, 200);
        structure_view->expandAll();
        update_model_datetime();
    } catch (const std::exception& e) {
        log::exception(e,
                       QCoreApplication::translate("Logging", "Report structure of the database ") + database->name());
    }
}

void SourceGroupbox::update_model_datetime()
{
    if (!structure_model)
        return;
    try {
        structure_model->set_datetime(period_start(), period_end());
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Counting the report's measurements"));
    }
}

std::shared_ptr<BaseDatabase> SourceGroupbox::selected_database() const
{
    const int index = database_combobox->currentIndex();
    if (index < 0)
        return nullptr;
    const int entry = database_combobox->itemData(index).toInt();
    return entry >= 0 && entry < databases_.size() ? databases_[entry] : nullptr;
}

QDateTime SourceGroupbox::period_start() const
{
    return to_whole_second(from_edit->dateTime());
}

QDateTime SourceGroupbox::period_end() const
{
    return to_whole_second(to_edit->dateTime());
}

std::optional<DataSelection> SourceGroupbox::enabled_data()
{
    const std::shared_ptr<BaseDatabase> database = selected_database();
    if (!database)
        return std::nullopt;
    const QDateTime start = period_start();
    const QDateTime end = period_end();
    // Built from date and time of day alone, so the comparison ignores time zones, as the tree's
    // counts do.
    const ClockTime first(start.date(), start.time());
    const ClockTime last(end.date(), end.time());
    DataSelection result;
    for (const auto& unit : database->units_list())
        for (const auto& point : unit->points_list())
            for (const auto& spec : point->capture_specifications_list()) {
                // Indexing creates the entry, so a capture specification without a measurement in
                // the period is still in the result, with an empty key list.
                QStringList& keys = result[spec.get()];
                // The stored times hold readable times only (read_stored_times).
                for (const StoredTime& time : stored_times(spec)) {
                    const ClockTime stamp = stored_clock_time(time.text).whole_second();
                    // With a period from 08:00:00 to 09:00:00, stamps of 08:00:00 and 09:00:00 are
                    // taken and 09:00:01 is not. A start later than the end matches nothing.
                    if (stamp.is_valid() && first <= stamp && stamp <= last)
                        keys.append(time.key);
                }
            }
    return result;
}

}  // namespace tervalis
