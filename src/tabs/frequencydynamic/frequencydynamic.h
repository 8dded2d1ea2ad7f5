#pragma once

// The frequency-dynamic tab: for one capture specification and one frequency band, the largest
// spectrum amplitude inside the band of each spectrum measurement, over their dates and times.
// The curve is drawn from the measurements that exist when the tab is built; deleted ones leave
// it, measurements added later do not join it.

#include "tabs/plot/plottab.h"

#include <QSet>

namespace tervalis {

class FrequencyDynamicNode;

class FrequencyDynamicTabContent : public PlotTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    FrequencyDynamicTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    // The node's own capture specification (identity).
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    // Deleted measurements of the capture specification leave the curve, which goes with the last.
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

private:
    const FrequencyDynamicNode& frequency_node() const;
};

}  // namespace tervalis
