#pragma once

// The "Data" box of the report dialog: the database, the period and the check tree of units,
// points and capture specifications.

#include "dialogs/reports/reportstructure.h"
#include "reports/base.h"

#include <QGroupBox>
#include <QHash>
#include <QList>

#include <memory>
#include <optional>

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QTreeView;

namespace tervalis {

class SourceGroupbox : public QGroupBox {
    Q_OBJECT

public:
    // The period starts as today (by the report clock) from 00:00:00 to 23:59:59.
    explicit SourceGroupbox(std::shared_ptr<BaseProject> project, QWidget* parent = nullptr);

    // Rebuilds the tree for the current database; nothing for an index below 0.
    void current_database_changed(int index);
    // Counts the period in the tree; an unreadable stored time is logged.
    void update_model_datetime();

    std::shared_ptr<BaseDatabase> selected_database() const;
    // Every capture specification of the selected database, ticked or not, with the keys of its
    // measurements stamped within the period, both ends included; nullopt without a database.
    // Throws Error for an unreadable stored time.
    std::optional<DataSelection> enabled_data();

    // The period to the second, as wall-clock values.
    QDateTime period_start() const;
    QDateTime period_end() const;

    // Null until a database is shown.
    ReportStructureSelectionModel* structure_model = nullptr;

    QGridLayout* main_layout;
    QLabel* from_label;
    QDateTimeEdit* from_edit;
    QLabel* to_label;
    QDateTimeEdit* to_edit;
    QLabel* database_label;
    QComboBox* database_combobox;
    QTreeView* structure_view;

private:
    // The stored times of a capture specification, read once for the box's life (the dialog is
    // modal, so the project does not change meanwhile).
    const QList<StoredTime>& stored_times(const std::shared_ptr<BaseCaptureSpecification>& spec);

    std::shared_ptr<BaseProject> project_;
    QList<std::shared_ptr<BaseDatabase>> databases_;
    QHash<const BaseCaptureSpecification*, QList<StoredTime>> stored_times_;
};

}  // namespace tervalis
