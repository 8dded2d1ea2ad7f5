// The plot tool bar over a stand-in plot that records what it is asked.

#include "support/testing.h"
#include "widgets/plot/plottoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QStringList>

#include <memory>

namespace tervalis::testing {
namespace {

// Checks which actions the plot tool bar builds, which plot calls they make and how the plot's
// signals change them. The fake plot hands its features to the bar, writes each command it
// receives as a line of text into a log, and declares the signals that the tests emit in the
// plot's place. A test thus drives the bar from either side, by triggering an action or emitting a
// signal, and then reads action states and the log. Features have to be set before the bar is
// constructed, since its set of actions follows from them.
class FakePlot : public QObject, public PlotToolbarTarget {
    Q_OBJECT

public:
    PlotToolbarFeatures features;
    // Shared, so that what reached the plot can be read after it is gone.
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    // A short name for the list that log owns. It has to be declared after log, because members
    // are initialised in declaration order and this reference binds to what log points at.
    QStringList& calls = *log;

    PlotToolbarFeatures toolbar_features() const override { return features; }
    void auto_scale() override { calls << QStringLiteral("auto_scale"); }
    // The mode is logged as its enum number, so the expected strings depend on the enumerators'
    // values: Pan gives "set_mode 1" and Cursors "set_mode 3".
    void set_mode(Mode mode) override { calls << QStringLiteral("set_mode %1").arg(int(mode)); }
    void correct_cursor_position() override { calls << QStringLiteral("correct_cursor_position"); }
    void disable_cursor(int index) override { calls << QStringLiteral("disable_cursor %1").arg(index); }
    void set_subharmonic_indicators_enabled(bool on) override { record("subharmonic", on); }
    void set_harmonic_indicators_enabled(bool on) override { record("harmonic", on); }
    void set_side_indicators_enabled(bool on) override { record("side", on); }
    void create_marker_on_selected_line() override { calls << QStringLiteral("create_marker"); }
    void edit_selected_marker() override { calls << QStringLiteral("edit_marker"); }
    void delete_selected_marker() override { calls << QStringLiteral("delete_marker"); }
    void toggle_markers_visibility(bool on) override { record("markers", on); }
    void open_markers_dialog() override { calls << QStringLiteral("markers_dialog"); }
    void toggle_legend(bool on) override { record("legend", on); }
    void toggle_properties(bool on) override { record("properties", on); }
    void export_plot() override { calls << QStringLiteral("export"); }
    void set_plot_view(PlotView view) override { calls << QStringLiteral("set_plot_view %1").arg(int(view)); }

signals:
    void marker_creation_possible_signal(bool possible);
    void marker_selected_signal(bool selected);
    void change_marker_visibility_signal(bool visible);
    // The parameter type is spelt with its namespace because moc records signatures as written,
    // and a connection made by name has to match that text.
    void mode_changed_internally_signal(tervalis::Mode mode);
    void cursor_state_changed_signal(int cursor_index, bool state);

private:
    // Adds the new state to the name, so that record("side", false) logs "side off" and a test can
    // tell switching on from switching off.
    void record(const char* what, bool on)
    {
        calls << QString::fromLatin1(what) + (on ? QStringLiteral(" on") : QStringLiteral(" off"));
    }
};

// The bar's items as names: the first line of each action's text, "|" for a separator.
QStringList sequence(const QToolBar& bar)
{
    QStringList names;
    // Cutting at the line break turns "Home\nKey: H" into "Home", which keeps the key hints out of
    // the expected sequences. Separators get a mark of their own so that the grouping is compared
    // as well as the order.
    for (QAction* action : bar.actions())
        names << (action->isSeparator() ? QStringLiteral("|") : action->text().section(QLatin1Char('\n'), 0, 0));
    return names;
}

// Every switch of the bar on.
const PlotToolbarFeatures every_feature{.cursor_correction_enabled = true,
                                        .subharmonic_indicators_enabled = true,
                                        .harmonic_indicators_enabled = true,
                                        .side_indicators_enabled = true,
                                        .markers_enabled = true,
                                        .multiple_enabled = true};

// A plot with its bar, ready for one test. Members are destroyed in reverse order, so parent goes
// before plot, and a bar owned by parent is deleted while the plot it points to still exists.
struct Built {
    FakePlot plot;
    QWidget parent;
    BasePlotToolbar* bar = nullptr;

