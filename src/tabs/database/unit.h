#pragma once

// The editor of a unit: name, description and stationary time, above the unit's points beside a
// strip of its diagrams.

#include "tabs/base.h"
#include "tabs/database/editorform.h"

#include <QSplitter>
#include <QString>

#include <memory>

class QGroupBox;
class QTableView;

namespace tervalis {

class DescriptionTextEdit;
class DiagramScroller;
class NameLineEdit;
class ParametersArea;
class WholeSpinBox;

// The unit's points (left) and its diagram strip (right).
class PointsWidget : public QSplitter {
    Q_OBJECT

public:
    explicit PointsWidget(QWidget* parent = nullptr);

    QWidget* points_widget = nullptr;
    QTableView* points_table = nullptr;
    DiagramScroller* diagram_widget = nullptr;
};

class UnitTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    explicit UnitTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BaseUnit>& unit() const { return unit_; }

    // Fills the form and the strip; run once, by the constructor.
    void update_content();
    // Hands the unit's diagrams to the strip (none shown afterwards).
    virtual void update_diagrams_list();
    // Redraws the diagram the strip shows.
    virtual void update_current_diagram();

    // Writes what the user changed, with a new change stamp; nothing when nothing changed.
    // Errors pass on and leave the tab dirty.
    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;

    // Diagrams of the unit refill the strip, fields of the shown diagram redraw it: a burst of
    // announcements is answered once, when control returns to the event loop.
    void object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& changed_object) override;

    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    NameLineEdit* name_edit = nullptr;
    DescriptionTextEdit* description_edit = nullptr;
    // 0 to 100 hours, wider when the stored time lies outside.
    WholeSpinBox* stationary_time_edit = nullptr;
    QGroupBox* points_groupbox = nullptr;
    PointsWidget* points_widget = nullptr;

public slots:
    void parameter_changed();

private:
    void strip_announcement(const ChangedObject& object);
    void schedule_strip_update(bool refill);
    void run_strip_update();

    std::shared_ptr<BaseUnit> unit_;
    EditedValue<QString> name_;
    EditedValue<QString> description_;
    EditedValue<int> stationary_time_;
    bool refill_pending_ = false;
    bool redraw_pending_ = false;
    bool update_scheduled_ = false;
};

}  // namespace tervalis
