// The properties table: its grid, static values, the values between the cursors, the additional
// parameters of the plotted curves, placement and dragging.

#include "plotitem_fixture.h"
#include "plotkit/axis_item.h"
#include "plotkit/label_item.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/propertiesitem.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGraphicsGridLayout>

#include <cmath>

namespace tervalis::testing {
namespace {

using P = PropertiesItem;

QString cell(const plotkit::LabelItem* item)
{
    return item->text();
}

// A table made with default options has nine grid rows: 0 for the headings, 1 to 3 for difference,
// minimum and maximum, 4 as an empty gap, and 5 to 8 for the additional parameters. The numbers
// below depend on that order, so a row put in above row 8 shifts them.
TEST(PropertiesItemTest, NewTableGrid)
{
    PropertiesItem table;
    QGraphicsGridLayout* grid = table.grid();
    EXPECT_EQ(grid->verticalSpacing(), 0);
    EXPECT_EQ(grid->horizontalSpacing(), 25);
    EXPECT_EQ(table.labelTextSize(), QStringLiteral("9pt"));
    EXPECT_TRUE(table.frame());
    EXPECT_FALSE(table.x_datetime());
    EXPECT_FALSE(table.cursor_range_valid());
    EXPECT_TRUE(table.flags() & QGraphicsItem::ItemIgnoresTransformations);
    ASSERT_EQ(grid->rowCount(), 9);
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->itemAt(0, 0), nullptr);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->itemAt(4, c), nullptr) << c;
    // The cast from layout item to label is unchecked, and cell() dereferences the result. It
    // relies on the grid holding a label here; an empty cell would hand over a null pointer.
    EXPECT_EQ(cell(static_cast<plotkit::LabelItem*>(grid->itemAt(0, 1))), QStringLiteral("X"));
    EXPECT_EQ(cell(static_cast<plotkit::LabelItem*>(grid->itemAt(1, 0))), QStringLiteral("Δ"));
    EXPECT_EQ(cell(static_cast<plotkit::LabelItem*>(grid->itemAt(3, 0))), QStringLiteral("Max"));
    EXPECT_EQ(grid->itemAt(5, 1), table.additional_parameter_value_label(P::spectrum_level));
    EXPECT_EQ(grid->itemAt(8, 0), table.additional_parameter_label(P::power));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(table.x_properties_items()[i]), QStringLiteral("-"));
        // isVisibleTo() asks about visibility relative to the table, so the answer does not depend
        // on the table itself being shown or standing in a scene.
        EXPECT_TRUE(table.x_properties_items()[i]->isVisibleTo(&table));
    }
    for (const QString& key : P::additional_parameters_keys()) {
        EXPECT_FALSE(table.additional_parameter_label(key)->isVisibleTo(&table)) << key.toStdString();
        EXPECT_EQ(table.additional_parameter_static_value(key), std::nullopt);
    }
    EXPECT_EQ(table.additional_parameter_name(P::spectrum_level), QStringLiteral("Level"));
    EXPECT_EQ(table.additional_parameter_name(P::waveform_level), QStringLiteral("Level"));
    // Both levels carry the name "Level", so a row has to be found by its key and not by its name.
    EXPECT_NE(table.additional_parameter_label(P::spectrum_level), table.additional_parameter_label(P::waveform_level));

    // With a size in the options updateSize() leaves the geometry alone, whereas a table without
    // one is fitted to its cells.
    PropertiesItem fixed(PropertiesItemOptions{.size = QSizeF(200, 100)});
    EXPECT_EQ(fixed.geometry(), QRectF(0, 0, 200, 100));
    fixed.updateSize();
    EXPECT_EQ(fixed.geometry(), QRectF(0, 0, 200, 100));
}