    explicit Built(const PlotToolbarFeatures& features)
    {
        // Must come before the bar is made; features assigned afterwards would not change the
        // actions already built.
        plot.features = features;
        bar = new BasePlotToolbar(&plot, &parent);
    }
};

TEST(PlotToolbar, ActionsAndSeparatorsPerFeatures)
{
    // Each piece after base starts with its own comma, so pieces can be joined in any combination
    // and split again at the commas. This works as long as no action text contains a comma.
    const QString base = QStringLiteral("Home,|,Pan,Zoom");
    const QString cursors = QStringLiteral(",Cursors,Selection,|");
    const QString tail = QStringLiteral(",|,Show Legend,Show Properties,|,Export");
    const QString markers = QStringLiteral(",|,Create Marker,Edit Marker,Delete Marker,Show Markers,Marker Dialog");
    // Cursors are on by default, which is why the empty feature set still lists them and other
    // cases switch them off explicitly. Cursor correction without cursors adds nothing. The
    // indicators share one separator however many of them are on, and a group that is absent
    // leaves no separator behind.
    const std::vector<std::pair<PlotToolbarFeatures, QString>> cases = {
        {{}, base + cursors + QStringLiteral(",Disable First Cursor,Disable Second Cursor") + tail},
        {{.cursors_enabled = false}, base + tail},
        {{.cursors_enabled = false, .cursor_correction_enabled = true}, base + tail},
        {{.cursor_correction_enabled = true},
         base + cursors + QStringLiteral(",Cursor Correction,Disable First Cursor,Disable Second Cursor") + tail},
        {{.cursors_enabled = false, .harmonic_indicators_enabled = true},
         base + QStringLiteral(",|,Harmonic Indicators") + tail},
        {{.cursors_enabled = false,
          .subharmonic_indicators_enabled = true,
          .harmonic_indicators_enabled = true,
          .side_indicators_enabled = true},
         base + QStringLiteral(",|,Subharmonic Indicators,Harmonic Indicators,Side Indicators") + tail},
        {{.cursors_enabled = false, .markers_enabled = true}, base + markers + tail},
        {{.cursors_enabled = false, .multiple_enabled = true}, base + tail + QStringLiteral(",|,Plot View")},
        {{.cursor_correction_enabled = true,
          .side_indicators_enabled = true,
          .markers_enabled = true,
          .multiple_enabled = true},
         base + cursors + QStringLiteral(",Cursor Correction,Disable First Cursor,Disable Second Cursor") +
             QStringLiteral(",|,Side Indicators") + markers + tail + QStringLiteral(",|,Plot View")},
    };
    for (const auto& [features, expected] : cases) {
        Built built(features);
        EXPECT_EQ(sequence(*built.bar), expected.split(QLatin1Char(','))) << expected.toStdString();
        // Pan and Zoom exist in every case; Cursors and Selection join them only when cursors are
        // enabled.
        EXPECT_EQ(built.bar->mode_actions().size(), features.cursors_enabled ? 4U : 2U);
        // The accessor for an action that was not built returns null, so callers have to check it
        // whenever the feature may be off.
        EXPECT_EQ(built.bar->disable_first_cursor_action() != nullptr, features.cursors_enabled);
        EXPECT_EQ(built.bar->show_markers_action() != nullptr, features.markers_enabled);
        EXPECT_EQ(built.bar->change_plot_mode_action() != nullptr, features.multiple_enabled);
        EXPECT_EQ(built.bar->harmonic_indicators_action() != nullptr, features.harmonic_indicators_enabled);
        // Building the bar sets initial states, but none of that may reach the plot as a command.
        EXPECT_TRUE(built.plot.calls.isEmpty());
    }
}

TEST(PlotToolbar, TenActionsCarryTheirKey)
{
    Built built(every_feature);
    QStringList keyed;
    int plain = 0;
    for (QAction* action : built.bar->actions()) {
        if (action->isSeparator())
            continue;
        // A text with a key has exactly two lines, the name and the hint. Anything else that is
        // not a separator counts as plain, so the full bar of twenty actions splits into ten and
        // ten.
        const QStringList lines = action->text().split(QLatin1Char('\n'));
        if (lines.size() == 2)
            keyed << lines[0] + QLatin1Char('=') + lines[1];
        else
            ++plain;
    }
    EXPECT_EQ(keyed, (QStringList{QStringLiteral("Home=Key: H"), QStringLiteral("Pan=Key: P"),
                                  QStringLiteral("Zoom=Key: Z"), QStringLiteral("Cursors=Key: C"),
                                  QStringLiteral("Selection=Key: S"), QStringLiteral("Subharmonic Indicators=Key: Q"),
                                  QStringLiteral("Harmonic Indicators=Key: W"), QStringLiteral("Side Indicators=Key: E"),
                                  QStringLiteral("Create Marker=Key: M"), QStringLiteral("Delete Marker=Key: D")}));
    EXPECT_EQ(plain, 10);
    EXPECT_EQ(built.bar->mouse_modes()[0], (MouseMode{Mode::Pan, QStringLiteral("icon:drag_pan.svg"),
                                                      QStringLiteral("Pan\nKey: P")}));
    EXPECT_FALSE(built.bar->mouse_modes()[0].button_description);
}

TEST(PlotToolbar, InitialStatesReachNothing)
{
    // The mode and the plot view both differ from their defaults, which shows that the checked
    // states come from the features and are not fixed.
    Built built({.markers_enabled = true,
                 .multiple_enabled = true,
                 .current_mode = Mode::Zoom,
                 .plot_view = PlotView::MULTIPLE});
    BasePlotToolbar& bar = *built.bar;
    EXPECT_TRUE(bar.mode_action(Mode::Zoom)->isChecked());
    EXPECT_FALSE(bar.mode_action(Mode::Cursors)->isChecked());
    // Enabling markers adds marker actions but no mode action for Mode::Markers, so looking that
    // mode up gives null.
    EXPECT_EQ(bar.mode_action(Mode::Markers), nullptr);
    EXPECT_EQ(bar.current_mode(), Mode::Zoom);
    // The cursor and marker actions that need something to act on start disabled and wait for a
    // signal from the plot.
    EXPECT_FALSE(bar.disable_first_cursor_action()->isEnabled());
    EXPECT_FALSE(bar.disable_second_cursor_action()->isEnabled());
    EXPECT_FALSE(bar.create_marker_action()->isEnabled());
    EXPECT_FALSE(bar.edit_marker_action()->isEnabled());
    EXPECT_FALSE(bar.delete_marker_action()->isEnabled());
    EXPECT_TRUE(bar.show_markers_action()->isChecked());
    EXPECT_TRUE(bar.change_plot_mode_action()->isChecked());
    EXPECT_FALSE(bar.legend_action()->isChecked());
    EXPECT_FALSE(bar.properties_action()->isChecked());
    EXPECT_TRUE(bar.mode_action_group()->isExclusive());
    EXPECT_TRUE(built.plot.calls.isEmpty());
}

TEST(PlotToolbar, ActionsCallThePlot)
{
    Built built(every_feature);
    BasePlotToolbar& bar = *built.bar;
    // These five start disabled, and QAction::trigger() does nothing on a disabled action, so
    // without this their rows would log no call.
    bar.create_marker_action()->setEnabled(true);
    bar.edit_marker_action()->setEnabled(true);
    bar.delete_marker_action()->setEnabled(true);
    bar.disable_first_cursor_action()->setEnabled(true);
    bar.disable_second_cursor_action()->setEnabled(true);
    // The rows share one bar and run in order, so checkable actions carry their state along: the
    // side indicators go on and then off, and the plot view goes to 1 and back to 0. Markers start
    // visible, so their first trigger gives "markers off". Cursors is triggered twice because
    // choosing the mode already checked must still call the plot.
    const std::vector<std::pair<QAction*, const char*>> cases = {
        {bar.reset_action(), "auto_scale"},
        {bar.mode_action(Mode::Pan), "set_mode 1"},
        {bar.mode_action(Mode::Cursors), "set_mode 3"},
        {bar.mode_action(Mode::Cursors), "set_mode 3"},
        {bar.cursor_position_correction_action(), "correct_cursor_position"},
        {bar.disable_first_cursor_action(), "disable_cursor 0"},
        {bar.disable_second_cursor_action(), "disable_cursor 1"},
        {bar.subharmonic_indicators_action(), "subharmonic on"},
        {bar.harmonic_indicators_action(), "harmonic on"},
        {bar.side_indicators_action(), "side on"},
        {bar.side_indicators_action(), "side off"},
        {bar.create_marker_action(), "create_marker"},
        {bar.edit_marker_action(), "edit_marker"},
        {bar.delete_marker_action(), "delete_marker"},
        {bar.show_markers_action(), "markers off"},
        {bar.markers_dialog_action(), "markers_dialog"},
        {bar.legend_action(), "legend on"},
        {bar.properties_action(), "properties on"},
        {bar.extract_action(), "export"},
        {bar.change_plot_mode_action(), "set_plot_view 1"},
        {bar.change_plot_mode_action(), "set_plot_view 0"},
    };
    for (const auto& [action, call] : cases) {
        // Clearing before each trigger makes the comparison strict: one action, exactly one call.
        built.plot.calls.clear();
        action->trigger();
        EXPECT_EQ(built.plot.calls, QStringList{QString::fromLatin1(call)}) << call;
    }
}

TEST(PlotToolbar, CursorStateSlot)
{
    Built built({});
    BasePlotToolbar& bar = *built.bar;
    // Index 0 belongs to the first cursor's action and index 1 to the second's; a change to one
    // must leave the other alone.
    emit built.plot.cursor_state_changed_signal(1, true);
    EXPECT_TRUE(bar.disable_second_cursor_action()->isEnabled());
    EXPECT_FALSE(bar.disable_first_cursor_action()->isEnabled());
    emit built.plot.cursor_state_changed_signal(0, true);
    emit built.plot.cursor_state_changed_signal(0, false);
    EXPECT_FALSE(bar.disable_first_cursor_action()->isEnabled());
    // Indices outside 0 and 1 are ignored. The second action is enabled at this point, so a false
    // wrongly applied to it would show.
    emit built.plot.cursor_state_changed_signal(2, false);
    emit built.plot.cursor_state_changed_signal(-1, false);
    EXPECT_TRUE(bar.disable_second_cursor_action()->isEnabled());

    // With cursors off neither action exists, and the signal has to pass without touching a null
    // pointer.
    Built without({.cursors_enabled = false});
    emit without.plot.cursor_state_changed_signal(0, true);
    EXPECT_TRUE(without.plot.calls.isEmpty());
}

TEST(PlotToolbar, MarkerSlots)
{
    Built built({.markers_enabled = true});
    BasePlotToolbar& bar = *built.bar;
    emit built.plot.marker_creation_possible_signal(true);
    EXPECT_TRUE(bar.create_marker_action()->isEnabled());
    emit built.plot.marker_selected_signal(true);
    EXPECT_TRUE(bar.edit_marker_action()->isEnabled());
    EXPECT_TRUE(bar.delete_marker_action()->isEnabled());
    // Losing the selection disables editing and deleting only; creating a marker depends on its
    // own signal and stays possible.
    emit built.plot.marker_selected_signal(false);
    EXPECT_FALSE(bar.edit_marker_action()->isEnabled());
    EXPECT_FALSE(bar.delete_marker_action()->isEnabled());
    EXPECT_TRUE(bar.create_marker_action()->isEnabled());
    emit built.plot.marker_creation_possible_signal(false);
    EXPECT_FALSE(bar.create_marker_action()->isEnabled());
}

TEST(PlotToolbar, VisibilitySlotChecksOnlyOnADifference)
{
    Built built({.markers_enabled = true});
    BasePlotToolbar& bar = *built.bar;
    // Markers are already shown, so the signal changes nothing and no call goes back to the plot.
    emit built.plot.change_marker_visibility_signal(true);
    EXPECT_TRUE(built.plot.calls.isEmpty());
    bar.show_markers_action()->trigger();
    EXPECT_EQ(built.plot.calls, QStringList{QStringLiteral("markers off")});
    // Now the action is unchecked and the signal says visible, so it gets checked and the plot is
    // called as if the user had done it. The log is not cleared in between, hence the two entries
    // in order.
    emit built.plot.change_marker_visibility_signal(true);
    EXPECT_TRUE(bar.show_markers_action()->isChecked());
    EXPECT_EQ(built.plot.calls, (QStringList{QStringLiteral("markers off"), QStringLiteral("markers on")}));
}

TEST(PlotToolbar, ModeSlotChecksWithoutAskingThePlot)
{
    Built built({.markers_enabled = true});
    // The plot has already changed its mode here, so the bar only follows; a set_mode call in
    // reply would ask for what was just done.
    emit built.plot.mode_changed_internally_signal(Mode::Selection);
    EXPECT_TRUE(built.bar->mode_action(Mode::Selection)->isChecked());
    EXPECT_FALSE(built.bar->mode_action(Mode::Cursors)->isChecked());
    EXPECT_TRUE(built.plot.calls.isEmpty());

    Built no_cursors({.cursors_enabled = false, .markers_enabled = true, .current_mode = Mode::Pan});
    // Selection has no action without cursors. The signal must leave Pan checked rather than clear
    // the group, and the next signal for a mode that exists still works.
    emit no_cursors.plot.mode_changed_internally_signal(Mode::Selection);
    EXPECT_TRUE(no_cursors.bar->mode_action(Mode::Pan)->isChecked());
    emit no_cursors.plot.mode_changed_internally_signal(Mode::Zoom);
    EXPECT_TRUE(no_cursors.bar->mode_action(Mode::Zoom)->isChecked());
}

TEST(PlotToolbar, WithoutMarkersTheMarkerSignalsReachNothing)
{
    Built built({});
    // Selection does have an action here, since cursors are on, yet Cursors stays checked: the bar
    // follows mode signals only when markers are enabled.
    emit built.plot.mode_changed_internally_signal(Mode::Selection);
    emit built.plot.change_marker_visibility_signal(false);
    emit built.plot.marker_selected_signal(true);
    emit built.plot.marker_creation_possible_signal(true);
    EXPECT_TRUE(built.bar->mode_action(Mode::Cursors)->isChecked());
    EXPECT_EQ(built.bar->create_marker_action(), nullptr);
    EXPECT_TRUE(built.plot.calls.isEmpty());
}

TEST(PlotToolbar, ActionsAfterThePlotIsGoneCallNothing)
{
    auto plot = std::make_unique<FakePlot>();
    plot->features = every_feature;
    // A second owner of the list, taken while the plot is alive, keeps it readable after the plot
    // is destroyed. The plot's own reference to it must not be used from then on.
    const std::shared_ptr<QStringList> calls = plot->log;
    QWidget parent;
    auto* bar = new BasePlotToolbar(plot.get(), &parent);
    // Triggered once with the plot alive to prove that calls are logged; otherwise an empty log at
    // the end would mean nothing.
    bar->legend_action()->trigger();
    ASSERT_EQ(*calls, QStringList{QStringLiteral("legend on")});
    calls->clear();
    // The plot goes first while parent keeps the bar alive, the reverse of the order in Built.
    // Every action must then cope with a plot that no longer exists.
    plot.reset();
    for (QAction* action : bar->actions())
        action->trigger();
    // On failure the joined log names the calls that still got through.
    EXPECT_TRUE(calls->isEmpty()) << calls->join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace tervalis::testing

#include "test_plottoolbar.moc"
