// Spectrum and waveform curves on in-memory sources.

#include "curves.h"
#include "support/logcapture.h"
#include "support/testing.h"

#include <gtest/gtest.h>

namespace tervalis::testing {
namespace {

TEST(ArrayCurves, SpectrumTakesMagnitudesAndKeepsXAndPhaseUntouched)
{
    // The third argument is the range type: 2 makes the spectrum harmonic, while the default used
    // for plain below does not.
    auto source = fake_source({0, 1, 2}, {-3, 0.5, -0.25}, 2);
    // The phase mixes 350 and -10, so wrapping it to one turn or taking its magnitude, as is done
    // for y, would show.
    source->arrays->pha = std::vector<double>{350, -10, 20};
    const SpectrumDataObject spectrum(source);
    EXPECT_TRUE(same_values(spectrum.y_data(), {3, 0.5, 0.25}));
    EXPECT_TRUE(same_values(spectrum.x_data(), {0, 1, 2}));
    ASSERT_TRUE(spectrum.pha);
    EXPECT_TRUE(same_values(*spectrum.pha, {350, -10, 20}));
    EXPECT_TRUE(spectrum.harmonic);
    EXPECT_FALSE(spectrum.envelope);

    const SpectrumDataObject plain(fake_source({0, 1}, {-1, 2}));
    // Without a phase array pha is a null pointer, so it has to be tested before it is read.
    EXPECT_EQ(plain.pha, nullptr);
    EXPECT_FALSE(plain.harmonic);

    // The same samples stay signed in a waveform: -1 is kept where a spectrum gives magnitudes.
    const WaveFormDataObject wave(fake_source({0, 1}, {-1, 2}));
    EXPECT_TRUE(same_values(wave.y_data(), {-1, 2}));
}

TEST(ArrayCurves, MeasurementWithoutAnArrayGivesNoCurve)
{
    auto source = fake_source({}, {});
    source->arrays.reset();
    // The braces matter: SpectrumDataObject(source) standing alone as a statement would declare a
    // new variable called source instead of building a curve from the existing one.
    EXPECT_THROW(SpectrumDataObject{source}, Error);
    EXPECT_THROW(WaveFormDataObject{source}, Error);
}

// One row: the curve class to build, the source's range and units types, and the texts expected.
// An empty optional means that the axis has no units, which is not equal to an empty string.
struct AxisCase {
    bool spectrum;
    int range;
    int units;
    QString x_label;
    std::optional<QString> x_units;
    QString y_label;
    std::optional<QString> y_units;
};

TEST(ArrayCurves, AxisTextsByRangeAndUnitsType)
{
    const std::optional<QString> none;
    // For a spectrum the range type comes first: range 2 labels x as Harm without units, and range
    // 3 gives Modulation in % for units types 0 and 9 alike. In the other known rows the units
    // type picks the y units, 0 for m/s², 1 for mm/s and 2 for µm. A waveform takes its y label
    // from the units type as well.
    const std::vector<AxisCase> cases = {
        {true, 2, 1, "Harm", none, "Amplitude", QStringLiteral("mm/s")},
        {true, 3, 0, "Frequency", QStringLiteral("Hz"), "Modulation", QStringLiteral("%")},
        {true, 3, 9, "Frequency", QStringLiteral("Hz"), "Modulation", QStringLiteral("%")},
        {true, 4, 1, "Frequency", QStringLiteral("Hz"), "Amplitude", QStringLiteral("mm/s")},
        {true, 0, 2, "Frequency", QStringLiteral("Hz"), "Amplitude", QStringLiteral("µm")},
        {true, 1, 0, "Frequency", QStringLiteral("Hz"), "Amplitude", QStringLiteral("m/s²")},
        {false, 0, 0, "Time", QStringLiteral("ms"), "Acceleration", QStringLiteral("m/s²")},
        {false, 0, 1, "Time", QStringLiteral("ms"), "Velocity", QStringLiteral("mm/s")},
        {false, 0, 2, "Time", QStringLiteral("ms"), "Displacement", QStringLiteral("µm")},
        // A units type from the file that the texts lack: no units, no waveform y label.
        {true, 0, 3, "Frequency", QStringLiteral("Hz"), "Amplitude", none},
        {true, 0, -1, "Frequency", QStringLiteral("Hz"), "Amplitude", none},
        {false, 0, 7, "Time", QStringLiteral("ms"), "", none},
    };
    for (const AxisCase& c : cases) {
        const auto source = fake_source({0}, {1}, c.range, c.units);
        std::unique_ptr<BaseDataObject> curve;
        if (c.spectrum)
            curve = std::make_unique<SpectrumDataObject>(source);
        else
            curve = std::make_unique<WaveFormDataObject>(source);
        // Names the row in a failure message, since the line number is the same for each case.
        const QString row = QStringLiteral("spectrum %1, range %2, units %3").arg(c.spectrum).arg(c.range).arg(c.units);
        EXPECT_EQ(curve->x_label(), c.x_label) << row.toStdString();
        EXPECT_EQ(curve->x_units(), c.x_units) << row.toStdString();
        EXPECT_EQ(curve->y_label(), c.y_label) << row.toStdString();
        EXPECT_EQ(curve->y_units(), c.y_units) << row.toStdString();
    }
}

TEST(ArrayCurves, UnknownUnitsTypeIsLogged)
{
    // The capture has to exist before the curve does. No label is read in this test, so the one
    // warning comes from building the curve.
    LogCapture log;
    WaveFormDataObject wave(fake_source({0}, {1}, 0, 5));
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("WARNING:root:Unknown units type 5")).size(), 1)
        << log.lines().join('\n').toStdString();
}

