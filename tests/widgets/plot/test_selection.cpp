// The selection highlight: label texts, the wrapping of descriptions, and the highlight line
// across plot items that may go away.

#include "plotitem_fixture.h"
#include "plotkit/infinite_line.h"
#include "widgets/plot/selection.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace tervalis::testing {
namespace {

// Lines hold at most 30 characters and break at spaces or after a hyphen; a longer word is cut.
TEST(SelectionTextTest, WrapsLikeAParagraph)
{
    // Each line break character becomes one space, so "\r\n" leaves two, and a tab fills up to the
    // next eighth column. Leading spaces stay, spaces at a break go, and a text of spaces alone
    // becomes empty. 24 letters, a space and "well-" make exactly 30, so the hyphen ends the line.
    // The Cyrillic row shows that characters are counted and not bytes: its first line has 26, and
    // the next word would exceed 30.
    const std::vector<std::pair<QString, QString>> rows = {
        {"", ""},
        {"short", "short"},
        {QString(31, 'a'), QString(30, 'a') + "\na"},
        {QString(65, 'x'), QString(30, 'x') + "\n" + QString(30, 'x') + "\nxxxxx"},
        {"  lead text", "  lead text"},
        {"a\nb\r\nc", "a b  c"},
        {"     ", ""},
        {"a\tb", "a       b"},
        {QString(24, 'a') + " well-known", QString(24, 'a') + " well-\nknown"},
        {"one two three four five six seven eight nine ten", "one two three four five six\nseven eight nine ten"},
        {"ab   cd" + QString(30, ' ') + "ef", "ab   cd\nef"},
        {QStringLiteral("Лопатки ротора вентилятора изношены, требуется замена"),
         QStringLiteral("Лопатки ротора вентилятора\nизношены, требуется замена")},
    };
    for (const auto& [text, wrapped] : rows)
        EXPECT_EQ(selection_text::wrap(text), wrapped) << text.toStdString();
}

// Cursors are numbered from 0 in the code and from 1 in the label. Values are rounded to two
// decimals, so 1234.567 reads 1234.57.
TEST(SelectionTextTest, Labels)
{
    EXPECT_EQ(selection_text::cursor(0, 120.5, 3.271, false), QStringLiteral("Cursor 1\nx: 120.50, y: 3.27"));
    EXPECT_EQ(selection_text::cursor(1, -0.5, 1234.567, false), QStringLiteral("Cursor 2\nx: -0.50, y: 1234.57"));
    // The time is built and shown in local time, so the result does not depend on the time zone.
    // Its 800 milliseconds are dropped, not rounded up to the next second.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9, 800));
    EXPECT_EQ(selection_text::cursor(0, double(when.toMSecsSinceEpoch()) / 1000, 0.12, true),
              QStringLiteral("Cursor 1\nx: 2024-03-05 14:07:09, y: 0.12"));
    EXPECT_EQ(selection_text::marker("M1", 50, 0.81, {}), QStringLiteral("Marker: M1\nx: 50.00, y: 0.81"));
    // A description of spaces wraps to nothing but still adds its line break, whereas an empty one
    // adds no line at all.
    EXPECT_EQ(selection_text::marker("M1", 50, 0.81, "   "), QStringLiteral("Marker: M1\nx: 50.00, y: 0.81\n"));
    // The name goes in as it stands: placeholder signs and tags inside it are neither filled in
    // nor removed.
    EXPECT_EQ(selection_text::marker("{0}<b>", 1, 2, "a\nb"), QStringLiteral("Marker: {0}<b>\nx: 1.00, y: 2.00\na b"));
    EXPECT_EQ(selection_text::marker("M", 1, 2, QString(31, 'd')),
              "Marker: M\nx: 1.00, y: 2.00\n" + QString(30, 'd') + "\nd");
}

// Two shown plot items, each with one curve, cursors, harmonics and a stored marker.
struct TwoPlots {
    // Members are destroyed in reverse order: the selection goes first, then the plots, then the
    // curves they show. The second plot is held by pointer so that a test can delete it early.
    std::shared_ptr<WaveFormDataObject> curve = ramp(11);
    std::shared_ptr<WaveFormDataObject> other = ramp(11);
    ShownPlotItem first{full_options(Mode::Selection)};
    std::unique_ptr<ShownPlotItem> second = std::make_unique<ShownPlotItem>(full_options(Mode::Selection));
    Selection selection;