TEST(PropertiesItemTest, AdditionalRowsShowByKey)
{
    PropertiesItem table;
    // A row counts as shown when both its label and its value cell are visible, since the two are
    // separate items in the grid.
    const auto shown = [&](const QString& key) {
        return table.additional_parameter_label(key)->isVisibleTo(&table) &&
               table.additional_parameter_value_label(key)->isVisibleTo(&table);
    };
    table.set_static_additional_parameter_value(P::modulation, 0.5);  // a hidden row takes its text
    // The key "other" belongs to no row and must be passed over without disturbing the known keys
    // beside it.
    table.set_enabled_additional_parameters({P::waveform_level, P::power, QStringLiteral("other")});
    EXPECT_FALSE(shown(P::spectrum_level));
    EXPECT_TRUE(shown(P::waveform_level));
    EXPECT_FALSE(shown(P::modulation));
    EXPECT_TRUE(shown(P::power));
    EXPECT_EQ(cell(table.additional_parameter_value_label(P::modulation)), QStringLiteral("0.5"));
    // The new set replaces the former one instead of adding to it, so the waveform level and power
    // rows vanish again.
    table.set_enabled_additional_parameters({QStringLiteral("other")});
    for (const QString& key : P::additional_parameters_keys())
        EXPECT_FALSE(shown(key)) << key.toStdString();
}

// A static value is rounded to four decimals when it is stored, and the cell shows the rounded
// number. As long as data between cursors is set, the cell shows a value for that range instead;
// the static one is kept and comes back once the data is cleared.
TEST(PropertiesItemTest, StaticValuesAreRoundedAndShownWithoutACursorRange)
{
    struct Row {
        std::optional<double> value;
        std::optional<double> stored;
        QString text;
    };
    // A value that rounds to zero still reads "0.0" and stays apart from the "-" of a missing one.
    // Very large values change to exponent form. The ties depend on the binary value: 1.00005 goes
    // up to 1.0001, while 0.00015 lies just below the tie and goes down to 0.0001.
    const std::vector<Row> rows = {
        {0.123456, 0.1235, "0.1235"}, {7.0, 7.0, "7.0"},         {0.00004, 0.0, "0.0"},
        {std::nullopt, std::nullopt, "-"}, {0.00005, 0.0001, "0.0001"}, {-2.5e16, -2.5e16, "-2.5e+16"},
        {1.00005, 1.0001, "1.0001"}, {0.00015, 0.0001, "0.0001"},  // a little above and below their texts
    };
    PropertiesItem table;
    // One table takes the rows in turn, so each value must also replace the one before it; the
    // empty value has to wipe out the "0.0" left by 0.00004.
    for (const Row& row : rows) {
        table.set_static_additional_parameter_value(P::modulation, row.value);
        EXPECT_EQ(table.additional_parameter_static_value(P::modulation), row.stored) << row.text.toStdString();
        EXPECT_EQ(cell(table.additional_parameter_value_label(P::modulation)), row.text);
    }
    const std::vector<double> x{0, 1};
    table.set_data(std::pair(QPointF(0, 0), QPointF(1, 1)), PropertiesSpan{x, x}, nullptr);
    // Set while the range is present, the value is stored as 3.1416 but does not reach the cell,
    // which keeps its range value 0.0001.
    table.set_static_additional_parameter_value(P::modulation, 3.14159);
    EXPECT_EQ(table.additional_parameter_static_value(P::modulation), 3.1416);
    EXPECT_EQ(cell(table.additional_parameter_value_label(P::modulation)), QStringLiteral("0.0001"));
    // Clearing the data brings back the static value stored above, without setting it again.
    table.set_data(std::nullopt, std::nullopt);
    EXPECT_EQ(cell(table.additional_parameter_value_label(P::modulation)), QStringLiteral("3.1416"));
}

TEST(PropertiesItemTest, DecimalRoundingOfTheBinaryValue)
{
    EXPECT_EQ(round_decimal(2.675, 2), 2.67);   // 2.67499999...
    EXPECT_EQ(round_decimal(0.125, 2), 0.12);   // a true tie: to even
    // 0.375 is exact in binary and lies midway between 0.37 and 0.38. The even last digit is 8, so
    // it goes up, whereas 0.125 goes down to 0.12. The pair tells rounding to even from rounding
    // halves up.
    EXPECT_EQ(round_decimal(0.375, 2), 0.38);
    EXPECT_EQ(round_decimal(-0.125, 2), -0.12);
    EXPECT_EQ(round_decimal(12.3456, 2), 12.35);
    // A double this large has no decimals to round, so it must come back exactly as it was.
    EXPECT_EQ(round_decimal(1e300, 4), 1e300);
    // NaN is unequal to itself, so the result has to be tested with isnan() and not by comparison.
    EXPECT_TRUE(std::isnan(round_decimal(std::nan(""), 2)));
}

