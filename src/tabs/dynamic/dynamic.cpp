/*
 * Fills a time plot with trend curves and keeps them matched to the stored measurements. New
 * curves arrive through add_dropped or add_data, which lead to add_scalar_trend, where the sources
 * are read, plotted and listed; curves of a saved set come back through restore_entry instead. A
 * curve is recognised by the capture specification of its first source, which first_spec extracts.
 * When measurements are deleted, drop_deleted_data rebuilds the curves concerned, since a curve's
 * sources are replaced as a whole and not edited in place.
 */
#include "tabs/dynamic/dynamic.h"

#include "api/database/base/base.h"
#include "tabs/nodes/savedset.h"
#include "widgets/plot/datalist.h"
#include "widgets/plot/datasource.h"
#include "widgets/waitcursor.h"

namespace tervalis {

const TabContentKind DynamicTabContent::kind{.id = "DynamicTabContent",
                                             .project_affected = true,
                                             .duplicate_allowed = true,
                                             .editable = true,
                                             .save_without_dirty = true,
                                             .create = &create_content<DynamicTabContent>};

namespace {

// Gives nullptr for a curve that is no scalar trend or has no sources; the emptiness test must
// come first because front() is invalid on an empty list. Looking at one source is enough, as a
// curve is built from a single specification's keys.
const BaseCaptureSpecification* first_spec(const BaseDataObject& curve)
{
    const auto* trend = dynamic_cast<const ScalarDynamicObject*>(&curve);
    if (!trend || trend->data_source_list().isEmpty())
        return nullptr;
    return trend->data_source_list().front()->spec.get();
}

}  // namespace

DynamicTabContent::DynamicTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : SavedSetTabContent(kind, SetType::DYNAMIC, time_plot_options(), std::move(node), parent)
{
    connect(plot(), &GeneralPlotWidget::open_data_signal, this, &BaseTabContent::open_data_signal);
    // Runs in this constructor's body because restore_entry is a virtual override, which calls
    // made during base construction would not reach.
    restore_set();
}

bool DynamicTabContent::shows_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                           int scalar_index) const
{
    for (const std::shared_ptr<BaseDataObject>& curve : plot()->data())
        if (first_spec(*curve) == spec.get() &&
            static_cast<const ScalarDynamicObject&>(*curve).scalar_index == scalar_index)
            return true;
    return false;
}

bool DynamicTabContent::shows_trend(const BaseCaptureSpecification* spec) const
{
    for (const std::shared_ptr<BaseDataObject>& curve : plot()->data())
        if (first_spec(*curve) == spec)
            return true;
    return false;
}

void DynamicTabContent::add_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                         const QStringList& keys, int scalar_index)
{
    // A plant's capture specification holds thousands of measurements.
    const WaitCursor wait(keys.size() >= measurements_worth_a_wait);
    const QList<TrendSource> sources = read_trend_sources(spec, keys, true);
    // The plot may return no curve, and then nothing is added to the list.
    if (const std::shared_ptr<BaseDataObject> curve = plot()->add_scalar_data(sources, scalar_index))
        list_curve(curve);
}

void DynamicTabContent::add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& data_indices)
{
    QStringList keys = data_indices;
    keys.removeDuplicates();  // the first of each stays, in drop order
    if (!keys.isEmpty())
        add_scalar_trend(spec, keys, 0);
}

// Adds to missing without resetting it, so the caller can total several entries. With stored keys
// 3, 5 and 9 of which 5 is gone, the curve is made from 3 and 9 and missing grows by 1. If the
// entry has no specification, every key counts as missing and nullptr is returned.
std::shared_ptr<BaseDataObject> DynamicTabContent::restore_entry(const CurveRecord& entry, int& missing)
{
    // A DYNAMIC entry keeps the measurements that still exist; an ARRAY entry is its one key.
    const QStringList stored = entry.data_type == DataType::DYNAMIC ? entry.data_indices : QStringList{entry.data_index};
    QStringList keys;
    for (const QString& key : stored) {
        if (entry.spec && stored_keys(entry.spec).contains(key))
            keys.append(key);
        else
            ++missing;
    }
    if (keys.isEmpty())
        return nullptr;
    return plot()->add_scalar_data(read_trend_sources(entry.spec, keys, true), 0);
}

void DynamicTabContent::add_dropped(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys)
{
    // Keeps to one curve per specification: when one is already shown, the drop is ignored, even
    // if its keys are not in that curve.
    if (!shows_trend(spec.get()))
        add_data(spec, keys);
}

// Replacements are gathered first and applied together at the end, so the loop walks an unaltered
// list. A curve that lost nothing gets no entry; one with sources left maps to a new curve with
// the same scalar index and style; one with none left maps to null.
void DynamicTabContent::drop_deleted_data(const DeletedData& deleted)
{
    QHash<const BaseDataObject*, std::shared_ptr<BaseDataObject>> replacements;
    for (const std::shared_ptr<BaseDataObject>& curve : data_list_widget()->data_list()) {
        const auto* trend = dynamic_cast<const ScalarDynamicObject*>(curve.get());
        if (!trend)
            continue;
        const auto remaining = remaining_sources(*trend, deleted);
        if (!remaining)
            continue;
        std::shared_ptr<BaseDataObject> rebuilt;
        if (!remaining->isEmpty()) {
            auto made = std::make_shared<ScalarDynamicObject>(*remaining, trend->scalar_index);
            made->set_style(curve->legend_style_dict());
            if (!made->data_source_list().isEmpty())
                rebuilt = made;
        }
        replacements.insert(curve.get(), rebuilt);
    }
    replace_curves(replacements);
}

}  // namespace tervalis