    TwoPlots()
    {
        source_of(*curve).markers = {stored_marker("m", 5, "M1", "worn bearing")};
        first.add(curve);
        second->add(other);
        first.plot->set_cursor(curve, 0, 2);
        first.plot->set_cursor(curve, 1, 7);
        first.plot->set_harmonic_indicators_enabled(true);
    }
    // The highlight lines on a plot.
    static int lines_on(const CustomPlotItem& plot)
    {
        // A highlight is recognised by its z value alone, so the count holds as long as no other
        // item in the view box uses the same one.
        int count = 0;
        for (QGraphicsItem* item : plot.getViewBox()->addedItems())
            if (item->zValue() == Selection::default_z)
                ++count;
        return count;
    }
};

// One selection serves several plots and has at most one highlight line. Selecting anything takes
// the former line off its plot first, whichever plot that was.
TEST(SelectionTest, SelectsOneObjectAcrossPlots)
{
    TwoPlots plots;
    Selection& selection = plots.selection;
    CustomPlotItem* first = plots.first.plot;
    CustomPlotItem* second = plots.second->plot;

    selection.select_cursor(first, first->cursors()[1], 1);
    ASSERT_NE(selection.infinite_line(), nullptr);
    EXPECT_EQ(selection.infinite_line()->value(), 7);
    EXPECT_EQ(selection.infinite_line()->label()->text(), QStringLiteral("Cursor 2\nx: 7.00, y: 70.00"));
    EXPECT_EQ(selection.infinite_line()->pen(), plotkit::mkPen("purple", 3, Qt::DashLine));
    EXPECT_FALSE(selection.infinite_line()->movable());
    auto* cursor = dynamic_cast<Selection::SelectedCursor*>(selection.selected_object());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->position_index(), 7);
    EXPECT_EQ(cursor->data(), plots.curve);
    EXPECT_EQ(TwoPlots::lines_on(*first), 1);

    selection.select_cursor(first, first->cursors()[1], 1);  // again: a fresh line
    EXPECT_EQ(TwoPlots::lines_on(*first), 1);

    selection.select_indicator(first, first->harmonics_indicators(), 1);  // the line at 2 × 3
    EXPECT_EQ(selection.infinite_line()->label()->text(), QStringLiteral("Harmonic Indicator\nx: 6.00, y: 60.00"));
    EXPECT_EQ(selection.selected_object()->position_index(), 6);

    Marker* marker = first->markers().front();
    // The marker belongs to the first plot but is selected on the second. The line goes to the
    // plot that was passed in, while label and position come from the marker.
    selection.select_marker(second, marker);
    EXPECT_EQ(TwoPlots::lines_on(*first), 0);
    EXPECT_EQ(TwoPlots::lines_on(*second), 1);
    EXPECT_EQ(selection.plot_item(), second);
    EXPECT_EQ(selection.infinite_line()->label()->text(),
              QStringLiteral("Marker: M1\nx: 5.00, y: 50.00\nworn bearing"));

    // The stored marker was renamed: the label follows, the line stays.
    source_of(*plots.curve).markers = {stored_marker("m", 5, "M2")};
    selection.update_label();
    EXPECT_EQ(selection.infinite_line()->label()->text(), QStringLiteral("Marker: M2\nx: 5.00, y: 50.00"));
    EXPECT_EQ(selection.infinite_line()->value(), 5);

    selection.remove_selection();
    EXPECT_EQ(selection.plot_item(), nullptr);
    EXPECT_EQ(selection.selected_object(), nullptr);
    EXPECT_EQ(selection.infinite_line(), nullptr);
    EXPECT_EQ(TwoPlots::lines_on(*second), 0);
    selection.remove_selection();  // nothing selected: nothing happens
}

// The selection has to survive the loss of either thing it refers to: the plot that carries the
// line, or the marker that was selected.
TEST(SelectionTest, ToleratesADeletedPlotAndMarker)
{
    TwoPlots plots;
    Selection& selection = plots.selection;
    CustomPlotItem* second = plots.second->plot;
    // The cursor belongs to the first plot, so deleting the second takes away the plot and its
    // line but leaves the selected object alive.
    selection.select_cursor(second, plots.first.plot->cursors()[0], 0);
    plots.second.reset();  // the plot widget deletes the plot item
    // The selection notices the deletion without being told. The pointer in second is dangling
    // from here on and must not be dereferenced.
    EXPECT_EQ(selection.plot_item(), nullptr);
    selection.update_label();
    selection.remove_selection();
    EXPECT_EQ(selection.selected_object(), nullptr);
    EXPECT_EQ(selection.infinite_line(), nullptr);
    static_cast<void>(second);

    CustomPlotItem* first = plots.first.plot;
    selection.select_marker(first, first->markers().front());
    first->delete_marker(plots.curve, QStringLiteral("m"));
    // Deferred deletions wait for an event loop, which does not run here, so they are carried out
    // by hand. Without this the marker could still exist in the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Selection::BaseSelectedObject* selected = selection.selected_object();
    // The selected object outlives its marker but has no data or position any more. The line stays
    // on the plot with an empty label until the selection is removed.
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->data(), nullptr);
    EXPECT_EQ(selected->position_index(), std::nullopt);
    selection.update_label();
    EXPECT_EQ(selection.infinite_line()->label()->text(), QString());
    selection.remove_selection();
    EXPECT_EQ(TwoPlots::lines_on(*first), 0);
}

}  // namespace
}  // namespace tervalis::testing