// The cells of the three property rows, X then Y.
QStringList property_cells(const PropertiesItem& table)
{
    // The cells are listed row by row, which puts the X difference at index 0, where the tests of
    // missing ranges read it. Expected lists have to use the same order.
    QStringList cells;
    for (int i = 0; i < 3; ++i)
        cells << cell(table.x_properties_items()[i]) << cell(table.y_properties_items()[i]);
    return cells;
}

// One case: the positions given to the two cursors and the texts expected in the table. Positions
// may lie between samples.
struct SpanRow {
    double first;
    double second;
    QStringList cells;  // Δ X, Δ Y, Min X, Min Y, Max X, Max Y
    QString level;      // of the waveform between the cursors
};

// The difference is taken between the cursor positions themselves, but minimum and maximum come
// from the samples between them, ends included. For 3.4 and 7.6 on a ramp with y = 10x the
// differences are 4.2 and 42, while the samples 4 to 7 give 40 and 70.
TEST(PropertiesItemTest, ValuesBetweenTheCursors)
{
    // The waveform level is √2 times the root mean square, with y² integrated by trapezoids. For
    // samples 3 to 7: (900/2 + 1600 + 2500 + 3600 + 4900/2) / 4 = 2650, whose root 51.478 times √2
    // gives 72.8011. Swapped cursors give the same cells. Two cursors on one sample span no
    // length, so the level is "nan"; with no sample between them it is "-".
    const std::vector<SpanRow> rows = {
        {3.4, 7.6, {"4.2", "42.0", "4.0", "40.0", "7.0", "70.0"}, "78.9515"},
        {7.6, 3.4, {"4.2", "42.0", "4.0", "40.0", "7.0", "70.0"}, "78.9515"},
        {3, 7, {"4.0", "40.0", "3.0", "30.0", "7.0", "70.0"}, "72.8011"},
        {5, 5, {"0.0", "0.0", "5.0", "50.0", "5.0", "50.0"}, "nan"},
        {3.2, 3.7, {"0.5", "5.0", "-", "-", "-", "-"}, "-"},  // no sample between
        {0, 10, {"10.0", "100.0", "0.0", "0.0", "10.0", "100.0"}, "81.8535"},
    };
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto curve = ramp(11);
    plot.add_data(curve, curve->plot_arguments_dict());
    // The table must be visible before the cursors move, because cursor changes are not written to
    // a hidden one.
    plot.set_properties_visible(true);
    for (const SpanRow& row : rows) {
        plot.set_cursor(curve, 0, row.first);
        plot.set_cursor(curve, 1, row.second);
        EXPECT_EQ(property_cells(*plot.properties_item()), row.cells) << row.first << " " << row.second;
        // The range stays valid even for 3.2 and 3.7, where no sample lies between the cursors: it
        // depends on the two cursors, not on the samples found.
        EXPECT_TRUE(plot.properties_item()->cursor_range_valid());
        EXPECT_EQ(cell(plot.properties_item()->additional_parameter_value_label(P::waveform_level)), row.level)
            << row.first << " " << row.second;
    }
}

TEST(PropertiesItemTest, LevelsBetweenTheCursors)
{
    struct Row {
        std::shared_ptr<BaseDataObject> curve;
        double first;
        double second;
        QString key;
        QString level;
    };
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> ones(11, 1.0);
    const std::vector<Row> rows = {
        {spectrum(x, ones), 2, 6, P::spectrum_level, "1.417"},
        {harmonic_spectrum(x, ones, std::vector<double>(11, 0.0)), 2, 6, P::spectrum_level, "1.732"},
        {spectrum(x, ones), 4, 4, P::spectrum_level, "0.0"},
        {waveform({0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}), 0, 4, P::waveform_level, "1.4142"},
        {waveform({0, 1, 2, 3, 4}, {2, 2, 2, 2, 2}), 4, 0, P::waveform_level, "2.8284"},
        {waveform({0, 1, 2, 3, 4}, {2, 2, 2, 2, 2}), 2, 2, P::waveform_level, "nan"},
    };
    for (const Row& row : rows) {
        CustomPlotItem plot(full_options(Mode::Cursors));
        plot.add_data(row.curve, row.curve->plot_arguments_dict());
        plot.set_cursor(row.curve, 0, row.first);
        plot.set_cursor(row.curve, 1, row.second);
        // The cursors are already in place here, so showing the table has to fill in the values by
        // itself, without a further cursor move.
        plot.set_properties_visible(true);
        EXPECT_EQ(cell(plot.properties_item()->additional_parameter_value_label(row.key)), row.level)
            << row.level.toStdString();
    }
}

