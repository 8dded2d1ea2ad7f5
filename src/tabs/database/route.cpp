/*
 * Edits a route through two trees: specs_tree ticks capture specifications of the project tree,
 * and order_tree shows the ticked ones in visiting order. A toggled tick leaves specs_model as a
 * signal, on which spec_enabled() or spec_disabled() changes order_model, and move() reorders that
 * model. Until a save these models and the edits hold the new state and the route keeps the old
 * one. save_changes() flattens the order with order(), compares it with the stored connections and
 * writes the name and description first, then the connections.
 */
#include "tabs/database/route.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "models/project.h"
#include "models/routeorder.h"
#include "models/specscheckbox.h"
#include "tabs/nodes/database/route.h"
#include "tabs/template.h"
#include "widgets/projectedit.h"
#include "widgets/waitcursor.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tervalis {

const TabContentKind RouteTabContent::kind{.id = "RouteTabContent",
                                           .project_affected = true,
                                           .duplicate_allowed = false,
                                           .editable = true,
                                           .create = &create_content<RouteTabContent>};

RouteTabContent::RouteTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent), route_(content_node<RouteNode>(*this).route())
{
    enabled_specs = std::make_shared<ObjectList<BaseCaptureSpecification>>();
    for (const std::shared_ptr<BaseRouteConnection>& connection : route_->route_connections_list()) {
        const std::shared_ptr<BaseCaptureSpecification> spec = connection->capture_specification();
        // A connection without a capture specification is skipped, and a specification that
        // several connections share is ticked once.
        if (spec && !enabled_specs->contains(spec.get()))
            enabled_specs->append(spec);
    }
    // The tree of specifications is rooted at the route's parent, so the ticks on offer are those
    // of that branch. The parent is dereferenced here and has to exist.
    const QModelIndex unit_index = project_tree_index(*route_->parent());
    specs_model = new SpecsCheckboxProxyModel(enabled_specs, this);
    specs_model->setSourceModel(project_control().project_model());

    EditorForm form = editor_form(*this);
    name_edit = form.add_name_row();
    description_edit = form.add_description_row();

    auto* route_groupbox = new QGroupBox(tr("Route"), this);
    auto* route_layout = new QVBoxLayout(route_groupbox);
    auto* spec_tree_splitter = new QSplitter(Qt::Horizontal, this);
    route_layout->addWidget(spec_tree_splitter);
    specs_tree = new QTreeView(this);
    specs_tree->setModel(specs_model);
    // unit_index belongs to the project model, while the view works on the proxy; a view takes
    // only indexes of its own model, hence the mapping.
    specs_tree->setRootIndex(specs_model->mapFromSource(unit_index));
    specs_tree->expandAll();
    spec_tree_splitter->addWidget(specs_tree);

    auto* order_tree_widget = new QWidget(this);
    auto* order_layout = new QHBoxLayout(order_tree_widget);
    order_layout->setContentsMargins(0, 0, 0, 0);
    order_tree = new QTreeView(this);
    order_layout->addWidget(order_tree);
    order_toolbar = new QToolBar(this);
    order_toolbar->setOrientation(Qt::Vertical);
    move_up_action = order_toolbar->addAction(tab_icon(QStringLiteral("icon:arrow_upward.svg")), tr("Move Up"));
    move_down_action =
        order_toolbar->addAction(tab_icon(QStringLiteral("icon:arrow_downward.svg")), tr("Move Down"));
    order_layout->addWidget(order_toolbar);
    spec_tree_splitter->addWidget(order_tree_widget);
    main_splitter->addWidget(route_groupbox);

    // Each toggle reaches two slots, in the order of these connections: first the tab turns dirty,
    // then the order model follows the tick.
    connect(specs_model, &SpecsCheckboxProxyModel::disable_spec_signal, this, &RouteTabContent::parameter_changed);
    connect(specs_model, &SpecsCheckboxProxyModel::enable_spec_signal, this, &RouteTabContent::parameter_changed);
    connect(specs_model, &SpecsCheckboxProxyModel::disable_spec_signal, this, &RouteTabContent::spec_disabled);
    connect(specs_model, &SpecsCheckboxProxyModel::enable_spec_signal, this, &RouteTabContent::spec_enabled);
    track_edits(name_edit, &QLineEdit::textEdited, name_, this, &RouteTabContent::parameter_changed);
    track_edits(description_edit, &QLineEdit::textEdited, description_, this, &RouteTabContent::parameter_changed);
    connect(move_up_action, &QAction::triggered, this, &RouteTabContent::move_up);
    connect(move_down_action, &QAction::triggered, this, &RouteTabContent::move_down);
    connect(specs_tree, &QTreeView::activated, this, &RouteTabContent::list_activated);
    // order_model is null until this call creates it, and the slots connected above use it without
    // a check.
    update_content();
}

