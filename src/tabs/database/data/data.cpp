/*
 * Shows one stored measurement as a plot if the project has array data for it, as a view of scalar
 * values if it holds only those, and otherwise as neither. The choice is made once, in the
 * constructor, and values_view_ being set is what later marks the scalar case. Announced changes
 * then rebuild that view, while the plot's share of object_changed is left to the base class.
 */
#include "tabs/database/data/data.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "tabs/database/data/values.h"
#include "tabs/nodes/database/data.h"
#include "utils/error.h"
#include "widgets/plot/datasource.h"

#include <QCoreApplication>
#include <QSplitter>
#include <QVBoxLayout>

namespace tervalis {

const TabContentKind DataTabContent::kind{.id = "DataTabContent",
                                          .project_affected = true,
                                          .duplicate_allowed = true,
                                          .editable = false,
                                          .create = &create_content<DataTabContent>};

namespace {

// The reference belongs to the node, which the content holds for its whole life. A null node
// throws as well, since the cast of a null pointer gives null.
const DataNode& data_node(const std::shared_ptr<BaseNode>& node)
{
    const auto* data = dynamic_cast<const DataNode*>(node.get());
    if (!data)
        throw Error(QCoreApplication::translate("Program", "A data tab needs a measurement node"));
    return *data;
}

}  // namespace

DataTabContent::DataTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : PlotTabContent(kind, std::move(node), parent)
{
    auto* layout = new QVBoxLayout(this);
    main_splitter_ = new QSplitter(Qt::Vertical, this);
    layout->addWidget(main_splitter_);

    // Read through this->node() because the parameter of the same name was moved into the base
    // class and is empty by now.
    const DataNode& data = data_node(this->node());
    const bool exists = data.project() && data.project()->data_exists(data.spec(), data.data_index());
    QWidget* container = make_plot_widget();
    if (exists) {
        // The measurement's own capture type decides, not the capture specification's setting.
        const DataInfo info = data.project()->get_data_info(data.spec(), data.data_index());
        GeneralPlotOptions options = array_plot_options();
        options.markers_enabled = true;
        options.cursor_correction_enabled = info.capt_type == int(CaptureType::SPECTRUM);
        options.marker_mode = MarkersMode::LOCAL;
        make_plot(options);
        plot()->add_array_data(std::make_shared<DataSource>(data.spec(), data.data_index()));
        connect(plot(), &GeneralPlotWidget::open_frequency_dynamic_signal, this,
                &DataTabContent::open_frequency_dynamic);
    } else {
        // The container is hidden and not left out, so it keeps index 0 in the splitter and the
        // values view, if there is one, gets index 1.
        container->hide();
    }
    main_splitter_->addWidget(container);
    main_splitter_->setStretchFactor(0, 2);
    // A stored measurement without an array shows its values where the plot would be.
    if (!exists && data.project() && data.spec() &&
        !data.project()->held_data_keys(data.spec(), {data.data_index()}).isEmpty()) {
        values_view_ = new ScalarValuesView(*data.project(), data.spec(), data.data_index(), this);
        main_splitter_->addWidget(values_view_);
        main_splitter_->setStretchFactor(1, 2);
    }
    make_keys_actions();
}

void DataTabContent::object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    // The base class comes first, and runs for plots too; the rest concerns the scalar view only.
    PlotTabContent::object_changed(project, db_object);
    if (!values_view_)
        return;
    // The view is only built for a non-null capture specification, so spec can be dereferenced
    // here. Its parents may be missing, and each step up the chain allows for that.
    const std::shared_ptr<BaseCaptureSpecification>& spec = data_node(node()).spec();
    const std::shared_ptr<BasePoint> point = spec->parent();
    const std::shared_ptr<BaseUnit> unit = point ? point->parent() : nullptr;
    const std::shared_ptr<BaseDatabase> database = unit ? unit->parent() : nullptr;
    if (is_announced_object(db_object, object_address(spec.get())) ||
        (database && is_announced_object(db_object, object_address(database.get()))))
        refresh_values();
}

void DataTabContent::object_event(const std::shared_ptr<BaseProject>&, const std::shared_ptr<BaseObject>& db_object,
                                  const ObjectEventPtr& event)
{
    // Other events of the same capture specification leave the view as it is.
    if (values_view_ && object_address(db_object.get()) == object_address(data_node(node()).spec().get()) &&
        dynamic_cast<const AlertSettingsChangedEvent*>(event.get()))
        refresh_values();
}

void DataTabContent::refresh_values()
{
    run_announcement("changed values", [&] {
        const DataNode& data = data_node(node());
        // Built before the old view is touched: if reading the measurement throws, the old view
        // stays in the splitter and values_view_ still points to it.
        auto* fresh = new ScalarValuesView(*data.project(), data.spec(), data.data_index(), this);
        // QSplitter::replaceWidget hands back the replaced widget without a parent, so it has to
        // be deleted here.
        delete main_splitter_->replaceWidget(main_splitter_->indexOf(values_view_), fresh);
        values_view_ = fresh;
    });
}

bool DataTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    // Any other deleted object is answered with false; a link counts only if both its capture
    // specification and its data index match.
    const auto* link = std::get_if<DataLink>(&deleted_object);
    if (!link)
        return false;
    const DataNode& data = data_node(node());
    return data.spec() && object_address(link->parent_object.get()) == object_address(data.spec().get()) &&
           link->names(data.data_index());
}

}  // namespace tervalis
