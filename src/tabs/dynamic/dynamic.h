#pragma once

// The trend tab: scalar value 0 of the measurements of capture specifications over their dates
// and times, one curve per capture specification, listed beside the plot, saved as a trend set.

#include "tabs/plot/savedsettab.h"
#include "tabs/tabscontrol.h"

namespace tervalis {

class DynamicTabContent : public SavedSetTabContent, public TrendTarget {
    Q_OBJECT

public:
    static const TabContentKind kind;

    DynamicTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    bool shows_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, int scalar_index) const override;
    void add_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
                          int scalar_index) override;
    // One trend curve of scalar value 0 over the keys in their order, repeats left out.
    void add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& data_indices);

    // Whether a trend curve of this very capture specification is shown, whatever its value.
    bool shows_trend(const BaseCaptureSpecification* spec) const;

protected:
    std::shared_ptr<BaseDataObject> restore_entry(const CurveRecord& entry, int& missing) override;
    void add_dropped(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) override;
    void drop_deleted_data(const DeletedData& deleted) override;
};

}  // namespace tervalis
