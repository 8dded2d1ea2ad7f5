/*
 * Shows a set of curves as a list beside a plot and keeps the two in step. Restoring reads the set
 * from the node's project, rebuilds each entry through restore_entry(), then styles and lists the
 * curve. Style changes, removals and drops come from the list as signals and run as user actions.
 * Deleted measurements are gathered per batch and dropped in one go. Saving takes the curves from
 * the plot, not from the list, and the node's set index decides whether a set is updated or
 * created.
 */
#include "tabs/plot/savedsettab.h"

#include "api/database/base/base.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "tabs/nodes/savedset.h"
#include "utils/error.h"
#include "widgets/plot/datalist.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSplitter>

#include <algorithm>

namespace tervalis {

// Carries over the stored look of a curve in the form that set_plot_style() takes.
CurveStyle entry_style(const CurveRecord& entry)
{
    CurveStyle style;
    style.color = entry.pen_color;
    style.width = entry.pen_width;
    style.style = entry.pen_style;
    style.symbol = entry.symbol;
    style.symbol_size = entry.symbol_size;
    return style;
}

SavedSetTabContent::SavedSetTabContent(const TabContentKind& kind, SetType set_type, const GeneralPlotOptions& options,
                                       std::shared_ptr<BaseNode> node, QWidget* parent)
    : PlotTabContent(kind, std::move(node), parent), set_type_(set_type)
{
    set_node();  // a node of another kind fails here
    auto* layout = new QHBoxLayout(this);
    main_splitter_ = new QSplitter(this);
    layout->addWidget(main_splitter_);
    data_list_widget_ = new DataList(this);
    // The container has to come first, as make_plot() adds the tool bar and the plot to its
    // layout.
    QWidget* container = make_plot_widget();
    make_plot(options);
    make_keys_actions();
    main_splitter_->addWidget(data_list_widget_);
    main_splitter_->addWidget(container);
    // The list wide enough for its captions; the plot takes what the window gains.
    main_splitter_->setStretchFactor(0, 0);
    main_splitter_->setStretchFactor(1, 1);
    // The splitter shares out its real width in this proportion: 260 of 1300, so the list starts
    // with about a fifth.
    main_splitter_->setSizes({260, 1040});

    connect(data_list_widget_, &DataList::insert_signal, this, &SavedSetTabContent::insert_data_slot);
    connect(data_list_widget_, &DataList::change_style_settings_signal, this,
            [this](const std::shared_ptr<BaseDataObject>& curve, const CurveStyle& style) {
                // Errors are caught inside the slot, so a failed style change is shown to the user
                // and does not pass through Qt's signal code.
                run_user_action(tr("Style"), [&] { plot()->set_plot_style(curve, style); });
            });
    connect(data_list_widget_, &DataList::remove_signal, this, [this](const std::shared_ptr<BaseDataObject>& curve) {
        run_user_action(tr("Remove"), [&] { plot()->remove_data(curve); });
    });
}

const QSet<QString>& SavedSetTabContent::stored_keys(const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    // Asks the project once per specification object, so 50 curves of one specification cost one
    // query. The result refers into the hash: use it before the next call for another
    // specification or the next clear, as either may invalidate it.
    auto found = stored_keys_.find(spec.get());
    if (found == stored_keys_.end()) {
        const QStringList keys = set_node().project()->get_data_index_list(spec);
        found = stored_keys_.insert(spec.get(), QSet<QString>(keys.begin(), keys.end()));
    }
    return *found;
}

SavedSetNode& SavedSetTabContent::set_node() const
{
    // The node is kept as a general BaseNode, so its type is checked on each use. The result is
    // not const, because save_changes() writes the new set index through it.
    auto* set = dynamic_cast<SavedSetNode*>(node().get());
    if (!set)
        throw Error(QCoreApplication::translate("Program", "A comparison or trend tab needs a saved-set node"));
    return *set;
}

void SavedSetTabContent::restore_set()
{
    const SavedSetNode& set = set_node();
    // A tab not saved yet has no index and starts empty, without a message.
    if (!set.project() || !set.set_index())
        return;
    const SetRecord record = set.project()->get_set(*set.set_index());
    // Starts from the entries the record itself reports missing; each one that cannot be rebuilt
    // adds to it. One reported and two failed make 3.
    int left_out = record.missing_entries;
    int missing_measurements = 0;
    int drawn = 0;
    {
        // A trend of a plant's capture specification reads thousands of measurements.
        const WaitCursor wait;
        for (const CurveRecord& entry : record.data) {
            // A null result means that the whole entry is lost. Measurements lost from a curve
            // that can still be drawn are counted apart, in missing_measurements.
            const std::shared_ptr<BaseDataObject> curve = restore_entry(entry, missing_measurements);
            if (!curve) {
                ++left_out;
                continue;
            }
            plot()->set_plot_style(curve, entry_style(entry));
            list_curve(curve);
            ++drawn;
        }
    }
    // Emptied so that a later lookup asks the project again and does not see keys deleted since.
    // The block above has ended, so the wait cursor is gone before a message box opens.
    stored_keys_.clear();
    // At most one message appears, the gravest first. With 4 curves drawn, 1 left out and 3
    // measurements missing, only the lost curve is reported. A set that is simply empty, with no
    // error, gives no message.
    if (drawn == 0 && (left_out > 0 || record.error)) {
        // The set outlives its data: the engineer is told why it shows nothing.
        prompts().warning(this, tr("Error"),
                          record.error ? tr("Set data not found: it was deleted from the project.")
                                       : tr("Set data not found"));
        set_close_error(true);
    } else if (left_out > 0) {
        prompts().warning(this, tr("Error"),
                          tr("%n curve(s) of the set were left out: their data no longer exists.", "", left_out));
    } else if (missing_measurements > 0) {
        prompts().warning(this, tr("Error"),
                          tr("%n measurement(s) of the set were left out: they no longer exist.", "",
                             missing_measurements));
    }
}

void SavedSetTabContent::list_curve(const std::shared_ptr<BaseDataObject>& curve)
{
    data_list_widget_->add_data(curve);
}

void SavedSetTabContent::replace_curves(
    const QHash<const BaseDataObject*, std::shared_ptr<BaseDataObject>>& replacements)
{
    // Taken as a copy: the loops need the old order, and the copy keeps the curves alive while
    // drop_data() changes the widget's list.
    const QList<std::shared_ptr<BaseDataObject>> listed = data_list_widget_->data_list();
    // A null replacement stands for a curve that goes away, so the search stops at the first curve
    // that has a real successor. Everything from there on is taken out and added again in list
    // order. With A, B, C, D listed, B mapped to null and C to C2, the index is 2: B, C and D
    // leave, then C2 and D are added back behind A.
    const auto rebuilt = std::find_if(listed.begin(), listed.end(), [&](const auto& curve) {
        return replacements.value(curve.get()) != nullptr;
    });
    // When curves only go away, this equals the size of the list and the last loop adds nothing.
    const qsizetype back_from = rebuilt - listed.begin();
    QList<std::shared_ptr<BaseDataObject>> leaving;
    for (qsizetype i = 0; i < listed.size(); ++i)
        if (i >= back_from || replacements.contains(listed.at(i).get()))
            leaving.append(listed.at(i));
    if (leaving.isEmpty())
        return;
    plot()->remove_data(leaving);
    for (const std::shared_ptr<BaseDataObject>& curve : std::as_const(leaving))
        data_list_widget_->drop_data(curve);
    for (qsizetype i = back_from; i < listed.size(); ++i) {
        const std::shared_ptr<BaseDataObject>& curve = listed.at(i);
        // Three cases: a successor, null for a curve that goes away, or the curve itself when it
        // merely had to make room.
        const std::shared_ptr<BaseDataObject> shown =
            replacements.contains(curve.get()) ? replacements.value(curve.get()) : curve;
        if (!shown)
            continue;
        plot()->add_data(shown);
        // The style comes from the curve being added, so a successor must already carry the look
        // of the curve it replaces.
        plot()->set_plot_style(shown, shown->legend_style_dict());
        list_curve(shown);
    }
}

QString SavedSetTabContent::no_project_text() const
{
    return set_type_ == SetType::ARRAY ? tr("No project is open: a comparison is saved as a set of the open project. "
                                            "Open a project, then compare its measurements: this tab closes when "
                                            "one is opened.")
                                       : tr("No project is open: a trend is saved as a set of the open project. Open "
                                            "a project, then follow its measurements: this tab closes when one is "
                                            "opened.");
}

bool SavedSetTabContent::save_changes()
{
    SavedSetNode& set = set_node();
    // A tab opened while no project was open has nowhere to keep its set: said before a name is
    // asked for.
    if (!set.project() || set.project() != project_control().project())
        throw Error(no_project_text());
    // A set that already has an index gets the plot's present curves without asking for a name.
    if (set.set_index()) {
        SetUpdate update;
        update.data_list = plot()->set_data_list();
        update.clear_markers = true;
        project_control().update_set(*set.set_index(), update);
        return true;
    }
    const std::optional<QString> name = prompts().text_input(this, tr("Name"), tr("Name"));
    // Cancelling and an empty name are treated alike: false is returned before anything is
    // written.
    if (!name || name->isEmpty())
        return false;
    const int index = project_control().create_set(set_type_, *name, plot()->set_data_list());
    // Set before the update below, so the node counts as saved even if that call throws; the next
    // save then updates this set and does not create a second one.
    set.set_set_index(index);
    SetUpdate update;
    update.name = *name;
    project_control().update_set(index, update);
    return true;
}

bool SavedSetTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    const auto* link = std::get_if<SetLink>(&deleted_object);
    const SavedSetNode& set = set_node();
    // An unsaved tab has no index and is never affected, whichever set is deleted.
    return link && set.set_index() && link->project.get() == set.project().get() && link->index == *set.set_index();
}

