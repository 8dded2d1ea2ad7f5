#pragma once

// The data tab: one stored measurement, a spectrum or a waveform, with cursors, the three
// indicator sets and stored markers that the plot creates through the project controller. A
// measurement of scalar values only shows them in place of the plot; a measurement the capture
// specification does not hold gives an empty tab. Both keep the keys.

#include "tabs/plot/plottab.h"

class QSplitter;

namespace tervalis {

class DataTabContent : public PlotTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    DataTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    QSplitter* main_splitter() const { return main_splitter_; }
    // The values of a measurement without an array; null otherwise.
    QWidget* values_view() const { return values_view_; }

    // A DataLink that names the tab's own measurement.
    bool deletion_affected(const ChangedObject& deleted_object) const override;

    // The values are read again where the capture specification or its database changed, or its
    // measurements were rated again: they are shown and rated by their settings.
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_event(const std::shared_ptr<BaseProject>& project, const std::shared_ptr<BaseObject>& db_object,
                      const ObjectEventPtr& event) override;

private:
    void refresh_values();

    QSplitter* main_splitter_ = nullptr;
    QWidget* values_view_ = nullptr;
};

}  // namespace tervalis