// Values need both cursors on the same curve and a visible table. A hidden table keeps its last
// texts until it is shown again.
TEST(PropertiesItemTest, NoRangeWithoutTwoCursorsOnOneCurve)
{
    CustomPlotItem plot(full_options(Mode::Cursors));
    const auto a = ramp(11);
    const auto b = ramp(11);
    plot.add_data(a, a->plot_arguments_dict());
    plot.add_data(b, b->plot_arguments_dict());
    PropertiesItem& table = *plot.properties_item();
    const QStringList dashes(6, QStringLiteral("-"));

    plot.set_cursor(a, 0, 2);
    plot.set_cursor(a, 1, 4);  // hidden: nothing is written
    EXPECT_EQ(property_cells(table), dashes);
    EXPECT_FALSE(table.cursor_range_valid());
    plot.set_properties_visible(true);
    EXPECT_EQ(property_cells(table)[0], QStringLiteral("2.0"));
    plot.set_properties_visible(false);
    plot.set_cursor(a, 1, 8);
    // The cursors now stand at 2 and 8, which would give 6.0, but the hidden table still holds the
    // 2.0 from positions 2 and 4.
    EXPECT_EQ(property_cells(table)[0], QStringLiteral("2.0"));
    plot.set_properties_visible(true);
    // Curves are told apart as objects and not by their data: a and b hold the same points, yet
    // one cursor on each makes no range, and the old values give way to dashes.
    plot.set_cursor(b, 1, 8);  // equal data, another curve
    EXPECT_EQ(property_cells(table), dashes);
    EXPECT_FALSE(table.cursor_range_valid());

    // This plot has no curve, so it has no range to offer. The values written straight into its
    // table must be overwritten with dashes by set_properties_visible(), although the table item
    // is already visible at that moment.
    CustomPlotItem bare(CustomPlotItemOptions{.mode = Mode::Cursors});
    const std::vector<double> values{1, 2};
    bare.properties_item()->setVisible(true);
    bare.properties_item()->set_data(std::pair(QPointF(0, 0), QPointF(1, 1)), PropertiesSpan{values, values});
    bare.set_properties_visible(true);
    EXPECT_EQ(property_cells(*bare.properties_item()), dashes);
}

// On a date axis the minimum and maximum of X read as local dates, while the difference stays a
// plain number of seconds.
TEST(PropertiesItemTest, DateAxisShowsMinAndMaxAsDates)
{
    CustomPlotItem plot(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true, .x_datetime = true});
    const auto curve = waveform({0, 3600.5, 7200}, {1, 2, 3});
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.set_properties_visible(true);
    plot.set_cursor(curve, 0, 0);
    // A cursor position counts samples and not seconds: position 1 is the second sample, at x =
    // 3600.5.
    plot.set_cursor(curve, 1, 1);
    const QStringList cells = property_cells(*plot.properties_item());
    // The expected text is made in local time as well, so the test does not depend on the time
    // zone of the machine.
    const auto local = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // The half second remains in the difference, 3600.5, but is dropped from the date, which is
    // that of second 3600.
    EXPECT_EQ(cells, (QStringList{"3600.5", "1.0", local(0), "1.0", local(3600), "2.0"}));
}