void SavedSetTabContent::object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object)
{
    // A single deletion is handled as a batch of one, so both entry points share the same steps.
    objects_deleted(project, {db_object});
}

void SavedSetTabContent::objects_deleted(const std::shared_ptr<BaseProject>& project,
                                         const QList<ChangedObject>& db_objects)
{
    DeletedData deleted;
    for (const ChangedObject& object : db_objects) {
        // The class name is needed: a plain call would reach this class's override, which calls
        // objects_deleted() again without end.
        PlotTabContent::object_deleted(project, object);
        if (const auto* link = std::get_if<DataLink>(&object))
            deleted.add(*link);
    }
    // Runs once for the whole batch, after every link has been collected, so a curve that loses
    // many measurements is handled once and not for each of them.
    if (!deleted.empty())
        run_announcement("deleted measurements", [&] { drop_deleted_data(deleted); });
}

void SavedSetTabContent::insert_data_slot(const QMimeData* mime_data)
{
    run_user_action(tr("Drop"), [&] {
        const std::shared_ptr<BaseProject> project = project_control().project();
        if (!mime_data)
            return;
        // Measurements of another window of the program, dropped on a tab opened without a project.
        if (!project || set_node().project() != project) {
            prompts().warning(this, tr("Drop"), tr("No project is open: the dropped measurements cannot be added."));
            return;
        }
        DataListRecord dropped;
        try {
            // Has its own handler because unreadable data gets a message of its own; other errors
            // fall through to run_user_action().
            dropped = clipboard_control().data_list_from_mime_data(*project, *mime_data);
        } catch (const std::exception& e) {
            prompts().warning(this, tr("Drop"), tr("The dropped data could not be read."), QString::fromUtf8(e.what()));
            return;
        }
        // Read anew and not taken from the stored_keys() cache, since measurements may have been
        // deleted after they were copied.
        const QStringList stored = project->get_data_index_list(dropped.spec);
        const QSet<QString> stored_keys(stored.begin(), stored.end());
        QStringList existing;
        int missing = 0;
        // Keeps the dropped order: k1, k2, k3 with k2 gone gives k1, k3 and a missing count of 1.
        for (const QString& key : dropped.data_indices) {
            if (stored_keys.contains(key))
                existing.append(key);
            else
                ++missing;
        }
        {
            // Each measurement is read and drawn.
            const WaitCursor wait;
            // Also called when no key is left, then with an empty list.
            add_dropped(dropped.spec, existing);
        }
        if (missing > 0)
            prompts().warning(this, tr("Drop"),
                              tr("%n dropped measurement(s) no longer exist and were not added.", "", missing));
    });
}

}  // namespace tervalis
