#pragma once

// A project built through the controller for the plot tabs: capture specifications "spec"
// (spectra), "wave" (waveforms) and "level" (overall levels) on one point, a few tiny
// measurements, the program's tab registry, scripted prompts and a clipboard control.

#include "controls/clipboard.h"
#include "fixtures/controller.h"
#include "mainwindow/central/central.h"
#include "support/scriptedprompts.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"

#include <QMimeData>

#include <memory>
#include <vector>

namespace tervalis::testing {

class PlotTabsTest : public ControllerTest {
public:
    PlotTabsTest();
    ~PlotTabsTest() override;

    void SetUp() override;

    // Stores a measurement of `capture` taken `id` minutes after 07:00: for a spectrum the values
    // from 0 to 100 Hz, for a waveform over 0.1 s, otherwise scalar values only unless `array`.
    // Returns its key.
    QString add(const std::shared_ptr<BaseCaptureSpecification>& spec, CaptureType capture, int id,
                std::vector<double> values = {1, 4, 2, 8, 3}, bool array = false);
    // The drag data of the keys of `spec`, as the Data panel makes it.
    std::unique_ptr<QMimeData> drag(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                    const QStringList& keys);
    // A central area, made on first use, that the tabs control opens tabs in.
    CentralWidget& central();

    std::shared_ptr<BaseProject> shared_project() { return control().project(); }

    ScopedPrompts prompts;
    std::shared_ptr<BaseCaptureSpecification> spectra;
    std::shared_ptr<BaseCaptureSpecification> waves;
    std::shared_ptr<BaseCaptureSpecification> levels;
    QStringList spectrum_keys;  // three spectra
    QString wave_key;
    QString level_key;

private:
    ScopedInstance<DefaultTabs> registry_;
    ScopedInstance<ClipboardControl> clipboard_;
    ScopedInstance<TabsControl> tabs_;
    CentralWidget* central_ = nullptr;
};

}  // namespace tervalis::testing
