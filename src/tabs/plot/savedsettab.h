#pragma once

// What the comparison and trend tabs share: the data list beside the plot, the restoring of a
// saved set, the saving under a name asked at the first save, drops of measurement lists, and the
// following of deleted measurements and sets. Neither tab is ever dirty: closing discards unsaved
// curves without a question.

#include "api/database/base/sets.h"
#include "tabs/plot/plottab.h"

#include <QStringList>

class QMimeData;
class QSplitter;

namespace tervalis {

class DataList;
class SavedSetNode;

class SavedSetTabContent : public PlotTabContent {
    Q_OBJECT

public:
    QSplitter* main_splitter() const { return main_splitter_; }
    DataList* data_list_widget() const { return data_list_widget_; }

    // The first save asks for the set's name (false, nothing stored, when cancelled or empty); a
    // later one replaces the stored curves and empties the set's markers. A tab of no project
    // fails at once, saying why, without asking anything.
    bool save_changes() override;
    // A SetLink of the node's project object and set index.
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    // Markers to the plot; deleted measurements leave the curves.
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    // The same, the measurements of all of them leaving the curves at once.
    void objects_deleted(const std::shared_ptr<BaseProject>& project, const QList<ChangedObject>& db_objects) override;

public slots:
    // A drop on the data list: what can be read and still exists is added, the rest is named in one
    // warning.
    void insert_data_slot(const QMimeData* mime_data);

protected:
    SavedSetTabContent(const TabContentKind& kind, SetType set_type, const GeneralPlotOptions& options,
                       std::shared_ptr<BaseNode> node, QWidget* parent);

    SavedSetNode& set_node() const;

    // Draws the node's saved set, called at the end of the derived constructor. Entries whose data
    // is gone are left out with one warning; a set of which nothing can be drawn sets close_error.
    void restore_set();
    // The curve of one entry, drawn with the plot's next colour, from the measurements that still
    // exist; none when nothing of it is left. `missing` counts the measurements left out.
    virtual std::shared_ptr<BaseDataObject> restore_entry(const CurveRecord& entry, int& missing) = 0;
    // Adds the dropped keys that exist (in order) to the plot.
    virtual void add_dropped(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) = 0;
    // Takes the deleted measurements off the curves, reading nothing of them.
    virtual void drop_deleted_data(const DeletedData& deleted) = 0;

    // Why a tab opened while no project was open cannot be saved.
    QString no_project_text() const;

    // The keys the capture specification holds in the node's project; read once per restore.
    const QSet<QString>& stored_keys(const std::shared_ptr<BaseCaptureSpecification>& spec);

    // Draws the curve's row below the others.
    void list_curve(const std::shared_ptr<BaseDataObject>& curve);
    // Puts each curve's replacement (none: nothing) where the curve stands, in the plot and the
    // list, at once and without a word: the curves replaced, and those after the first one
    // replaced by another, leave the plot together (which reads nothing of them), then the
    // replacements and those after them come back in order.
    void replace_curves(const QHash<const BaseDataObject*, std::shared_ptr<BaseDataObject>>& replacements);

private:
    const SetType set_type_;
    QSplitter* main_splitter_ = nullptr;
    DataList* data_list_widget_ = nullptr;
    QHash<const BaseCaptureSpecification*, QSet<QString>> stored_keys_;
};

// The style a set entry stores.
CurveStyle entry_style(const CurveRecord& entry);

}  // namespace tervalis
