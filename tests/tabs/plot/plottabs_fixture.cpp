/*
 * Prepares what the plot tab tests work on: a project filled through the controller, the control
 * objects the tabs use, and a central area built when a test first asks for it. SetUp stores the
 * measurements by way of add, which works out the key of what it stored, and drag packs such keys
 * for a drop. The destructor takes the central area down while the controls are still alive.
 */
#include "plottabs_fixture.h"

#include "api/database/pellixdescription/capturecodes.h"
#include "mainwindow/central/central.h"

#include <QCoreApplication>
#include <QEvent>

namespace tervalis::testing {

PlotTabsTest::PlotTabsTest()
    : registry_(make_default_tabs()),
      clipboard_(std::make_unique<ClipboardControl>()),
      tabs_(std::make_unique<TabsControl>())
{
}

PlotTabsTest::~PlotTabsTest()
{
    // Members are destroyed after this body, so the widget goes before the tabs control it was
    // handed to. Sending the DeferredDelete events then carries out pending deleteLater calls
    // without waiting for an event loop.
    delete central_;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PlotTabsTest::SetUp()
{
    ControllerTest::SetUp();
    spectra = add_branch(QStringLiteral("d"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("spec"));
    waves = control().create_spec(spectra->parent(), {.name = QStringLiteral("wave")});
    levels = control().create_spec(spectra->parent(), {.name = QStringLiteral("level")});
    for (int id = 0; id < 3; ++id)
        spectrum_keys.append(add(spectra, CaptureType::SPECTRUM, id));
    wave_key = add(waves, CaptureType::WAVEFORM, 3);
    level_key = add(levels, CaptureType::OVERALL_LEVEL, 4);
}

QString PlotTabsTest::add(const std::shared_ptr<BaseCaptureSpecification>& spec, CaptureType capture, int id,
                          std::vector<double> values, bool array)
{
    if (capture == CaptureType::SPECTRUM)
        return add_spectrum(control(), spec, std::move(values), id);
    NewMeasurement measurement;
    // The first scalar tells measurements apart: id 3 gives 4.0.
    measurement.scalar_data = {1.0 + id, 2.0, 3.0, 4.0, 5.0, 6.0};
    if (capture == CaptureType::WAVEFORM || array)
        measurement.data = DataArray{std::move(values), {}};
    measurement.arguments.id = id;
    measurement.arguments.datetime = QDateTime(QDate(2024, 3, 5), QTime(7, 0, 0)).addSecs(id * 60);
    measurement.arguments.capt_type = code(capture);
    measurement.arguments.capt_units_type = 1;
    measurement.arguments.capt_parameters = {0.0f, 0.1f, 0.0f};
    // The new key is the one missing from this earlier list. If the store added nothing, the loop
    // below finds no such key and the throw stops the test.
    const QStringList before = control().get_data_indices_list(spec);
    control().create_data(spec, measurement);
    for (const QString& key : control().get_data_indices_list(spec))
        if (!before.contains(key))
            return key;
    throw Error(QStringLiteral("The store refused a measurement"));
}

std::unique_ptr<QMimeData> PlotTabsTest::drag(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                              const QStringList& keys)
{
    return data_list_mime_data(project(), spec, keys);
}

CentralWidget& PlotTabsTest::central()
{
    if (!central_) {
        central_ = new CentralWidget;
        central_->resize(900, 500);
        tabs_control().set_central_widget(central_);
    }
    return *central_;
}

}  // namespace tervalis::testing
