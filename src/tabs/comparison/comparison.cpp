/*
 * Keeps a plot of stored measurements and the list beside it in step, with each curve tied to a
 * capture specification and a data index. Curves arrive from a restored set, from drops or through
 * add_data, and all are drawn by the plot's add_array_data. Drops go through add_data and its
 * check for duplicates, while restored entries are checked for existence instead. Deleted
 * measurements are taken out in one replacement.
 */
#include "tabs/comparison/comparison.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "controls/project.h"
#include "tabs/nodes/savedset.h"
#include "widgets/plot/datalist.h"
#include "widgets/plot/datasource.h"

namespace tervalis {

const TabContentKind ComparisonTabContent::kind{.id = "ComparisonTabContent",
                                                .project_affected = true,
                                                .duplicate_allowed = true,
                                                .editable = true,
                                                .save_without_dirty = true,
                                                .create = &create_content<ComparisonTabContent>};

namespace {

GeneralPlotOptions comparison_options()
{
    GeneralPlotOptions options = array_plot_options();
    options.multiple_enabled = true;
    options.cursor_correction_enabled = true;
    return options;
}

// Whether the curve shows the measurement `data_index` of `spec` (the capture specification by
// identity).
bool shows(const BaseDataObject& curve, const BaseObject* spec, const QString& data_index)
{
    // A curve that is not an array curve never matches, whatever it shows.
    const auto* array = dynamic_cast<const ArrayDataObject*>(&curve);
    return array && object_address(array->data_source->data_parent().get()) == object_address(spec) &&
           array->data_source->data_index() == data_index;
}

}  // namespace

ComparisonTabContent::ComparisonTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : SavedSetTabContent(kind, SetType::ARRAY, comparison_options(), std::move(node), parent)
{
    connect(plot(), &GeneralPlotWidget::open_frequency_dynamic_signal, this,
            &ComparisonTabContent::open_frequency_dynamic);
    // Virtual calls reach this class's overrides only once its own constructor body runs, so a
    // restore that relies on restore_entry has to start here and not in the base constructor.
    restore_set();
}

void ComparisonTabContent::add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_index)
{
    // A curve of this measurement already has the kind its capture type gives.
    for (const std::shared_ptr<BaseDataObject>& curve : plot()->data())
        if (shows(*curve, spec.get(), data_index))
            return;
    // A null result means that no curve was drawn, and then no row is listed either.
    if (const std::shared_ptr<BaseDataObject> curve =
            plot()->add_array_data(std::make_shared<DataSource>(spec, data_index)))
        list_curve(curve);
}

std::shared_ptr<BaseDataObject> ComparisonTabContent::restore_entry(const CurveRecord& entry, int&)
{
    // The null test comes first, so the project is only asked about a real capture specification.
    if (!entry.spec || !set_node().project()->data_exists(entry.spec, entry.data_index))
        return nullptr;
    return plot()->add_array_data(std::make_shared<DataSource>(entry.spec, entry.data_index));
}

void ComparisonTabContent::add_dropped(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys)
{
    for (const QString& key : keys)
        add_data(spec, key);
}

void ComparisonTabContent::drop_deleted_data(const DeletedData& deleted)
{
    // Collected first and handed over in one call, so the list is not altered while it is walked.
    // The null value stands for a curve with nothing to take its place.
    QHash<const BaseDataObject*, std::shared_ptr<BaseDataObject>> dropped;
    for (const std::shared_ptr<BaseDataObject>& curve : data_list_widget()->data_list()) {
        const auto* array = dynamic_cast<const ArrayDataObject*>(curve.get());
        if (array && deleted.contains(array->data_source->data_parent().get(), array->data_source->data_index()))
            dropped.insert(curve.get(), nullptr);
    }
    replace_curves(dropped);
}

}  // namespace tervalis