void RouteTabContent::update_content()
{
    name_.load(route_->name());
    description_.load(route_->description());
    name_edit->setText(name_.loaded);
    description_edit->setText(description_.loaded);
    // Each order number is read from the file once, not at every comparison.
    std::vector<std::pair<int, std::shared_ptr<BaseRouteConnection>>> connections;
    for (const std::shared_ptr<BaseRouteConnection>& connection : route_->route_connections_list())
        connections.emplace_back(connection->order_index().value_or(0), connection);
    // A connection without an order number counts as 0, and the stable sort leaves equal numbers
    // in list order. Connections numbered 2, none, 1 and 0 therefore end up as none, 0, 1, 2.
    std::stable_sort(connections.begin(), connections.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto* model = new RouteOrderModel(this);
    for (const auto& [order, connection] : connections)
        if (const std::shared_ptr<BaseCaptureSpecification> spec = connection->capture_specification())
            model->add_spec(spec);
    order_tree->setModel(model);
    // The view already shows the new model here, so the old one can go. On the first run there is
    // none.
    if (order_model)
        order_model->deleteLater();
    order_model = model;
    order_tree->expandAll();
}

// Goes through the points in their order and, within each point, through its specifications, so
// the stops of one point stay together. A first point with a and b and a second with c give a, b,
// c.
QList<std::shared_ptr<BaseCaptureSpecification>> RouteTabContent::order() const
{
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;
    for (const std::shared_ptr<BasePoint>& point : order_model->points())
        specs.append(order_model->specs(*point));
    return specs;
}

void RouteTabContent::object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    // One deletion is handled as a list of one, so both entries follow the same rules.
    objects_deleted(project, {db_object});
}

void RouteTabContent::objects_deleted(const std::shared_ptr<BaseProject>&, const QList<ChangedObject>& db_objects)
{
    // With the route gone the tab closes: its order need not follow.
    if (std::any_of(db_objects.begin(), db_objects.end(),
                    [this](const ChangedObject& object) { return deletion_affected(object); }))
        return;
    std::unordered_set<const BaseObject*> gone;
    for (const ChangedObject& object : db_objects) {
        // A ChangedObject can hold other alternatives than a database object; those, and objects
        // that are no capture specification, are skipped.
        const auto* announced = std::get_if<std::shared_ptr<BaseObject>>(&object);
        const auto* spec = announced ? dynamic_cast<const BaseCaptureSpecification*>(announced->get()) : nullptr;
        if (!spec)
            continue;
        enabled_specs->remove_one(spec);
        // The set keeps bare addresses. They stay valid during this call because db_objects still
        // owns the objects.
        gone.insert(spec);
    }
    if (!gone.empty())
        order_model->remove_specs(gone);
}

bool RouteTabContent::save_changes()
{
    RouteChange change;
    change.name = name_.change(name_edit->text());
    change.description = description_.change(description_edit->text());
    const QList<std::shared_ptr<BaseCaptureSpecification>> specs = order();
    // The stored order is read to compare, and a new one writes every connection anew: a plant's
    // route of thousands of stops takes a second and more.
    const WaitCursor wait(route_->route_connections_count() + specs.size() >= connections_worth_a_wait);
    // The comparison is with the stored connections and not with the dirty flag, so moving a stop
    // up and down again leads to no write.
    const bool reorder = !route_connections_are(*route_, specs);
    if (change.name || change.description || reorder) {
        change.last_change_datetime = editor_now();
        project_control().change_route_parameters(route_, change);
        // Marked as saved before the connections are written: if set_route_connections() throws,
        // the tab stays dirty, but the next save does not take the name and description for
        // changed again.
        name_.saved(change.name);
        description_.saved(change.description);
        if (reorder)
            project_control().set_route_connections(route_, specs);
    }
    name_.saved(std::nullopt);
    description_.saved(std::nullopt);
    set_dirty(false);
    return true;
}

void RouteTabContent::parameter_changed()
{
    set_dirty(true);
}

void RouteTabContent::list_activated(const QModelIndex& index)
{
    if (index.isValid() && specs_model)
        specs_model->switch_check_state(index);
}

void RouteTabContent::spec_disabled(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    // A specification that is not in the order is passed over, so remove_spec() is called only for
    // one the model holds.
    if (spec && order_model->contains(*spec))
        order_model->remove_spec(*spec);
}

void RouteTabContent::spec_enabled(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    if (spec)
        order_model->add_spec(spec);
    // The added specification can bring a new point row with it, which would otherwise stand
    // collapsed.
    order_tree->expandAll();
}

void RouteTabContent::move_up()
{
    move(true);
}

void RouteTabContent::move_down()
{
    move(false);
}

void RouteTabContent::move(bool up)
{
    const QModelIndex current = order_tree->currentIndex();
    if (!current.isValid())
        return;
    // The current row is either a point, which moves among the points, or a capture specification,
    // which has moves of its own. A row of another kind changes nothing.
    const std::shared_ptr<BaseObject> object = order_model->item_object(current);
    if (const auto* point = dynamic_cast<const BasePoint*>(object.get())) {
        up ? order_model->move_point_up(*point) : order_model->move_point_down(*point);
        // Set even if the row already stood at the edge and did not move; save_changes() then
        // finds the order equal to the stored one.
        set_dirty(true);
    } else if (const auto* spec = dynamic_cast<const BaseCaptureSpecification*>(object.get())) {
        up ? order_model->move_spec_up(*spec) : order_model->move_spec_down(*spec);
        set_dirty(true);
    }
}

bool RouteTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    return is_announced_object(deleted_object, object_address(route_.get()));
}

}  // namespace tervalis
