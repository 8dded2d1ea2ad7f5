#pragma once

// The comparison tab: stored spectra and waveforms of any capture specifications in one plot,
// listed beside it, taken in by drops and from the Data panel, saved as a comparison set.

#include "tabs/plot/savedsettab.h"
#include "tabs/tabscontrol.h"

namespace tervalis {

class ComparisonTabContent : public SavedSetTabContent, public ComparisonTarget {
    Q_OBJECT

public:
    static const TabContentKind kind;

    ComparisonTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    // Draws the measurement with its row, unless a curve of the same kind shows it already.
    void add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_index) override;

protected:
    std::shared_ptr<BaseDataObject> restore_entry(const CurveRecord& entry, int& missing) override;
    void add_dropped(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys) override;
    void drop_deleted_data(const DeletedData& deleted) override;
};

}  // namespace tervalis
