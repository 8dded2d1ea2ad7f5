#pragma once

// The tool bar over a plot widget: Home, the mouse modes as a group of checkable buttons, and one
// action for each operation the plot offers (cursors, indicators, markers, legend, properties,
// export, plot view). Which actions exist is decided once, from the plot's features when the bar
// is built. Actions call the plot; the plot's state signals set the actions' enabled and checked
// states back. Initial states are set before any connection, so building reaches the plot with
// nothing.
//
// The plot is any QObject that implements PlotToolbarTarget and has these signals:
//   marker_creation_possible_signal(bool), marker_selected_signal(bool),
//   change_marker_visibility_signal(bool), mode_changed_internally_signal(tervalis::Mode),
//   cursor_state_changed_signal(int, bool).

#include "widgets/plot/modes.h"

#include <QPointer>
#include <QString>
#include <QToolBar>

#include <concepts>
#include <map>
#include <optional>

class QAction;
class QActionGroup;

namespace tervalis {

// What the tool bar reads of its plot, once, when it is built.
struct PlotToolbarFeatures {
    bool cursors_enabled = true;
    bool cursor_correction_enabled = false;
    bool subharmonic_indicators_enabled = false;
    bool harmonic_indicators_enabled = false;
    bool side_indicators_enabled = false;
    bool markers_enabled = false;
    bool multiple_enabled = false;
    Mode current_mode = Mode::Cursors;
    PlotView plot_view = PlotView::SINGLE;
};

// The plot operations the tool bar's actions call.
class PlotToolbarTarget {
public:
    virtual ~PlotToolbarTarget() = default;

    virtual PlotToolbarFeatures toolbar_features() const = 0;
    virtual void auto_scale() = 0;
    virtual void set_mode(Mode mode) = 0;
    virtual void correct_cursor_position() = 0;
    virtual void disable_cursor(int cursor_index) = 0;
    virtual void set_subharmonic_indicators_enabled(bool enabled) = 0;
    virtual void set_harmonic_indicators_enabled(bool enabled) = 0;
    virtual void set_side_indicators_enabled(bool enabled) = 0;
    virtual void create_marker_on_selected_line() = 0;
    virtual void edit_selected_marker() = 0;
    virtual void delete_selected_marker() = 0;
    virtual void toggle_markers_visibility(bool visible) = 0;
    virtual void open_markers_dialog() = 0;
    virtual void toggle_legend(bool enabled) = 0;
    virtual void toggle_properties(bool enabled) = 0;
    // The plot's image export.
    virtual void export_plot() = 0;
    virtual void set_plot_view(PlotView plot_view) = 0;
};

// One mouse mode offered as a checkable button.
struct MouseMode {
    Mode mode;
    QString button_icon;
    QString button_text;
    std::optional<QString> button_description{};

    bool operator==(const MouseMode&) const = default;
};

class BasePlotToolbar : public QToolBar {
    Q_OBJECT

public:
    template <class Plot>
    BasePlotToolbar(Plot* plot_widget, QWidget* parent) : BasePlotToolbar(plot_widget, plot_widget, parent, Build{})
    {
        static_assert(std::derived_from<Plot, QObject> && std::derived_from<Plot, PlotToolbarTarget>);
        if (features_.markers_enabled) {
            connect(plot_widget, &Plot::marker_creation_possible_signal, this, &BasePlotToolbar::marker_can_be_created);
            connect(plot_widget, &Plot::marker_selected_signal, this, &BasePlotToolbar::marker_selected);
            connect(plot_widget, &Plot::change_marker_visibility_signal, this,
                    &BasePlotToolbar::change_marker_visibility);
            connect(plot_widget, &Plot::mode_changed_internally_signal, this, &BasePlotToolbar::plot_mode_changed);
        }
        connect(plot_widget, &Plot::cursor_state_changed_signal, this, &BasePlotToolbar::cursor_state_changed);
    }