// Without a cursor range the rows follow the plotted curves. The kinds of curve present decide
// which rows appear; the values come from the scalar given with a curve or are worked out over its
// whole length.
TEST(PropertiesItemTest, AdditionalParametersFollowTheCurves)
{
    const std::vector<double> x{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> ones(11, 1.0);
    // These numbers are passed to the curve helpers as the kind of curve: 3 brings up the
    // modulation row and 4 the power row.
    constexpr int envelope = 3;
    constexpr int octave = 4;
    struct Row {
        std::string name;
        std::vector<std::shared_ptr<BaseDataObject>> curves;
        QStringList shown;
        QStringList values;  // spectrum level, waveform level, modulation, power
    };
    // For a lone standard or harmonic curve the scalar is the level, so 1.23456 shows as 1.2346.
    // For an envelope it is the modulation and for an octave spectrum the power, and the level is
    // worked out from the points: "-" without points, "nan" for a single waveform sample. With two
    // curves the level rows stay visible but show dashes. Of the two envelopes the modulation
    // shows 2.0, from the waveform, which is also the curve added last.
    const std::vector<Row> rows = {
        {"standard spectrum", {spectrum(x, ones, 0, 1.23456)}, {P::spectrum_level}, {"1.2346", "-", "-", "-"}},
        {"harmonic spectrum", {spectrum(x, ones, 2, 3.0)}, {P::spectrum_level}, {"3.0", "-", "-", "-"}},  // no cursor
        {"envelope spectrum", {spectrum(x, ones, envelope, 0.123456)}, {P::spectrum_level, P::modulation},
         {"2.454", "-", "0.1235", "-"}},
        {"octave spectrum", {spectrum(x, ones, octave, 5.5)}, {P::spectrum_level, P::power}, {"2.454", "-", "-", "5.5"}},
        {"empty envelope spectrum", {spectrum({}, {}, envelope, 1.0)}, {P::spectrum_level, P::modulation},
         {"-", "-", "1.0", "-"}},
        {"envelope waveform", {waveform({0, 1, 2, 3, 4}, {1, 1, 1, 1, 1}, envelope, 0.5)},
         {P::waveform_level, P::modulation}, {"-", "1.4142", "0.5", "-"}},
        {"single-sample envelope waveform", {waveform({0}, {1}, envelope, 0.5)}, {P::waveform_level, P::modulation},
         {"-", "nan", "0.5", "-"}},
        {"standard waveform", {waveform({0, 1}, {1, 1}, 0, 4.0)}, {P::waveform_level}, {"-", "4.0", "-", "-"}},
        {"two spectra", {spectrum(x, ones, 0, 1.0), spectrum(x, ones, 0, 2.0)}, {P::spectrum_level},
         {"-", "-", "-", "-"}},
        {"spectrum and waveform", {spectrum(x, ones, 0, 1.0), waveform({0, 1}, {1, 1}, 0, 2.0)},
         {P::spectrum_level, P::waveform_level}, {"-", "-", "-", "-"}},
        {"two envelopes", {spectrum(x, ones, envelope, 1.0), waveform({0, 1}, {1, 1}, envelope, 2.0)},
         {P::spectrum_level, P::waveform_level, P::modulation}, {"-", "-", "2.0", "-"}},
        {"missing scalar", {spectrum(x, ones, 0, std::nullopt)}, {P::spectrum_level}, {"-", "-", "-", "-"}},
    };
    for (const Row& row : rows) {
        // Each case gets a new plot, so no row or value can be left over from the case before. The
        // table is not made visible here, so the static values must reach it while it is hidden.
        CustomPlotItem plot(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true});
        for (const auto& curve : row.curves)
            plot.add_data(curve, curve->plot_arguments_dict());
        const PropertiesItem& table = *plot.properties_item();
        QStringList shown;
        QStringList values;
        // The keys set the order of both lists, and the lists are compared in order, so the
        // expected rows must follow it too. The text of a hidden row is read as well and has to be
        // "-".
        for (const QString& key : P::additional_parameters_keys()) {
            if (table.additional_parameter_label(key)->isVisibleTo(&table))
                shown << key;
            values << cell(table.additional_parameter_value_label(key));
        }
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_EQ(values, row.values) << row.name;
    }

    // Removing one of two spectra gives the other's level; the last curve gone clears all.
    CustomPlotItem plot(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true});
    const auto first = spectrum(x, ones, 0, 1.0);
    const auto second = spectrum(x, ones, 0, 2.0);
    plot.add_data(first, first->plot_arguments_dict());
    plot.add_data(second, second->plot_arguments_dict());
    plot.remove_data(first);
    // With both spectra present there was no single level to show; removing the first leaves the
    // second alone, and its 2.0 takes the row.
    EXPECT_EQ(plot.properties_item()->additional_parameter_static_value(P::spectrum_level), 2.0);
    plot.remove_data(second);
    EXPECT_EQ(plot.properties_item()->additional_parameter_static_value(P::spectrum_level), std::nullopt);
    EXPECT_FALSE(plot.properties_item()->additional_parameter_label(P::spectrum_level)->isVisibleTo(plot.properties_item()));
}

