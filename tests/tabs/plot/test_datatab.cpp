/*
 * Checks the content widget of one stored measurement, and that of a trend over a frequency band,
 * against the data the fixture keeps in a shared project. A content is built straight from a node,
 * or opened through tabs_control() where the test is about open tabs. Tests change capture
 * specifications through control() and then read the plot, its options, the toolbar and the labels
 * on the page. seen_lines() works from label positions, so events are processed before it to let
 * the layout settle. Signals are emitted by hand and caught by spies that must already be
 * attached.
 */
#include <gtest/gtest.h>

#include "api/database/pellixdescription/capturecodes.h"
#include "plottabs_fixture.h"
#include "tabs/database/data/data.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "tabs/nodes/database/data.h"
#include "tabs/nodes/frequencydynamic.h"
#include "tabs/widgets/tab.h"
#include "mainwindow/central/central.h"

#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QSplitter>

#include <algorithm>
#include <map>

namespace tervalis {
namespace {

using DataTab = testing::PlotTabsTest;

// The texts of the visible labels of `page` as a person reads them: line by line from the top,
// the labels of one line from the left joined by " | ".
QStringList seen_lines(QWidget& page)
{
    // Keyed by vertical centre, then by left edge. The maps are ordered, so walking them gives
    // reading order whatever order findChildren() returns. Two labels with the same centre and the
    // same left edge would share a slot, and the later one would replace the earlier.
    std::map<int, std::map<int, QString>> lines;
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->isVisibleTo(&page) && !label->text().isEmpty()) {
            // The centre, not the top edge, identifies the line: a tall and a short label centred
            // in one row then get the same key. The match is exact, so a difference of one pixel
            // makes two lines.
            const QPoint at = label->mapTo(&page, label->rect().center());
            lines[at.y()][label->mapTo(&page, QPoint(0, 0)).x()] = label->text();
        }
    QStringList seen;
    for (const auto& [y, line] : lines) {
        QStringList texts;
        for (const auto& [x, text] : line)
            texts.append(text);
        seen.append(texts.join(QStringLiteral(" | ")));
    }
    return seen;
}

TEST_F(DataTab, TheMeasurementsStoredTypeDecidesThePlot)
{
    // The spectrum's capture specification now says waveform: the stored type still decides.
    control().change_spec_parameters(spectra, {.capt_type = code(CaptureType::WAVEFORM)});
    // This measurement has an array, unlike the plain overall level, but its type is neither
    // spectrum nor waveform. A plot and a toolbar are therefore expected, with 0 curves in the
    // plot.
    const QString kurtosis = add(levels, CaptureType::KURTOSIS, 9, {1, 2, 3}, true);
    struct Case {
        const char* name;
        std::shared_ptr<BaseCaptureSpecification> spec;
        QString key;
        bool correction;
        std::size_t curves;
    };
    // Cursor correction is expected for the spectrum alone. Its specification says waveform by
    // now, so a tab that went by the specification would give false in the first case.
    for (const Case& c : std::vector<Case>{{"spectrum", spectra, spectrum_keys[0], true, 1},
                                           {"waveform", waves, wave_key, false, 1},
                                           {"another capture type", levels, kurtosis, false, 0}}) {
        DataTabContent tab(std::make_shared<DataNode>(shared_project(), c.spec, c.key));
        // The plot and the toolbar are asserted, not just expected, because the lines below
        // dereference the plot. A null pointer ends the whole test here, with the case name in the
        // message.
        ASSERT_NE(tab.plot(), nullptr) << c.name;
        ASSERT_NE(tab.toolbar(), nullptr) << c.name;
        const GeneralPlotOptions& options = tab.plot()->options();
        EXPECT_EQ(options.cursor_correction_enabled, c.correction) << c.name;
        EXPECT_EQ(tab.plot()->data().size(), c.curves) << c.name;
        EXPECT_TRUE(options.horizontal_scale_enabled && !options.vertical_scale_enabled && options.cursors_enabled &&
                    options.markers_enabled && options.harmonic_indicators_enabled &&
                    options.subharmonic_indicators_enabled && options.side_indicators_enabled &&
                    !options.multiple_enabled && !options.datetime_axis)
            << c.name;
        EXPECT_EQ(options.marker_mode, MarkersMode::LOCAL);
        EXPECT_EQ(tab.plot_widget()->parentWidget(), tab.main_splitter());
        EXPECT_FALSE(tab.dirty());
    }
}

TEST_F(DataTab, AMissingMeasurementGivesTheEmptyTab)
{
    // Collects the prompts raised during the test, so an empty list at the end means that neither
    // tab put a message or a question to the user.
    testing::ScriptedPrompts& asked = prompts.get();
    // An unknown key gives the empty tab; a measurement without an array has no plot either.
    DataTabContent tab(std::make_shared<DataNode>(shared_project(), spectra, QStringLiteral("999")));
    DataTabContent scalar(std::make_shared<DataNode>(shared_project(), levels, level_key));
    EXPECT_EQ(scalar.plot(), nullptr);
    EXPECT_EQ(scalar.toolbar(), nullptr);
    // The key map does not depend on the toolbar: ten keys stay mapped even where there is no
    // action to trigger.
    EXPECT_EQ(scalar.keys_actions().size(), 10);
    EXPECT_EQ(tab.plot(), nullptr);
    EXPECT_EQ(tab.values_view(), nullptr);
    EXPECT_EQ(tab.toolbar(), nullptr);
    // The plot's container exists even without a plot. It is hidden, so it takes no room in the
    // tab.
    EXPECT_TRUE(tab.plot_widget()->isHidden());
    EXPECT_EQ(tab.keys_actions().size(), 10);
    EXPECT_FALSE(tab.close_error());
    EXPECT_TRUE(asked.asked.empty());
    // No expectation follows: the step passes by returning. It sends the notice of a new marker to
    // a tab whose plot is null, for the very specification and key the tab was opened with.
    tab.object_created(shared_project(), MarkerLink{spectra, QStringLiteral("999"), QStringLiteral("1")});
}

// Fault: a measurement of scalar values only, every overall level, opened to a blank page.
TEST_F(DataTab, AMeasurementOfScalarValuesOnlyShowsThemWhereThePlotWouldBeBlankPageFault)
{
    // Velocity in a database that presents it as root mean square: shown as 1/sqrt(2) of its peak.
    control().change_spec_parameters(levels, {.capt_units_type = code(UnitsType::VELOCITY)});
    const auto temperatures = control().create_spec(
        levels->parent(), {.name = QStringLiteral("temp"), .capt_type = code(CaptureType::TEMPERATURE),
                           .capt_units_type = code(UnitsType::TEMPERATURE)});
    // The 12 comes back in the expected rows of the third case, as the minute in 07:12:00 and as
    // the value 13.0, one more than the number given.
    const QString temperature = add(temperatures, CaptureType::TEMPERATURE, 12);
    struct Case {
        const char* language;
        std::shared_ptr<BaseCaptureSpecification> spec;
        QString key;
        QStringList seen;
    };
    const QString english_note = QStringLiteral(
        "This measurement holds scalar values only: it has no waveform or spectrum. Its history is shown by its "
        "trend: \"Dynamic\" in the menu of its capture specification in the Database panel.");
    // The stored level is 5.0, and 5.0 / sqrt(2) = 3.535534 is what the velocity rows show. The
    // three OL rows and the temperature are shown unscaled. Row order is part of the comparison,
    // as is the number of decimals.
    const Case cases[] = {
        {"en_US", levels, level_key,
         {QStringLiteral("Overall Level"), QStringLiteral("Date/Time | 2024-03-05 07:04:00"),
          QStringLiteral("Status | Disabled"), QStringLiteral("Overall Level | 3.535534 | mm/s"),
          QStringLiteral("OL m/s² | 2.0"), QStringLiteral("OL mm/s | 3.0"), QStringLiteral("OL µm | 4.0"),
          QStringLiteral("Spread | 3.535534 | mm/s"), QStringLiteral("Temperature | 6.0 | °C"), english_note}},
        {"ru_RU", levels, level_key,
         {QStringLiteral("Общий уровень"), QStringLiteral("Дата/время | 05.03.24 07:04:00"),
          QStringLiteral("Статус | Отключено"), QStringLiteral("Общий уровень | 3.535534 | мм/с"),
          QStringLiteral("ОУ м/с² | 2.0"), QStringLiteral("ОУ мм/с | 3.0"), QStringLiteral("ОУ мкм | 4.0"),
          QStringLiteral("Разброс | 3.535534 | мм/с"), QStringLiteral("Температура | 6.0 | °C"),
          QStringLiteral("В этом измерении только скалярные значения: временного сигнала или спектра в нём нет. "
                         "Как они менялись со временем, показывает «Динамика» в меню его задания на измерение "
                         "на панели «База данных».")}},
        // A temperature capture records its temperature first and names it last.
        {"en_US", temperatures, temperature,
         {QStringLiteral("Temperature"), QStringLiteral("Date/Time | 2024-03-05 07:12:00"),
          QStringLiteral("Status | Disabled"), QStringLiteral("Temperature | 13.0 | °C"), english_note}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A default-constructed QLocale takes the current default, which makes this a copy to
        // restore once the tab has been built and laid out.
        const QLocale locale;
        QLocale::setDefault(QLocale(QLatin1String(c.language)));
        // The translation is in place before the description and the tab are created, and all
        // three live until the end of the iteration. Texts taken up during construction are then
        // in the language of the case.
        const auto russian = testing::translation_for(QLatin1String(c.language) == QLatin1String("ru_RU"));
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        DataTabContent tab(std::make_shared<DataNode>(shared_project(), c.spec, c.key));
        tab.resize(900, 500);
        tab.show();
        // Lets the shown tab lay itself out. Without it the labels may not have their final
        // positions, and seen_lines() sorts them by position.
        QCoreApplication::processEvents();
        // Restored before the first assertion: ASSERT_NE leaves the function at once when it
        // fails, and the Russian default would then stay in force for the tests that follow.
        QLocale::setDefault(locale);
        EXPECT_EQ(tab.plot(), nullptr);
        EXPECT_TRUE(tab.plot_widget()->isHidden());
        ASSERT_NE(tab.values_view(), nullptr);
        EXPECT_EQ(tab.values_view()->parentWidget(), tab.main_splitter());
        EXPECT_EQ(seen_lines(tab), c.seen);
        EXPECT_EQ(tab.keys_actions().size(), 10);
        EXPECT_FALSE(tab.dirty());
    }
    // A measurement with an array plots as before, with no values beside.
    DataTabContent wave(std::make_shared<DataNode>(shared_project(), waves, wave_key));
    EXPECT_NE(wave.plot(), nullptr);
    EXPECT_EQ(wave.values_view(), nullptr);
}

// The values and the status are those the settings give now, as the Data panel's are.
TEST_F(DataTab, TheValuesOfAnOpenTabFollowTheirRatingAndTheirDatabasesRepresentation)
{
    control().change_spec_parameters(levels, {.capt_units_type = code(UnitsType::VELOCITY)});
    central().show();
    TabWidget* frame = tabs_control().open_tab(std::make_shared<DataNode>(shared_project(), levels, level_key),
                                               &DataTabContent::kind);
    ASSERT_NE(frame, nullptr);
    auto* open = dynamic_cast<DataTabContent*>(frame->tab_content());
    ASSERT_NE(open, nullptr);
    // Events are processed before each reading, so updates queued by a parameter change, and the
    // layout after them, are done by the time the labels are read. The same open tab is read each
    // time, not a new one.
    const auto seen = [open] {
        QCoreApplication::processEvents();
        return seen_lines(*open);
    };
    EXPECT_TRUE(seen().contains(QStringLiteral("Status | Disabled")));
    EXPECT_TRUE(seen().contains(QStringLiteral("Overall Level | 3.535534 | mm/s")));

    // Rated again by a reliable range the value is below, and shown as peak values.
    control().change_spec_parameters(levels, {.min_valid_value = 10.0f, .min_valid_enabled = true});
    // The stored 5.0 lies below the minimum of 10.0 that has just been enabled, so the status
    // changes although the measurement itself was not touched.
    EXPECT_TRUE(seen().contains(QStringLiteral("Status | Not reliable")));
    // The database is three levels above the capture specification.
    const auto database = levels->parent()->parent()->parent();
    // Works on a local copy of the whole map and changes one entry, so the other units keep their
    // representation when the map is handed back.
    CollectorUnitsTypes representations = database->collector_units_types();
    representations[code(UnitsType::VELOCITY)] = 1;
    control().change_database_parameters(database, {.collector_units_types = representations});
    // With peak values the factor 1/sqrt(2) is gone, and the row goes from 3.535534 back to the
    // stored 5.0.
    EXPECT_TRUE(seen().contains(QStringLiteral("Overall Level | 5.0 | mm/s")));
}

TEST_F(DataTab, AFrequencyDynamicRequestNamesTheOwningProject)
{
    DataTabContent tab(std::make_shared<DataNode>(shared_project(), spectra, spectrum_keys[0]));
    QSignalSpy opened(&tab, &BaseTabContent::open_tab_signal);
    // Stands in for the user's choice of a band in the plot. The plot names only the specification
    // and the band; the tab has to add the project.
    emit tab.plot()->open_frequency_dynamic_signal(spectra, {220.0, 280.0});
    ASSERT_EQ(opened.size(), 1);
    const auto node = opened.at(0).at(0).value<std::shared_ptr<BaseNode>>();
    const auto* band = dynamic_cast<const FrequencyDynamicNode*>(node.get());
    ASSERT_NE(band, nullptr);
    // Compares addresses: the node must carry the very project and specification objects, not
    // equal ones.
    EXPECT_EQ(band->project().get(), shared_project().get());
    EXPECT_EQ(band->spec().get(), spectra.get());
    EXPECT_EQ(band->freq_range(), std::pair(220.0, 280.0));
    EXPECT_EQ(opened.at(0).at(1).value<const TabContentKind*>(), &FrequencyDynamicTabContent::kind);

    // A capture specification outside any project asks for nothing.
    tab.open_frequency_dynamic(nullptr, {1.0, 2.0});
    // Still the one request from above. A null specification leads to no project, so no second
    // signal is sent.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(DataTab, FrequencyDynamicTabsDrawOnePointPerSpectrumInTheBand)
{
    add(spectra, CaptureType::SPECTRUM, 10, {9, 9});            // 0 and 100 Hz: nothing between 40 and 60
    add(spectra, CaptureType::WAVEFORM, 11, {1, 2, 3, 4, 5});  // no spectrum
    const std::pair band(40.0, 60.0);
    FrequencyDynamicTabContent tab(std::make_shared<FrequencyDynamicNode>(shared_project(), spectra, band));
    ASSERT_EQ(tab.plot()->data().size(), 1u);
    // The three spectra of the fixture give a point each. The two measurements added above give
    // none, so five stored measurements make 3 points.
    EXPECT_EQ(tab.plot()->data().front()->x_data().size(), 3u);
    const std::vector<double>& y = tab.plot()->data().front()->y_data();
    // The fixture's spectra are expected to give the same value in this band, which makes the
    // three points level.
    EXPECT_TRUE(y[0] == y[1] && y[1] == y[2]);
    EXPECT_TRUE(tab.plot()->options().datetime_axis);
    EXPECT_EQ(tab.toolbar()->subharmonic_indicators_action(), nullptr);
    EXPECT_EQ(tab.toolbar()->create_marker_action(), nullptr);

    QSignalSpy data(&tab, &BaseTabContent::open_data_signal);
    // The tab passes the plot's request on through its own signal, with the measurement's key as
    // the second argument.
    emit tab.plot()->open_data_signal(spectra, spectrum_keys[1]);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).at(1).toString(), spectrum_keys[1]);
}

TEST_F(DataTab, AnEqualBandReusesItsTabAnotherBoundOpensAnother)
{
    central();
    TabWidget* first = tabs_control().open_frequency_dynamic_tab(shared_project(), spectra, {40.0, 60.0});
    TabWidget* again = tabs_control().open_frequency_dynamic_tab(shared_project(), spectra, {40.0, 60.0});
    // Only the upper bound differs, 61 instead of 60, and that is enough for a separate tab. Both
    // bounds take part in the comparison.
    TabWidget* other = tabs_control().open_frequency_dynamic_tab(shared_project(), spectra, {40.0, 61.0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_NE(dynamic_cast<FrequencyDynamicTabContent*>(first->tab_content()), nullptr);
    EXPECT_EQ(first->name(), QStringLiteral("Dynamic spec"));
}

}  // namespace
}  // namespace tervalis
