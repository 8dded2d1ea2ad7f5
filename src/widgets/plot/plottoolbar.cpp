/*
 * Builds the plot's tool bar from a feature snapshot and passes actions on to the plot.
 * Construction goes in a fixed order: create the actions, set their initial states, then connect
 * them, so that setting a state doesn't call the plot. Calls to the plot go through call_plot(),
 * which checks that the plot still exists and logs exceptions. In the other direction, slots fed
 * by the plot's signals enable or check the actions. The choice of signal matters here: triggered
 * comes from a user's click and not from setChecked(), while toggled follows every change of the
 * checked state.
 */
#include "widgets/plot/plottoolbar.h"

#include "utils/log.h"
#include "widgets/icons.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>

namespace tervalis {

// The plot comes in twice, as two views of one object: target_ is used for the calls, and
// plot_object_ is a QPointer that becomes null when the plot is destroyed. The Build tag keeps
// this constructor apart from the public template that delegates to it.
BasePlotToolbar::BasePlotToolbar(PlotToolbarTarget* target, QObject* plot_object, QWidget* parent, Build)
    : QToolBar(parent), target_(target), plot_object_(plot_object), features_(target->toolbar_features())
{
    mouse_modes_ = {MouseMode{Mode::Pan, QStringLiteral("icon:drag_pan.svg"), action_text(tr("Pan"), "P")},
                    MouseMode{Mode::Zoom, QStringLiteral("icon:search.svg"), action_text(tr("Zoom"), "Z")}};
    // The cursors feature also decides whether the Selection mode is offered. Without it the bar
    // has just Pan and Zoom, and if the plot's mode is one of the two left out, no button starts
    // checked.
    if (features_.cursors_enabled) {
        mouse_modes_.append(
            MouseMode{Mode::Cursors, QStringLiteral("icon:align_flex_end.svg"), action_text(tr("Cursors"), "C")});
        mouse_modes_.append(MouseMode{Mode::Selection, QStringLiteral("icon:arrow_selector_tool.svg"),
                                      action_text(tr("Selection"), "S")});
    }
    current_mode_ = features_.current_mode;

    reset_action_ = add("icon:home.svg", action_text(tr("Home"), "H"));
    addSeparator();

    // A QActionGroup is exclusive by default, so checking one mode unchecks the previous one.
    mode_action_group_ = new QActionGroup(this);
    for (const MouseMode& record : mouse_modes_) {
        QAction* action = addAction(tab_icon(record.button_icon), record.button_text);
        mode_action_group_->addAction(action);
        action->setCheckable(true);
        action->setChecked(record.mode == current_mode_);
        // The modes built above set no description, so their tool tips come from Qt's default,
        // which is derived from the action text.
        if (record.button_description)
            action->setToolTip(*record.button_description);
        mode_actions_[record.mode] = action;
        // The lambda outlives the loop, so it captures the mode by value. The inner lambda may
        // capture by reference because call_plot() runs it at once.
        const Mode mode = record.mode;
        connect(action, &QAction::triggered, this, [this, mode] { call_plot([&] { target_->set_mode(mode); }); });
    }

    // Cursor Correction needs both flags: it is not created when cursors are off, even if the
    // correction flag is set.
    if (features_.cursors_enabled) {
        addSeparator();
        if (features_.cursor_correction_enabled)
            cursor_position_correction_action_ = add("icon:query_stats.svg", action_text(tr("Cursor Correction")));
        disable_first_cursor_action_ = add("icon:looks_one.svg", action_text(tr("Disable First Cursor")));
        disable_second_cursor_action_ = add("icon:looks_two.svg", action_text(tr("Disable Second Cursor")));
        // Both stay disabled until cursor_state_changed() reports the matching cursor as active.
        disable_first_cursor_action_->setEnabled(false);
        disable_second_cursor_action_->setEnabled(false);
    }

    if (features_.subharmonic_indicators_enabled || features_.harmonic_indicators_enabled ||
        features_.side_indicators_enabled)
        addSeparator();
    // Returns null for an indicator the plot doesn't offer; the connecting code below tests for
    // that before using the action.
    const auto indicator = [this](bool enabled, const char* icon, const QString& text) -> QAction* {
        if (!enabled)
            return nullptr;
        QAction* action = add(icon, text);
        action->setCheckable(true);
        return action;
    };
    subharmonic_indicators_action_ = indicator(features_.subharmonic_indicators_enabled,
                                               "icon:align_justify_flex_end.svg",
                                               action_text(tr("Subharmonic Indicators"), "Q"));
    harmonic_indicators_action_ = indicator(features_.harmonic_indicators_enabled, "icon:align_justify_flex_start.svg",
                                            action_text(tr("Harmonic Indicators"), "W"));
    side_indicators_action_ = indicator(features_.side_indicators_enabled, "icon:align_justify_center.svg",
                                        action_text(tr("Side Indicators"), "E"));

    if (features_.markers_enabled) {
        addSeparator();
        create_marker_action_ = add("icon:flag.svg", action_text(tr("Create Marker"), "M"));
        edit_marker_action_ = add("icon:edit.svg", action_text(tr("Edit Marker")));
        delete_marker_action_ = add("icon:delete.svg", action_text(tr("Delete Marker"), "D"));
        show_markers_action_ = add("icon:visibility.svg", action_text(tr("Show Markers")));
        markers_dialog_action_ = add("icon:strategy.svg", action_text(tr("Marker Dialog")));
        // These three wait for the plot: marker_can_be_created() enables Create, and
        // marker_selected() enables Edit and Delete.
        create_marker_action_->setEnabled(false);
        edit_marker_action_->setEnabled(false);
        delete_marker_action_->setEnabled(false);
        show_markers_action_->setCheckable(true);
        // Checking the action emits toggled, so this has to come before the connection below;
        // otherwise building the bar would call toggle_markers_visibility().
        show_markers_action_->setChecked(true);
    }

    addSeparator();
    legend_action_ = add("icon:legend_toggle.svg", action_text(tr("Show Legend")));
    properties_action_ = add("icon:list.svg", action_text(tr("Show Properties")));
    legend_action_->setCheckable(true);
    properties_action_->setCheckable(true);
    legend_action_->setChecked(false);
    properties_action_->setChecked(false);

    addSeparator();
    extract_action_ = add("icon:save.svg", action_text(tr("Export")));

    if (features_.multiple_enabled) {
        addSeparator();
        change_plot_mode_action_ = add("icon:stacked_line_chart.svg", action_text(tr("Plot View")));
        change_plot_mode_action_->setCheckable(true);
        // Set before the connect that follows, so a plot that already shows the multiple view
        // isn't asked to switch to it again.
        change_plot_mode_action_->setChecked(features_.plot_view == PlotView::MULTIPLE);
        connect(change_plot_mode_action_, &QAction::toggled, this, &BasePlotToolbar::plot_view_changed);
    }

    // From here on the initial states are settled and the actions are connected. An action tied to
    // an optional feature is connected only under the condition that created it, since its pointer
    // is null otherwise.
    connect_plain(reset_action_, &PlotToolbarTarget::auto_scale);
    if (cursor_position_correction_action_)
        connect_plain(cursor_position_correction_action_, &PlotToolbarTarget::correct_cursor_position);
    if (features_.cursors_enabled) {
        // These operations take a cursor index, which connect_plain() can't pass, hence the
        // separate lambdas. Index 0 is the first cursor, as in cursor_state_changed().
        connect(disable_first_cursor_action_, &QAction::triggered, this,
                [this] { call_plot([&] { target_->disable_cursor(0); }); });
        connect(disable_second_cursor_action_, &QAction::triggered, this,
                [this] { call_plot([&] { target_->disable_cursor(1); }); });
    }
    if (subharmonic_indicators_action_)
        connect_toggled(subharmonic_indicators_action_, &PlotToolbarTarget::set_subharmonic_indicators_enabled);
    if (harmonic_indicators_action_)
        connect_toggled(harmonic_indicators_action_, &PlotToolbarTarget::set_harmonic_indicators_enabled);
    if (side_indicators_action_)
        connect_toggled(side_indicators_action_, &PlotToolbarTarget::set_side_indicators_enabled);
    connect_plain(extract_action_, &PlotToolbarTarget::export_plot);
    if (features_.markers_enabled) {
        connect_plain(create_marker_action_, &PlotToolbarTarget::create_marker_on_selected_line);
        connect_plain(edit_marker_action_, &PlotToolbarTarget::edit_selected_marker);
        connect_plain(delete_marker_action_, &PlotToolbarTarget::delete_selected_marker);
        connect_toggled(show_markers_action_, &PlotToolbarTarget::toggle_markers_visibility);
        connect_plain(markers_dialog_action_, &PlotToolbarTarget::open_markers_dialog);
    }
    connect_toggled(legend_action_, &PlotToolbarTarget::toggle_legend);
    connect_toggled(properties_action_, &PlotToolbarTarget::toggle_properties);
}

// For "Zoom" and "Z" the result is "Zoom", a line break and "Key: Z". The key is only shown as
// text; no shortcut is registered here.
QString BasePlotToolbar::action_text(const QString& name, const char* key) const
{
    if (!key)
        return name;
    return name + QLatin1Char('\n') + tr("Key: ") + QLatin1String(key);
}

QAction* BasePlotToolbar::add(const char* icon, const QString& text)
{
    return addAction(tab_icon(QString::fromLatin1(icon)), text);
}

// The template is defined in this source file, which works as long as its callers are here too.
template <class Call>
void BasePlotToolbar::call_plot(Call&& call)
{
    // After the plot's destruction target_ would dangle, so the QPointer is tested before each
    // call and the action then does nothing.
    if (!plot_object_)
        return;
    try {
        call();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "BasePlotToolbar"));
    }
}