    // Enables the Disable Cursor action of cursor 0 or 1; other indices are ignored.
    void cursor_state_changed(int cursor_index, bool state);

    const QList<MouseMode>& mouse_modes() const { return mouse_modes_; }
    // The plot's mode when the bar was built.
    Mode current_mode() const { return current_mode_; }
    // The mode buttons by mode; mode_action() is null for a mode without a button.
    const std::map<Mode, QAction*>& mode_actions() const { return mode_actions_; }
    QAction* mode_action(Mode mode) const;
    QActionGroup* mode_action_group() const { return mode_action_group_; }

    // Absent actions are null.
    QAction* reset_action() const { return reset_action_; }
    QAction* cursor_position_correction_action() const { return cursor_position_correction_action_; }
    QAction* disable_first_cursor_action() const { return disable_first_cursor_action_; }
    QAction* disable_second_cursor_action() const { return disable_second_cursor_action_; }
    QAction* subharmonic_indicators_action() const { return subharmonic_indicators_action_; }
    QAction* harmonic_indicators_action() const { return harmonic_indicators_action_; }
    QAction* side_indicators_action() const { return side_indicators_action_; }
    QAction* create_marker_action() const { return create_marker_action_; }
    QAction* edit_marker_action() const { return edit_marker_action_; }
    QAction* delete_marker_action() const { return delete_marker_action_; }
    QAction* show_markers_action() const { return show_markers_action_; }
    QAction* markers_dialog_action() const { return markers_dialog_action_; }
    QAction* legend_action() const { return legend_action_; }
    QAction* properties_action() const { return properties_action_; }
    QAction* extract_action() const { return extract_action_; }
    QAction* change_plot_mode_action() const { return change_plot_mode_action_; }

public slots:
    void marker_can_be_created(bool enable);
    void marker_selected(bool selected);
    // Checks Show Markers when it differs; the check reaches the plot like a click.
    void change_marker_visibility(bool enabled);
    // Checks the button of the mode without asking the plot for it; a mode without one is ignored.
    void plot_mode_changed(tervalis::Mode mode);
    void plot_view_changed(bool view);

private:
    struct Build {};
    BasePlotToolbar(PlotToolbarTarget* target, QObject* plot_object, QWidget* parent, Build);
    // The action's text: the name, and below it the key letter when there is one.
    QString action_text(const QString& name, const char* key = nullptr) const;
    QAction* add(const char* icon, const QString& text);
    // Calls the plot while it exists; an error is logged.
    template <class Call>
    void call_plot(Call&& call);
    void connect_plain(QAction* action, void (PlotToolbarTarget::*operation)());
    void connect_toggled(QAction* action, void (PlotToolbarTarget::*operation)(bool));

    PlotToolbarTarget* const target_;
    const QPointer<QObject> plot_object_;
    PlotToolbarFeatures features_;
    QList<MouseMode> mouse_modes_;
    Mode current_mode_ = Mode::Cursors;
    QAction* reset_action_ = nullptr;
    QActionGroup* mode_action_group_ = nullptr;
    std::map<Mode, QAction*> mode_actions_;
    QAction* disable_first_cursor_action_ = nullptr;
    QAction* disable_second_cursor_action_ = nullptr;
    QAction* cursor_position_correction_action_ = nullptr;
    QAction* subharmonic_indicators_action_ = nullptr;
    QAction* harmonic_indicators_action_ = nullptr;
    QAction* side_indicators_action_ = nullptr;
    QAction* create_marker_action_ = nullptr;
    QAction* edit_marker_action_ = nullptr;
    QAction* delete_marker_action_ = nullptr;
    QAction* show_markers_action_ = nullptr;
    QAction* markers_dialog_action_ = nullptr;
    QAction* legend_action_ = nullptr;
    QAction* properties_action_ = nullptr;
    QAction* extract_action_ = nullptr;
    QAction* change_plot_mode_action_ = nullptr;
};

}  // namespace tervalis
