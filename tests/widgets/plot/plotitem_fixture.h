/*
 * Puts a plot item on a graphics view shown offscreen, drives it through a mouse mapped to the
 * plot item's view box, and turns the signals it emits into lines of text. A test builds a
 * ShownPlotItem, adds a curve so that the visible range is known, attaches a Recorder to the plot,
 * acts with the mouse at points from at(), and compares what take() returns. The recorder hears
 * nothing from before it was connected, so curves added earlier leave no events in its list.
 */
#pragma once

// A plot item shown offscreen on its own view, with a mouse on its data area, and a recorder of
// the plot item's announcements.

#include "curves.h"
#include "plotkit/graphics_view.h"
#include "widgets/plot/plotitem.h"

#include "../../plotkit/plotkit_fixture.h"

#include <QStringList>

#include <memory>

namespace tervalis::testing {

// Every part switched on.
inline CustomPlotItemOptions full_options(Mode mode)
{
    CustomPlotItemOptions options{.mode = mode};
    options.harmonic_indicators_enabled = true;
    options.subharmonic_indicators_enabled = true;
    options.side_indicators_enabled = true;
    options.cursors_enabled = true;
    options.markers_enabled = true;
    return options;
}

struct ShownPlotItem {
    std::unique_ptr<plotkit::GraphicsView> view;
    // Passed to the view in the constructor and never deleted by this struct. Members are
    // initialised in declaration order, and mouse needs both view and plot, so mouse has to stay
    // below them.
    CustomPlotItem* plot;
    plotkit::testing::Mouse mouse;

    explicit ShownPlotItem(const CustomPlotItemOptions& options, QSize size = {640, 480})
        : view(std::make_unique<plotkit::GraphicsView>()), plot(new CustomPlotItem(options)),
          mouse(view.get(), plot->getViewBox())
    {
        view->setCentralItem(plot);
        // mouse already holds the raw pointer from view.get(), so the view that comes back must be
        // the same object that is moved in here.
        view = plotkit::testing::shown(std::move(view), size);
    }

    // Adds a curve as the plot widget does and shows x 0 to 10, y 0 to 100.
    void add(const std::shared_ptr<BaseDataObject>& data)
    {
        plot->add_data(data, data->plot_arguments_dict());
        // Set after the curve is added, so these fixed ranges win over whatever range adding the
        // curve leaves behind.
        plot->setRange(plotkit::ViewRange{{0, 10}, {0, 100}});
    }
    // With the range from add(), at(5) is the middle of both axes; after another range the same
    // arguments mean another pixel.
    QPoint at(double x, double y = 50) const { return mouse.at({x, y}); }
};

// The plot item's announcements as text, in the order they came.
struct Recorder {
    QStringList events;

    // The connections have no context object, so they last until the plot item is destroyed, and
    // their lambdas hold this recorder's address. Keep the recorder in place, neither copied nor
    // moved, for as long as the plot item can still emit.
    explicit Recorder(CustomPlotItem& plot)
    {
        const auto record = [this](const QString& text) { events.append(text); };
        // arg() writes a bool as 1 or 0, so switching the harmonics on reads "harmonic 1".
        QObject::connect(&plot, &CustomPlotItem::harmonic_indicators_changed_signal,
                         [record](bool on) { record(QStringLiteral("harmonic %1").arg(on)); });
        QObject::connect(&plot, &CustomPlotItem::subharmonic_indicators_changed_signal,
                         [record](bool on) { record(QStringLiteral("subharmonic %1").arg(on)); });
        QObject::connect(&plot, &CustomPlotItem::side_indicators_changed_signal,
                         [record](bool on) { record(QStringLiteral("side %1").arg(on)); });
        QObject::connect(&plot, &CustomPlotItem::cursor_changed_signal, [record](int index, bool placed) {
            record(QStringLiteral("changed %1 %2").arg(index).arg(placed));
        });
        // A null curve reads "none"; cursor 0 at 2.5 on a curve gives "position 0 data 2.5".
        QObject::connect(&plot, &CustomPlotItem::cursor_position_changed,
                         [record](CustomPlotItem*, const std::shared_ptr<BaseDataObject>& data, int index,
                                  double position) {
                             record(QStringLiteral("position %1 %2 %3")
                                        .arg(index)
                                        .arg(data ? QStringLiteral("data") : QStringLiteral("none"))
                                        .arg(position));
                         });
        QObject::connect(&plot, &CustomPlotItem::set_primary_cursor_signal,
                         [record](CustomPlotItem*, int index) { record(QStringLiteral("primary %1").arg(index)); });
        QObject::connect(&plot, &CustomPlotItem::cursor_selected_signal, [record](CustomPlotItem*, Cursor*, int index) {
            record(QStringLiteral("cursor selected %1").arg(index));
        });
        QObject::connect(&plot, &CustomPlotItem::cursor_context_menu_signal,
                         [record](CustomPlotItem*, Cursor*, int index, plotkit::MouseClickEvent* event) {
                             // The lambda runs during the emit, so this is the accepted state at
                             // the moment of the signal, not after the click has been dealt with.
                             record(QStringLiteral("cursor menu %1 %2").arg(index).arg(event->isAccepted()));
                         });
        QObject::connect(&plot, &CustomPlotItem::indicator_selected_signal,
                         [record](CustomPlotItem*, BaseHorizontalDataIndicator*, int line) {
                             record(QStringLiteral("indicator selected %1").arg(line));
                         });
        QObject::connect(&plot, &CustomPlotItem::indicator_context_menu_signal,
                         [record](CustomPlotItem*, BaseHorizontalDataIndicator*, int line,
                                  plotkit::MouseClickEvent* event) {
                             record(QStringLiteral("indicator menu %1 %2").arg(line).arg(event->isAccepted()));
                         });
        QObject::connect(&plot, &CustomPlotItem::marker_selected_signal, [record](CustomPlotItem*, Marker* marker) {
            record(QStringLiteral("marker selected %1").arg(marker->marker_index()));
        });
        QObject::connect(&plot, &CustomPlotItem::marker_context_menu_signal,
                         [record](CustomPlotItem*, Marker* marker, plotkit::MouseClickEvent* event) {
                             record(QStringLiteral("marker menu %1 %2").arg(marker->marker_index()).arg(event->isAccepted()));
                         });
    }

    // Returns the events since the last call and empties the list, so consecutive checks in a test
    // do not see each other's events.
    QStringList take()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }
};

// A stored marker of a fake source.
inline MarkerInfo stored_marker(const QString& key, double position, const QString& name = QStringLiteral("M"),
                                const QString& description = {})
{
    return MarkerInfo{key, position, MarkerType::DATA_INDEX, name, description};
}

// Gives write access to the source behind a const curve. The dynamic_cast throws std::bad_cast for
// a curve that is not an ArrayDataObject; the static_cast is unchecked, so the curve must have
// been made on a FakeSource.
inline FakeSource& source_of(const BaseDataObject& data)
{
    return static_cast<FakeSource&>(*dynamic_cast<const ArrayDataObject&>(data).data_source);
}

}  // namespace tervalis::testing