// Uses triggered, so the operation runs on a click. The member pointer is called through target_
// and reaches the plot's own override.
void BasePlotToolbar::connect_plain(QAction* action, void (PlotToolbarTarget::*operation)())
{
    connect(action, &QAction::triggered, this, [this, operation] { call_plot([&] { (target_->*operation)(); }); });
}

// Uses toggled, so the plot is also called when code changes the check, as
// change_marker_visibility() does.
void BasePlotToolbar::connect_toggled(QAction* action, void (PlotToolbarTarget::*operation)(bool))
{
    connect(action, &QAction::toggled, this,
            [this, operation](bool checked) { call_plot([&] { (target_->*operation)(checked); }); });
}

// Looks the mode up with find(), because operator[] would insert a null entry for a mode that has
// no button.
QAction* BasePlotToolbar::mode_action(Mode mode) const
{
    const auto found = mode_actions_.find(mode);
    return found == mode_actions_.end() ? nullptr : found->second;
}

// The plot's signal is connected even when cursors are off. Both action pointers are null in that
// case, and the call has no effect.
void BasePlotToolbar::cursor_state_changed(int cursor_index, bool state)
{
    QAction* action = cursor_index == 0 ? disable_first_cursor_action_
                      : cursor_index == 1 ? disable_second_cursor_action_
                                          : nullptr;
    if (action)
        action->setEnabled(state);
}