TEST(ArrayCurves, StyleOptionsTakeGivenValuesAndDefaults)
{
    const auto source = fake_source({0, 1}, {1, 2});
    const WaveFormDataObject plain(source);
    EXPECT_EQ(plain.legend_style_dict(), CurveStyle{});
    EXPECT_EQ(plain.color, QStringLiteral("blue"));

    // A colour given alone leaves the other style fields at their defaults: a solid line of width
    // 1, no symbol, symbol size 5.
    const WaveFormDataObject coloured(source, {.color = QStringLiteral("#2CA02C")});
    const CurveStyle style = coloured.legend_style_dict();
    EXPECT_EQ(style.type, QStringLiteral("line"));
    EXPECT_EQ(style.color, QStringLiteral("#2CA02C"));
    EXPECT_EQ(style.width, 1);
    EXPECT_EQ(style.style, Qt::SolidLine);
    EXPECT_TRUE(style.symbol.isEmpty());
    EXPECT_EQ(style.symbol_size, 5);

    // A colour given empty stays empty: the curve draws no line.
    const WaveFormDataObject uncoloured(source, {.color = QString(), .symbol = QStringLiteral("o")});
    // The default blue must not step in here; blue is for a colour that was not given at all, as
    // in plain above.
    EXPECT_TRUE(uncoloured.color.isEmpty());
    EXPECT_EQ(uncoloured.plot_arguments_dict().pen.style(), Qt::NoPen);
}

TEST(ArrayCurves, CurveArgumentsShareTheArraysAndFollowTheStyle)
{
    WaveFormDataObject curve(fake_source({0, 1}, {1, 2}), {.color = QStringLiteral("red"), .symbol = QStringLiteral("o")});
    plotkit::PlotDataOptions options = curve.plot_arguments_dict();
    // Equal buffer addresses prove that the options share the curve's samples; a copy would hold
    // the same values at another address.
    EXPECT_EQ(options.x.buffer(), curve.x_samples().buffer());
    EXPECT_EQ(options.y.buffer(), curve.y_samples().buffer());
    EXPECT_EQ(options.name, QStringLiteral("2024-03-05 07:08:09"));
    EXPECT_EQ(options.pen.color(), QColor(Qt::red));
    EXPECT_EQ(options.pen.widthF(), 1);
    EXPECT_EQ(options.symbol, QStringLiteral("o"));
    EXPECT_EQ(options.symbolSize, 5);
    // The symbol is filled with the curve's colour while its outline stays black.
    EXPECT_EQ(options.symbolBrush.color(), QColor(Qt::red));
    EXPECT_EQ(options.symbolPen.color(), QColor(Qt::black));

    // Fields in order: type, colour, width, line style, symbol, symbol size. The options fetched
    // before are a snapshot, so they have to be fetched again, and the empty symbol string then
    // comes out as no symbol at all.
    curve.set_style({QStringLiteral("line"), QStringLiteral("darkCyan"), 3, Qt::DashLine, QString(), 8});
    options = curve.plot_arguments_dict();
    EXPECT_EQ(options.pen.color(), QColor(0, 139, 139));
    EXPECT_EQ(options.pen.widthF(), 3);
    EXPECT_EQ(options.pen.style(), Qt::DashLine);
    EXPECT_EQ(options.symbol, std::nullopt);
    EXPECT_EQ(options.symbolSize, 8);
    EXPECT_EQ(curve.legend_style_dict().color, QStringLiteral("darkCyan"));
}

TEST(ArrayCurves, MarkersComeFromTheSource)
{
    auto source = fake_source({0, 1}, {1, 2});
    source->markers = {MarkerInfo{QStringLiteral("0"), 1.5, MarkerType::DATA_INDEX, "M1", ""}};
    const SpectrumDataObject spectrum(source);
    // The list is optional because a curve need not have markers, as with a scalar trend. ASSERT
    // stops the test before the dereference below.
    ASSERT_TRUE(spectrum.markers_info_list());
    EXPECT_EQ(spectrum.markers_info_list()->size(), 1);
    EXPECT_EQ(spectrum.marker_info(QStringLiteral("0"))->pos, MarkerPosition(1.5));
    EXPECT_EQ(spectrum.name(), QStringLiteral("2024-03-05 07:08:09"));  // not a stored measurement
}

}  // namespace
}  // namespace tervalis::testing