TEST(PropertiesItemTest, UpdateSizeFitsTheCells)
{
    PropertiesItem table;
    table.updateSize();
    QGraphicsGridLayout* grid = table.grid();
    // Row 0: "X" and "Y", each with 3 pixels.
    const double header = grid->itemAt(0, 1)->geometry().width() + grid->itemAt(0, 2)->geometry().width() + 6;
    EXPECT_EQ(table.geometry().topLeft(), QPointF(0, 0));
    // Text widths depend on the font, so the test sets lower bounds instead of exact sizes. The
    // height must hold at least the heading and the three property rows, taken as equally high.
    EXPECT_GE(table.geometry().width(), header);
    EXPECT_GE(table.geometry().height(), 4 * grid->itemAt(0, 1)->geometry().height());
}

// The sign of each offset coordinate picks the edge. A positive one counts from the left or top;
// zero or a negative one counts from the right or bottom. So (-10, 10) puts the right edge 10
// pixels inside the plot and the top edge at 10, and (0, 0) sits in the bottom right corner.
TEST(PropertiesItemTest, OffsetPlacementKeepsToItsEdges)
{
    ShownPlotItem shown(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true});
    CustomPlotItem& plot = *shown.plot;
    PropertiesItem& table = *plot.properties_item();
    plot.set_properties_visible(true);
    const auto corner = [&] { return table.mapRectToParent(table.boundingRect()); };
    const QPointF placed = table.offset().value_or(QPointF());
    EXPECT_EQ(corner().topLeft(), placed);
    shown.view->resize(800, 600);
    // Pending layout work has to run before the geometry is read, otherwise the table could still
    // stand where the old size put it.
    QCoreApplication::processEvents();
    EXPECT_EQ(corner().topLeft(), placed);

    table.setOffset(QPointF(-10, 10));
    EXPECT_DOUBLE_EQ(corner().right(), plot.size().width() - 10);
    EXPECT_DOUBLE_EQ(corner().top(), 10);
    table.setOffset(QPointF(0, 0));
    shown.view->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(corner().right(), plot.size().width());
    EXPECT_DOUBLE_EQ(corner().bottom(), plot.size().height());
    table.setOffset(QPointF(0, 25));
    EXPECT_DOUBLE_EQ(corner().right(), plot.size().width());
    EXPECT_DOUBLE_EQ(corner().top(), 25);
    EXPECT_EQ(table.offset(), QPointF(0, 25));

    PropertiesItem orphan;
    // Without a parent there is nothing to place the table against, so the call throws. The offset
    // is stored before that and can still be read afterwards.
    EXPECT_THROW(orphan.setOffset(QPointF(5, 5)), plotkit::Error);
    EXPECT_EQ(orphan.offset(), QPointF(5, 5));
}

// Fault: the table lay over the y axis labels and under the left cursor's label.
TEST(PropertiesItemTest, TheTableStandsRightOfTheAxisAndBelowTheCursorLabels)
{
    ShownPlotItem shown(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true}, {600, 400});
    CustomPlotItem& plot = *shown.plot;
    PropertiesItem& table = *plot.properties_item();
    // The large y values make wide tick labels and so a wide left axis. The check that it exceeds
    // 50 pixels makes sure the case really arises.
    const auto curve = waveform({0, 5, 10}, {0, 123456.789, 246913.578});
    plot.add_data(curve, curve->plot_arguments_dict());
    plot.set_properties_visible(true);
    // A cursor close to the left end puts its label above the table's columns, where the two could
    // overlap.
    plot.set_cursor(curve, 0, 0.1);
    QCoreApplication::processEvents();
    const QRectF placed = table.sceneBoundingRect();
    const QRectF axis = plot.getAxis(QStringLiteral("left"))->sceneBoundingRect();
    EXPECT_GT(axis.width(), 50);
    EXPECT_GE(placed.left(), axis.right()) << placed.left() << " " << axis.right();
    EXPECT_GE(placed.left(), plot.getViewBox()->sceneBoundingRect().left());

    // The labels at the top of the lines keep clear of it.
    const QGraphicsItem* label = plot.cursors()[0]->line_data_item()->label();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    // Scene y grows downwards, so a label bottom smaller than the table's top means that the label
    // ends above the table.
    EXPECT_LT(label->sceneBoundingRect().bottom(), placed.top());
    EXPECT_GT(label->sceneBoundingRect().right(), placed.left());  // above it, not beside it

    // A wider axis moves it along; once it was put elsewhere, it stays there.
    const double before = axis.right();
    plot.setRange(plotkit::ViewRange{{0, 10}, {0, 5e9}});
    QCoreApplication::processEvents();
    // The check stops the test if the axis did not grow, since the comparison after it would then
    // prove nothing about the table moving along.
    ASSERT_GT(plot.getAxis(QStringLiteral("left"))->sceneBoundingRect().right(), before);
    EXPECT_GE(table.sceneBoundingRect().left(), plot.getAxis(QStringLiteral("left"))->sceneBoundingRect().right());
    // An offset set by hand ends the following of the axis: the table stays at (5, 10) when the
    // labels widen once more, even though that place lies over the axis.
    table.setOffset(QPointF(5, 10));
    plot.setRange(plotkit::ViewRange{{0, 10}, {0, 5e12}});
    QCoreApplication::processEvents();
    EXPECT_EQ(table.mapRectToParent(table.boundingRect()).topLeft(), QPointF(5, 10));
}

