#pragma once

// The data tab: one stored measurement, a spectrum or a waveform, with cursors, the three
// indicator sets and stored markers that the plot creates through the project controller. A
// measurement that does not exist gives an empty tab that keeps its keys.

#include "tabs/plot/plottab.h"

class QSplitter;

namespace tervalis {

class DataTabContent : public PlotTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    DataTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    QSplitter* main_splitter() const { return main_splitter_; }

    // A DataLink that names the tab's own measurement.
    bool deletion_affected(const ChangedObject& deleted_object) const override;

private:
    QSplitter* main_splitter_ = nullptr;
};

}  // namespace tervalis
