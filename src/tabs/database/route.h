#pragma once

// The editor of a route: name and description, the unit's capture specifications with check
// boxes, and the visiting order of the ticked ones.

#include "models/objectlist.h"
#include "tabs/base.h"
#include "tabs/database/editorform.h"

#include <QList>
#include <QString>

#include <memory>

class QAction;
class QGroupBox;
class QModelIndex;
class QSplitter;
class QToolBar;
class QTreeView;

namespace tervalis {

class DescriptionTextEdit;
class NameLineEdit;
class ParametersArea;
class RouteOrderModel;
class SpecsCheckboxProxyModel;

class RouteTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    explicit RouteTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BaseRoute>& route() const { return route_; }

    // Fills the edits and the order from the route; run once, by the constructor.
    void update_content();
    // Drops a capture specification deleted elsewhere from the ticks and the order.
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    // The same for all of them at once; nothing when the route is among them.
    void objects_deleted(const std::shared_ptr<BaseProject>& project, const QList<ChangedObject>& db_objects) override;
    // When anything of the route changed: the changed name or description with a new stamp, then
    // the connections as the order shows them, numbered from 0 (never half written). Nothing when
    // nothing changed. Errors pass on and leave the tab dirty.
    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;

    // The capture specifications of the order, first visited first.
    QList<std::shared_ptr<BaseCaptureSpecification>> order() const;

    // The ticked capture specifications, each once; shared with specs_model.
    std::shared_ptr<ObjectList<BaseCaptureSpecification>> enabled_specs;
    SpecsCheckboxProxyModel* specs_model = nullptr;
    RouteOrderModel* order_model = nullptr;
    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    NameLineEdit* name_edit = nullptr;
    DescriptionTextEdit* description_edit = nullptr;
    QTreeView* specs_tree = nullptr;
    QTreeView* order_tree = nullptr;
    QToolBar* order_toolbar = nullptr;
    QAction* move_up_action = nullptr;
    QAction* move_down_action = nullptr;

public slots:
    void parameter_changed();
    // Toggles the tick of a capture specification row of specs_model.
    void list_activated(const QModelIndex& index);
    void spec_disabled(const std::shared_ptr<tervalis::BaseCaptureSpecification>& spec);
    void spec_enabled(const std::shared_ptr<tervalis::BaseCaptureSpecification>& spec);
    void move_up();
    void move_down();

private:
    void move(bool up);

    std::shared_ptr<BaseRoute> route_;
    EditedValue<QString> name_;
    EditedValue<QString> description_;
};

}  // namespace tervalis