// A drag step of the table by `delta` pixels with `button`.
bool drag_by(PropertiesItem& table, QPointF delta, Qt::MouseButton button = Qt::LeftButton)
{
    // Both earlier positions given to the event are the start point, so delta is the whole
    // movement of this step. The handler is called directly, past the scene, and the accepted flag
    // tells whether the table took the drag.
    const QPointF start = table.mapToScene(QPointF(1, 1));
    plotkit::MouseDragEvent event(button, button, {}, start + delta, start, start, false, false);
    event.setCurrentItem(&table);
    table.mouseDragEvent(&event);
    return event.isAccepted();
}

// Dragging works with the left button and turns the place into a share of the plot's size,
// measured at the nearer edges. After that the table moves in proportion when the plot is resized,
// instead of keeping a distance in pixels.
TEST(PropertiesItemTest, DraggingAnchorsByTheNearerEdges)
{
    ShownPlotItem shown(CustomPlotItemOptions{.mode = Mode::Cursors, .cursors_enabled = true}, {600, 400});
    CustomPlotItem& plot = *shown.plot;
    PropertiesItem& table = *plot.properties_item();
    plot.set_properties_visible(true);
    const auto rect = [&] { return table.mapRectToParent(table.boundingRect()); };

    const QPointF placed = table.offset().value_or(QPointF());
    EXPECT_FALSE(drag_by(table, {40, 0}, Qt::RightButton));
    EXPECT_FALSE(drag_by(table, {40, 0}, Qt::MiddleButton));
    EXPECT_EQ(rect().topLeft(), placed);

    EXPECT_TRUE(drag_by(table, {-20, 5}));
    EXPECT_EQ(rect().topLeft(), placed + QPointF(-20, 5));
    const double width = plot.size().width();
    const double height = plot.size().height();
    shown.view->resize(int(shown.view->width() + width), shown.view->height());
    QCoreApplication::processEvents();
    // The left edge keeps its share of the width: an edge at 40 in a plot 600 wide would stand at
    // 80 when the plot is 1200 wide.
    EXPECT_NEAR(rect().left(), (placed.x() - 20) / width * plot.size().width(), 1e-9);
    // offset() still returns the value from before the drag, so after dragging it no longer tells
    // where the table stands.
    EXPECT_EQ(table.offset(), placed);

    // Centred: equal distances attach the right and the bottom edges.
    const QSizeF size = plot.size();
    const QRectF now = rect();
    // Half of the free space on each side makes the distances to opposite edges equal, the tie
    // that has to go to the right and bottom.
    const QPointF centred((size.width() - now.width()) / 2, (size.height() - now.height()) / 2);
    EXPECT_TRUE(drag_by(table, centred - now.topLeft()));
    const std::optional<plotkit::GraphicsWidgetAnchor::Anchor> anchor = table.currentAnchor();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->itemPos, QPointF(1, 1));
    // The anchor holds the table's right edge as a share of the plot width. A table 200 wide,
    // centred in 600, has its right edge at 400 and so the share 0.667.
    EXPECT_NEAR(anchor->parentPos.x(), (centred.x() + now.width()) / size.width(), 1e-9);
    EXPECT_EQ(anchor->offset, QPointF(0, 0));
    static_cast<void>(height);

    // Setting an offset after a drag replaces the proportional anchor with a place in pixels
    // again.
    table.setOffset(QPointF(50, 10));
    EXPECT_EQ(rect().topLeft(), QPointF(50, 10));
}

}  // namespace
}  // namespace tervalis::testing