void BasePlotToolbar::marker_can_be_created(bool enable)
{
    if (create_marker_action_)
        create_marker_action_->setEnabled(enable);
}

// The null tests cover a bar built without markers, where these slots can still be called.
void BasePlotToolbar::marker_selected(bool selected)
{
    if (delete_marker_action_)
        delete_marker_action_->setEnabled(selected);
    if (edit_marker_action_)
        edit_marker_action_->setEnabled(selected);
}

void BasePlotToolbar::change_marker_visibility(bool enabled)
{
    // A real change emits toggled and so calls the plot's toggle_markers_visibility(). When the
    // state already matches, nothing is sent, which keeps the plot and the bar from answering each
    // other endlessly.
    if (show_markers_action_ && show_markers_action_->isChecked() != enabled)
        show_markers_action_->setChecked(enabled);
}

// setChecked() emits toggled but not triggered, and the mode buttons are connected to triggered,
// so set_mode() isn't called back. The group unchecks the old button.
void BasePlotToolbar::plot_mode_changed(Mode mode)
{
    if (QAction* action = mode_action(mode))
        action->setChecked(true);
}

void BasePlotToolbar::plot_view_changed(bool view)
{
    call_plot([&] { target_->set_plot_view(view ? PlotView::MULTIPLE : PlotView::SINGLE); });
}

}  // namespace tervalis
