#pragma once

// What every plot tab shares: a plot widget under its tool bar in a plain container, the ten
// letter keys that trigger the tool bar (H Home, Z P C S the mouse modes, Q W E the indicator
// switches, M D create and delete a marker), the forwarding of marker announcements to the plot,
// and the request of a frequency-dynamic tab.
//
// Keys arrive at the tab directly when it has the focus, or up from the plot, which leaves every
// key but Left and Right ignored; the plot's key signal is not connected, so a key acts once.

#include "tabs/base.h"
#include "widgets/plot/generalplotwidget.h"
#include "widgets/plot/plottoolbar.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

class QAction;
class QKeyEvent;

namespace tervalis {

// The Latin letter key (Qt::Key_A to Qt::Key_Z) that a key event stands for: the event's key when
// it is a Latin letter; for a Cyrillic letter the native virtual key when `latin_virtual_keys`
// (the platform reports letter keys by their Latin letter, as Windows does) and it is one, else
// the Latin letter on the same key of the standard Russian layout. Nullopt for any other key.
std::optional<int> latin_letter_key(int key, const QString& text, quint32 native_virtual_key,
                                    bool latin_virtual_keys);
// The same for an event, with the platform's own answer on virtual keys.
std::optional<int> latin_letter_key(const QKeyEvent& event);

// Deleted measurements, as DataLinks name them: their keys by their parent.
class DeletedData {
public:
    void add(const DataLink& link);
    bool empty() const { return keys_.empty(); }
    bool contains(const BaseObject* parent, const QString& key) const;

private:
    std::unordered_map<const void*, QSet<QString>> keys_;
};
// The sources of a trend curve that remain when the measurements `deleted` are gone; nullopt
// when the curve shows none of them.
std::optional<QList<std::shared_ptr<DataSource>>> remaining_sources(const DynamicDataObject& curve,
                                                                    const DeletedData& deleted);

// The plot of stored arrays: the horizontal strip, cursors and the three indicator sets.
GeneralPlotOptions array_plot_options();
// The plot of values over time: the horizontal strip, cursors, the multiple view and a date-time
// axis.
GeneralPlotOptions time_plot_options();

class PlotTabContent : public BaseTabContent {
    Q_OBJECT

public:
    // Null in a data tab whose measurement does not exist.
    GeneralPlotWidget* plot() const { return plot_; }
    BasePlotToolbar* toolbar() const { return toolbar_; }
    QWidget* plot_widget() const { return plot_widget_; }
    // Qt key code to its action; the ten letters in every plot tab.
    const QHash<int, std::function<void()>>& keys_actions() const { return keys_actions_; }

    // Triggers the action; nothing for none.
    void trigger_toolbar_button(QAction* action);
    // Triggers the tool bar's button of the mode; nothing without a tool bar or such a button.
    void trigger_toolbar_mode_button(Mode mode);

    // Marker announcements reach the plot (which ignores markers of measurements it does not show).
    void object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

public slots:
    // Asks for the frequency-dynamic tab of the band of `spec`, in the project that owns it.
    void open_frequency_dynamic(const std::shared_ptr<tervalis::BaseCaptureSpecification>& spec,
                                std::pair<double, double> freq_range);

protected:
    PlotTabContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent);

    // Makes the container, with zero margins.
    QWidget* make_plot_widget();
    // The plot with `options` and its tool bar, tool bar above the plot in the container.
    void make_plot(const GeneralPlotOptions& options);
    // The ten letters; every entry reads the tool bar when it runs.
    void make_keys_actions();

    void keyPressEvent(QKeyEvent* event) override;

    // Runs a user action; an error is logged and shown under `title`.
    void run_user_action(const QString& title, const std::function<void()>& action);
    // Runs the handling of an announcement; an error is logged.
    void run_announcement(const char* what, const std::function<void()>& action);

private:
    QWidget* plot_widget_ = nullptr;
    GeneralPlotWidget* plot_ = nullptr;
    BasePlotToolbar* toolbar_ = nullptr;
    QHash<int, std::function<void()>> keys_actions_;
};

}  // namespace tervalis
