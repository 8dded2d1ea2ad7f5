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
    // later one replaces the stored curves and empties the set's markers.
    bool save_changes() override;
    // A SetLink of the node's project object and set index.
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    // Markers to the plot; deleted measurements leave the curves.
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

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
    // Takes the deleted measurements `keys` of `parent` off the curves.
    virtual void drop_deleted_data(const BaseObject* parent, const QSet<QString>& keys) = 0;

    // The keys the capture specification holds in the node's project; read once per restore.
    const QSet<QString>& stored_keys(const std::shared_ptr<BaseCaptureSpecification>& spec);

    // Draws the curve's row below the others.
    void list_curve(const std::shared_ptr<BaseDataObject>& curve);
    // Puts `replacement` (none: nothing) where `curve` stands, in the plot and the list.
    void replace_curve(const std::shared_ptr<BaseDataObject>& curve,
                       const std::shared_ptr<BaseDataObject>& replacement);

private:
    const SetType set_type_;
    QSplitter* main_splitter_ = nullptr;
    DataList* data_list_widget_ = nullptr;
    QHash<const BaseCaptureSpecification*, QSet<QString>> stored_keys_;
};

// The style a set entry stores.
CurveStyle entry_style(const CurveRecord& entry);

}  // namespace tervalis
