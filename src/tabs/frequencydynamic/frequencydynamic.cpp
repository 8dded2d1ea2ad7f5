/*
 * Plots a single curve for the node's frequency band and shrinks it as measurements are deleted.
 * The constructor builds the widget and plot, then reads the sources of all keys and hands them
 * over with the band. Deleting the capture specification itself is reported by deletion_affected,
 * while deleted measurements reach object_deleted, which replaces the curve with one made from the
 * remaining sources.
 */
#include "tabs/frequencydynamic/frequencydynamic.h"

#include "api/database/base/base.h"
#include "controls/project.h"
#include "tabs/nodes/frequencydynamic.h"
#include "utils/error.h"
#include "widgets/plot/datasource.h"
#include "widgets/waitcursor.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace tervalis {

const TabContentKind FrequencyDynamicTabContent::kind{.id = "FrequencyDynamicTabContent",
                                                      .project_affected = true,
                                                      .duplicate_allowed = false,
                                                      .editable = false,
                                                      .save_without_dirty = false,
                                                      .create = &create_content<FrequencyDynamicTabContent>};

FrequencyDynamicTabContent::FrequencyDynamicTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : PlotTabContent(kind, std::move(node), parent)
{
    const FrequencyDynamicNode& band = frequency_node();
    auto* layout = new QHBoxLayout(this);
    QWidget* container = make_plot_widget();
    make_plot(time_plot_options());
    make_keys_actions();
    layout->addWidget(container);
    connect(plot(), &GeneralPlotWidget::open_data_signal, this, &BaseTabContent::open_data_signal);

    // Every spectrum of the capture specification is read.
    const WaitCursor wait;
    const QStringList keys = project_control().get_data_indices_list(band.spec());
    plot()->add_frequency_dynamic_data(read_trend_sources(band.spec(), keys, false), band.freq_range());
}

// Every access to the band goes through this check, so a node of the wrong type raises an error,
// first of all in the constructor, instead of being misread.
const FrequencyDynamicNode& FrequencyDynamicTabContent::frequency_node() const
{
    const auto* band = dynamic_cast<const FrequencyDynamicNode*>(node().get());
    if (!band)
        throw Error(QCoreApplication::translate("Program", "A frequency-dynamic tab needs a frequency-dynamic node"));
    return *band;
}

bool FrequencyDynamicTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    const auto* object = std::get_if<std::shared_ptr<BaseObject>>(&deleted_object);
    return object && *object && object_address(object->get()) == object_address(frequency_node().spec().get());
}

void FrequencyDynamicTabContent::object_deleted(const std::shared_ptr<BaseProject>& project,
                                                const ChangedObject& db_object)
{
    // The base class handles every deletion first; after that only a DataLink matters here, and an
    // empty plot has no curve to shrink.
    PlotTabContent::object_deleted(project, db_object);
    const auto* link = std::get_if<DataLink>(&db_object);
    if (!link || plot()->data().empty())
        return;
    run_announcement("deleted measurements", [&] {
        // Held as a shared_ptr copy on purpose: dynamic points into this object, and its
        // frequency_range is still read after remove_data has taken the curve off the plot.
        const std::shared_ptr<BaseDataObject> curve = plot()->data().front();
        const auto* dynamic = dynamic_cast<const FrequencyDynamicObject*>(curve.get());
        if (!dynamic)
            return;
        DeletedData deleted;
        deleted.add(*link);
        const auto remaining = remaining_sources(*dynamic, deleted);
        // No value means the deletion did not touch this curve, which then stays as it is. An
        // empty list is different: every source is gone, so the curve is removed and not drawn
        // again.
        if (!remaining)
            return;
        // Passed to the new curve so that it keeps its colour after the redraw.
        const QString color = curve->color;
        plot()->remove_data(curve);
        if (!remaining->isEmpty())
            plot()->add_frequency_dynamic_data(*remaining, dynamic->frequency_range, color);
    });
}

}  // namespace tervalis
