// The plot widget's context menus, stored markers, indicator and display switches and export.

#include "widgets/plot/generalplotwidget.h"

#include "api/database/base/spec.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "plotkit/axis_item.h"
#include "plotkit/events.h"
#include "plotkit/export_dialog.h"
#include "utils/log.h"
#include "widgets/plot/indicators.h"
#include "widgets/plot/marker.h"
#include "widgets/plot/markeredit.h"
#include "widgets/plot/plotitem.h"
#include "widgets/plot/selection.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>

#include <cmath>

namespace tervalis {

namespace {

// The one measurement a curve shows: a spectrum's or a waveform's. Trends have none.
struct Measurement {
    // May be null: measurement_of copies whatever the data source returns, and shows() tests it
    // before comparing.
    std::shared_ptr<BaseObject> data_parent;
    QString data_index;
};

// A null pointer is accepted, because dynamic_cast of null gives null and ends in nullopt. Callers
// can therefore pass the get() of an empty shared_ptr without a test of their own.
std::optional<Measurement> measurement_of(const BaseDataObject* data)
{
    const auto* array = dynamic_cast<const ArrayDataObject*>(data);
    if (array == nullptr || !array->data_source)
        return std::nullopt;
    return Measurement{array->data_source->data_parent(), array->data_source->data_index()};
}

// The parent is compared by pointer, not by content, so two objects that describe the same capture
// do not match. A missing parent matches nothing, not even another missing parent.
bool shows(const BaseDataObject* data, const std::shared_ptr<BaseObject>& data_parent, const QString& data_index)
{
    const std::optional<Measurement> measurement = measurement_of(data);
    return measurement && measurement->data_parent && measurement->data_parent == data_parent &&
           measurement->data_index == data_index;
}

// A marker is identified by parent, data index and marker index together. The marker index alone
// is not enough, so callers need all three.
bool names(const Marker* marker, const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
           const QString& marker_index)
{
    return marker != nullptr && shows(marker->data().get(), data_parent, data_index) &&
           marker->marker_index() == marker_index;
}

// Gives null for no selection object, for an empty selection and for a selection of another kind,
// such as an indicator. Callers need just one null test.
const Selection::SelectedMarker* marker_selection(const Selection* selection)
{
    return selection != nullptr ? dynamic_cast<const Selection::SelectedMarker*>(selection->selected_object())
                                : nullptr;
}

// The selected stored marker, or none.
Marker* selected_marker(const Selection* selection)
{
    const Selection::SelectedMarker* selected = marker_selection(selection);
    return selected != nullptr ? selected->marker() : nullptr;
}

// Connects an entry so that its effect never lets an exception out.
template <typename Effect>
void on_triggered(QAction* action, QObject* context, const char* what, Effect effect)
{
    // The context object bounds the connection: once it is destroyed, the entry no longer runs the
    // effect, so an effect may capture the widget's this. The pointer in what is captured, not its
    // text, so it has to outlive the connection; the callers pass string literals.
    QObject::connect(action, &QAction::triggered, context, [what, effect] {
        try {
            effect();
        } catch (const std::exception& error) {
            log::exception(error, QString::fromLatin1(what));
        }
    });
}

// "Create Marker" at a point of the curve; disabled on a curve without a single measurement.
void bind_create_marker(QAction* create, GeneralPlotWidget* widget, const BaseDataObject* data, double position_index)
{
    // The lambda below holds its own copy of the measurement, so the shared data parent stays
    // alive as long as the connection does, even if the curve leaves the plot while the menu is
    // open.
    const std::optional<Measurement> measurement = measurement_of(data);
    // Without a measurement the entry stays in the menu, greyed out. Leaving the entry out
    // altogether is decided by the callers from the marker mode.
    create->setEnabled(measurement.has_value());
    if (measurement)
        on_triggered(create, widget, "Create Marker", [widget, measurement, position_index] {
            widget->create_marker(measurement->data_parent, measurement->data_index, MarkerType::DATA_INDEX,
                                  position_index);
        });
}

// "Copy Coordinates" of a point of the curve, with the curve's units.
void bind_copy_coordinates(QAction* copy, QObject* context, double x, double y, const BaseDataObject& data)
{
    // Coordinates and units are copied into the lambda now. The data object is taken by reference
    // and is not needed any more when the entry is triggered.
    on_triggered(copy, context, "Copy Coordinates", [x, y, x_units = data.x_units(), y_units = data.y_units()] {
        clipboard_control().copy_point_coordinates(x, y, x_units, y_units);
    });
}

}  // namespace

// One set of functions shared by all plot widgets, built on the first call and returned by
// non-const reference. Replacing an entry changes how every plot widget opens its menus or dialogs
// from then on. The make functions return a plain new object with the given parent; the code here
// deletes it after running it.
GeneralPlotWidget::Popups& GeneralPlotWidget::popups()
{
    static Popups popups{
        [](QMenu& menu, const QPoint& position) { menu.exec(position); },
        [](QDialog& dialog) { dialog.exec(); },
        [](const std::shared_ptr<BaseObject>& data_parent, const QString& data_index, const QString& marker_index,
           QWidget* parent) { return new MarkerEditDialog(data_parent, data_index, marker_index, parent); },
        [](const QList<MarkerDataEntry>& data_list, QWidget* parent) { return new MarkerListDialog(data_list, parent); },
    };
    return popups;
}

// A copy of the options, mode and view at the moment of the call. Later changes to them do not
// reach a value handed out earlier.
PlotToolbarFeatures GeneralPlotWidget::toolbar_features() const
{
    PlotToolbarFeatures features;
    features.cursors_enabled = options_.cursors_enabled;
    features.cursor_correction_enabled = options_.cursor_correction_enabled;
    features.subharmonic_indicators_enabled = options_.subharmonic_indicators_enabled;
    features.harmonic_indicators_enabled = options_.harmonic_indicators_enabled;
    features.side_indicators_enabled = options_.side_indicators_enabled;
    features.markers_enabled = options_.markers_enabled;
    features.multiple_enabled = options_.multiple_enabled;
    features.current_mode = current_mode_;
    features.plot_view = plot_view_;
    return features;
}

// Has to be called for a plot item before its context menus and indicator changes reach this
// widget. The lambdas may hold the raw plot item because it is also the sender: they run just when
// that item emits.
void GeneralPlotWidget::connect_menus_and_indicators(CustomPlotItem* plot_item)
{
    connect(plot_item, &CustomPlotItem::cursor_context_menu_signal, this, &GeneralPlotWidget::cursor_context_menu);
    connect(plot_item, &CustomPlotItem::indicator_context_menu_signal, this,
            &GeneralPlotWidget::indicator_context_menu);
    connect(plot_item, &CustomPlotItem::marker_context_menu_signal, this, &GeneralPlotWidget::marker_context_menu);
    connect(plot_item, &CustomPlotItem::side_indicators_changed_signal, this,
            [this, plot_item](bool visible) { side_indicators_changed(plot_item, visible); });
    connect(plot_item, &CustomPlotItem::subharmonic_indicators_changed_signal, this,
            [this, plot_item](bool visible) { subharmonic_indicator_changed(plot_item, visible); });
    connect(plot_item, &CustomPlotItem::harmonic_indicators_changed_signal, this,
            [this, plot_item](bool visible) { harmonic_indicator_changed(plot_item, visible); });
}

// Gives the range around x, with the half width taken from the mode. With x_data from 0 to 1000, 5
// percent gives 1000 / 100 * 5 = 50, so x = 200 yields 150 to 250. A fixed value of 10 yields 190
// to 210. The result is not clamped to the data: x = 20 with the same 5 percent gives -30 to 70.
std::pair<double, double> GeneralPlotWidget::frequency_dynamic_range(const std::vector<double>& x_data, double x,
                                                                     Config::FrequencyDynamicMode mode,
                                                                     double percentage, double fixed_value)
{
    double half_width = fixed_value;
    // The width comes from the first and last value, so x_data has to be in ascending order. The
    // empty test guards front() and back(), and the range then shrinks to x itself.
    if (mode == Config::FrequencyDynamicMode::PERCENTAGE)
        half_width = x_data.empty() ? 0.0 : (x_data.back() - x_data.front()) / 100.0 * percentage;
    return {x - half_width, x + half_width};
}

// Builds the menu without showing it; run_menu does that. A null result means there is nothing to
// offer: no cursor, no curve under it, or a position that is NaN or infinite and could not be
// stored as a marker.
std::unique_ptr<QMenu> GeneralPlotWidget::cursor_menu(Cursor* cursor, int cursor_index)
{
    if (cursor == nullptr || !cursor->data() || !std::isfinite(cursor->position_index()))
        return nullptr;
    const std::shared_ptr<BaseDataObject> data = cursor->data();
    auto menu = std::make_unique<QMenu>(tr("Context Menu"), this);
    // Left out entirely when the widget's marker mode is NONE. The null pointer is tested again
    // before the entry is bound.
    QAction* create = options_.marker_mode != MarkersMode::NONE ? menu->addAction(tr("Create Marker")) : nullptr;
    QAction* disable = menu->addAction(tr("Disable Cursor"));
    QAction* copy = menu->addAction(tr("Copy Coordinates"));
    // The range entry is offered for spectra alone, and not for those flagged harmonic. For other
    // data dynamic stays null and the block that binds it is skipped.
    const auto* spectrum = dynamic_cast<const SpectrumDataObject*>(data.get());
    QAction* dynamic = spectrum != nullptr && !spectrum->harmonic ? menu->addAction(tr("Frequency Dynamic")) : nullptr;

    const double position_index = cursor->position_index();
    if (create != nullptr)
        bind_create_marker(create, this, data.get(), position_index);
    // Captures the cursor's index, not its pointer, so the entry does not depend on the cursor
    // object still existing when it is chosen.
    on_triggered(disable, this, "Disable Cursor", [this, cursor_index] { disable_cursor(cursor_index); });
    const auto [x, y] = cursor->get_coordinates();
    bind_copy_coordinates(copy, this, x, y, *data);
    if (dynamic != nullptr) {
        const std::optional<Measurement> measurement = measurement_of(data.get());
        // Stays null when the spectrum has no measurement or its parent is not a capture
        // specification. The signal then carries a null spec beside the range.
        const auto spec =
            measurement ? std::dynamic_pointer_cast<BaseCaptureSpecification>(measurement->data_parent) : nullptr;
        const Config& settings = config();
        // Worked out while the menu is built, from the settings of that moment. The entry sends
        // this stored range and does not read the configuration or the cursor again.
        const std::pair<double, double> range =
            frequency_dynamic_range(data->x_data(), x, settings.frequency_dynamic_mode(),
                                    settings.frequency_dynamic_percentage(), settings.frequency_dynamic_fixed_value());
        on_triggered(dynamic, this, "Frequency Dynamic", [this, spec, range] {
            emit open_frequency_dynamic_signal(spec, range);
        });
    }
    return menu;
}

std::unique_ptr<QMenu> GeneralPlotWidget::indicator_menu(BaseHorizontalDataIndicator* indicator, int indicator_index)
{
    // The index has to name an existing entry of data_indices, since it is used to read the
    // position below. With three entries, 0 to 2 are accepted, while -1 and 3 give no menu.
    if (indicator == nullptr || !indicator->data() || indicator_index < 0 ||
        std::size_t(indicator_index) >= indicator->data_indices().size())
        return nullptr;
    const std::shared_ptr<BaseDataObject> data = indicator->data();
    auto menu = std::make_unique<QMenu>(tr("Context Menu"), this);
    QAction* create = options_.marker_mode != MarkersMode::NONE ? menu->addAction(tr("Create Marker")) : nullptr;
    QAction* copy = menu->addAction(tr("Copy Coordinates"));

    const double position_index = indicator->data_indices()[std::size_t(indicator_index)];
    if (create != nullptr)
        bind_create_marker(create, this, data.get(), position_index);
    const auto [x, y] = indicator->get_coordinates(indicator_index);
    bind_copy_coordinates(copy, this, x, y, *data);
    return menu;
}

// Unlike the cursor and indicator menus, this one does not look at the marker mode: a marker that
// is on the plot can be edited and deleted whatever the mode.
std::unique_ptr<QMenu> GeneralPlotWidget::marker_menu(Marker* marker)
{
    if (marker == nullptr || !marker->data())
        return nullptr;
    auto menu = std::make_unique<QMenu>(tr("Context Menu"), this);
    QAction* edit = menu->addAction(tr("Edit Marker"));
    QAction* remove = menu->addAction(tr("Delete Marker"));
    QAction* copy = menu->addAction(tr("Copy Coordinates"));
    // The marker may be destroyed while the menu is open. The QPointer then turns null, and
    // edit_marker and delete_marker return at once on a null marker.
    const QPointer<Marker> target = marker;
    on_triggered(edit, this, "Edit Marker", [this, target] { edit_marker(target); });
    on_triggered(remove, this, "Delete Marker", [this, target] { delete_marker(target); });
    // Read while the marker is known to exist, so copying works from stored numbers even if the
    // marker is gone by the time the entry is chosen.
    const auto [x, y] = marker->get_coordinates();
    bind_copy_coordinates(copy, this, x, y, *marker->data());
    return menu;
}

// Takes ownership of the menu, shows it and deletes it. A null menu, the builders' answer for
// nothing to offer, is ignored.
void GeneralPlotWidget::run_menu(std::unique_ptr<QMenu> menu, plotkit::MouseClickEvent* event)
{
    if (!menu)
        return;
    // An entry may end this widget, and the menu with it.
    const QPointer<QMenu> shown = menu.release();
    // Without an event the menu opens at the mouse pointer.
    const QPoint position = event != nullptr ? event->screenPos().toPoint() : QCursor::pos();
    popups().run_menu(*shown, position);
    // If the widget was destroyed meanwhile, it has deleted the menu as its child and shown is
    // null, which makes this a no-op. A unique_ptr kept across the call would delete the menu a
    // second time. Nothing after the call may touch a member, for the same reason.
    delete shown.data();
}

void GeneralPlotWidget::cursor_context_menu(CustomPlotItem*, Cursor* cursor, int cursor_index,
                                            plotkit::MouseClickEvent* event)
{
    // This runs as a Qt slot, and Qt does not support exceptions passing through its event
    // handling, so errors from building or showing the menu are logged here. The entries' own
    // effects are caught separately in on_triggered.
    try {
        run_menu(cursor_menu(cursor, cursor_index), event);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The cursor menu failed"));
    }
}

void GeneralPlotWidget::indicator_context_menu(CustomPlotItem*, BaseHorizontalDataIndicator* indicator,
                                               int indicator_index, plotkit::MouseClickEvent* event)
{
    try {
        run_menu(indicator_menu(indicator, indicator_index), event);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The indicator menu failed"));
    }
}

void GeneralPlotWidget::marker_context_menu(CustomPlotItem*, Marker* marker, plotkit::MouseClickEvent* event)
{
    try {
        run_menu(marker_menu(marker), event);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The marker menu failed"));
    }
}

// Works on the primary cursor in cursor mode and on the selected object in selection mode; in
// other modes nothing happens. Curves without a single measurement are passed over silently.
void GeneralPlotWidget::create_marker_on_selected_line()
{
    if (current_mode_ == Mode::Cursors) {
        for (CustomPlotItem* plot_item : plots()) {
            // The slot may hold null, and a plot may hold a cursor that is not the primary one.
            // Both are skipped in the search for the primary cursor.
            Cursor* cursor = plot_item->cursors()[0];
            if (cursor == nullptr || !cursor->primary())
                continue;
            if (!cursor->data())
                return;
            if (const std::optional<Measurement> measurement = measurement_of(cursor->data().get()))
                create_marker(measurement->data_parent, measurement->data_index, MarkerType::DATA_INDEX,
                              cursor->position_index());
        }
    } else if (current_mode_ == Mode::Selection && selection_ && selection_->selected_object() != nullptr) {
        const Selection::BaseSelectedObject* selected = selection_->selected_object();
        // Not every selected object has a position, hence the optional. Position and data are
        // copied out of the selection before the marker is created, so the call does not rely on
        // the selection staying as it was.
        const std::optional<double> position_index = selected->position_index();
        const std::shared_ptr<BaseDataObject> data = selected->data();
        if (!position_index || !data)
            return;
        if (const std::optional<Measurement> measurement = measurement_of(data.get()))
            create_marker(measurement->data_parent, measurement->data_index, MarkerType::DATA_INDEX,
                          *position_index);
    }
}

// Hands the marker to the project and adds nothing to the plots itself; drawing is done in
// marker_created. A failure is logged and shown to the user, not passed on to the caller.
void GeneralPlotWidget::create_marker(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                                      MarkerType marker_type, double position_index)
{
    try {
        project_control().create_marker(data_parent, data_index, marker_type, position_index);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The marker could not be created"));
        prompts().critical(this, tr("Create Marker"), tr("The marker cannot be created"),
                           QString::fromUtf8(error.what()));
    }
}

// Does nothing when the selection is empty or is not a stored marker, so it can be called without
// checking first.
void GeneralPlotWidget::edit_selected_marker()
{
    if (Marker* marker = selected_marker(selection_.get()))
        edit_marker(marker);
}

void GeneralPlotWidget::delete_selected_marker()
{
    if (Marker* marker = selected_marker(selection_.get()))
        delete_marker(marker);
}

// Accepts null, which is what a menu entry passes when its marker has disappeared. A marker whose
// curve has no measurement is ignored too, as there is nothing to look it up by.
void GeneralPlotWidget::edit_marker(Marker* marker)
{
    const std::optional<Measurement> measurement =
        marker != nullptr ? measurement_of(marker->data().get()) : std::nullopt;
    if (!measurement)
        return;
    // The dialog has this widget as parent and runs its own event loop, in which both may be
    // destroyed. The QPointer then turns null, and the delete at the end does nothing. No member
    // is used after the dialog has run.
    QPointer<MarkerEditDialog> dialog;
    try {
        dialog = popups().make_edit_dialog(measurement->data_parent, measurement->data_index, marker->marker_index(),
                                           this);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The marker could not be read"));
        prompts().critical(this, tr("Edit Marker"), tr("The marker cannot be read"), QString::fromUtf8(error.what()));
        // Creating the dialog is what can fail here, for example when the marker cannot be read.
        // No dialog exists at this point, so there is nothing to clean up.
        return;
    }
    if (dialog)
        popups().run_dialog(*dialog);
    delete dialog.data();
}

// Deletes from the project; the plot items are updated in marker_deleted. As with editing, a null
// marker or one without a measurement is ignored.
void GeneralPlotWidget::delete_marker(Marker* marker)
{
    const std::optional<Measurement> measurement =
        marker != nullptr ? measurement_of(marker->data().get()) : std::nullopt;
    if (!measurement)
        return;
    try {
        project_control().delete_marker(measurement->data_parent, measurement->data_index, marker->marker_index());
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The marker could not be deleted"));
        prompts().critical(this, tr("Delete Marker"), tr("The marker cannot be deleted"),
                           QString::fromUtf8(error.what()));
    }
}

// Lists the markers of the shown curves and, if the user picks one, selects that marker in the
// first plot that shows it. A choice that no plot shows changes neither mode nor selection.
void GeneralPlotWidget::open_markers_dialog()
{
    QList<MarkerDataEntry> data_list;
    for (const auto& curve : data_) {
        const std::optional<Measurement> measurement = measurement_of(curve.get());
        if (!measurement)
            continue;
        // Curves whose parent is not a capture specification are left out, because an entry of the
        // list needs one.
        if (auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(measurement->data_parent))
            data_list.append({spec, measurement->data_index});
    }
    // Guards against this widget being destroyed while the dialog runs; it is tested before any
    // member is used again.
    const QPointer<GeneralPlotWidget> self = this;
    QPointer<MarkerListDialog> dialog;
    try {
        dialog = popups().make_list_dialog(data_list, this);
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The marker list could not be opened"));
        prompts().critical(this, tr("Markers"), tr("The markers cannot be read"), QString::fromUtf8(error.what()));
        return;
    }
    if (!dialog)
        return;
    popups().run_dialog(*dialog);
    // The choice has to be read before the dialog is deleted in the next line. If the dialog has
    // already gone, that counts as no choice.
    const std::optional<MarkerReference> chosen = dialog ? dialog->marker_for_selection() : std::nullopt;
    delete dialog.data();
    // The order matters: self comes first, because selection_ is a member and may not be read once
    // the widget is gone.
    if (!self || !chosen || !selection_)
        return;
    // Converted to the base pointer that names() compares. The match is by object identity, so the
    // chosen spec has to be the very object behind the curve.
    const std::shared_ptr<BaseObject> data_parent = chosen->spec;
    for (CustomPlotItem* plot_item : plots()) {
        for (Marker* marker : plot_item->markers()) {
            if (!names(marker, data_parent, chosen->data_index, chosen->marker_index))
                continue;
            // The mode change and the signals below run code that may rebuild the plots. Both
            // pointers are therefore tested again before the marker is selected.
            const QPointer<CustomPlotItem> plot = plot_item;
            const QPointer<Marker> found = marker;
            if (current_mode_ != Mode::Selection) {
                // Skipped when selection mode is already active. Otherwise the change is announced
                // first and then made, and it comes before the selection.
                emit mode_changed_internally_signal(Mode::Selection);
                set_mode(Mode::Selection);
            }
            // Markers are switched on before one is selected, since toggle_markers_visibility
            // drops a selected marker when they are hidden.
            emit change_marker_visibility_signal(true);
            // Told like a click's selection, so that the tool bar can edit and delete it.
            if (plot && found)
                marker_selected(plot, found);
            // Stops at the first match. Going on would also walk lists that the calls above may
            // have changed.
            return;
        }
    }
}

void GeneralPlotWidget::marker_created(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                                       const QString& marker_index)
{
    try {
        // Every curve of the measurement: a comparison may show it twice.
        for (const auto& curve : data_) {
            if (!shows(curve.get(), data_parent, data_index))
                continue;
            // A curve may lie in some of the plots and not in others, so the marker is added just
            // where the plot has an item for that curve.
            for (CustomPlotItem* plot_item : plots())
                if (plot_item->data_item(curve.get()) != nullptr)
                    plot_item->add_marker(curve, marker_index);
        }
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The new marker could not be shown"));
    }
}

void GeneralPlotWidget::marker_changed(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                                       const QString& marker_index)
{
    // A match implies that selection_ is set, because selected_marker returns null without it.
    // That is why it is used below without a test.
    if (names(selected_marker(selection_.get()), data_parent, data_index, marker_index))
        selection_->update_label();
}

// Takes the marker off every plot item that shows the measurement, and drops the selection if it
// is this very marker. A selected marker with another index or from another measurement stays
// selected.
void GeneralPlotWidget::marker_deleted(const std::shared_ptr<BaseObject>& data_parent, const QString& data_index,
                                       const QString& marker_index)
{
    try {
        // Remains false when no curve here belongs to the measurement; the selection is then left
        // alone.
        bool shown = false;
        for (const auto& curve : data_) {
            if (!shows(curve.get(), data_parent, data_index))
                continue;
            shown = true;
            for (CustomPlotItem* plot_item : plots())
                if (plot_item->data_item(curve.get()) != nullptr)
                    plot_item->delete_marker(curve, marker_index);
        }
        // Told, so that the tool bar's marker actions do not stay on for nothing.
        if (shown && names(selected_marker(selection_.get()), data_parent, data_index, marker_index))
            remove_selection();
    } catch (const std::exception& error) {
        log::exception(error, QCoreApplication::translate("Logging", "The deleted marker could not be taken off"));
    }
}

void GeneralPlotWidget::set_subharmonic_indicators_enabled(bool enabled)
{
    // Plots that have no such indicators are skipped, so one call can serve a widget whose plots
    // differ in what they offer. The other two indicator switches work the same way.
    for (CustomPlotItem* plot_item : plots())
        if (plot_item->subharmonics_indicators() != nullptr)
            plot_item->set_subharmonic_indicators_enabled(enabled);
}

void GeneralPlotWidget::set_harmonic_indicators_enabled(bool enabled)
{
    for (CustomPlotItem* plot_item : plots())
        if (plot_item->harmonics_indicators() != nullptr)
            plot_item->set_harmonic_indicators_enabled(enabled);
}

void GeneralPlotWidget::set_side_indicators_enabled(bool enabled)
{
    for (CustomPlotItem* plot_item : plots())
        if (plot_item->side_indicators() != nullptr)
            plot_item->set_side_indicators_enabled(enabled);
}

// Drops the selection when the indicators it belongs to are hidden. Set is the kind being hidden:
// with HarmonicsIndicators, a selected harmonic is dropped and a selected side indicator stays.
// Showing indicators never changes the selection. The template is defined in this source file, so
// it can be instantiated just from here, as the three slots below do.
template <typename Set>
void GeneralPlotWidget::indicator_hidden(bool visible)
{
    if (visible || !selection_)
        return;
    const auto* selected = dynamic_cast<const Selection::SelectedIndicator*>(selection_->selected_object());
    if (selected != nullptr && dynamic_cast<const Set*>(selected->indicator()) != nullptr)
        remove_selection();
}

void GeneralPlotWidget::side_indicators_changed(CustomPlotItem*, bool visible)
{
    indicator_hidden<SideIndicators>(visible);
}

void GeneralPlotWidget::harmonic_indicator_changed(CustomPlotItem*, bool visible)
{
    indicator_hidden<HarmonicsIndicators>(visible);
}

void GeneralPlotWidget::subharmonic_indicator_changed(CustomPlotItem*, bool visible)
{
    indicator_hidden<SubHarmonicsIndicators>(visible);
}

void GeneralPlotWidget::toggle_legend(bool enabled)
{
    // Assumes that every plot item has a legend, as the pointer is used without a test.
    for (CustomPlotItem* plot_item : plots())
        plot_item->legend()->setVisible(enabled);
}

void GeneralPlotWidget::toggle_properties(bool enabled)
{
    for (CustomPlotItem* plot_item : plots())
        plot_item->set_properties_visible(enabled);
}

// Hiding the markers also ends the selection of one, so that edit and delete cannot act on a
// marker the user no longer sees. Selections of other kinds are kept, and showing the markers
// again does not restore the old selection.
void GeneralPlotWidget::toggle_markers_visibility(bool visible)
{
    for (CustomPlotItem* plot_item : plots())
        plot_item->set_markers_visible(visible);
    if (!visible && marker_selection(selection_.get()) != nullptr)
        remove_selection();
}

// Opens the export dialog on the whole scene, with the visible plot item offered as the starting
// choice. The file chooser is set through a static function, so it applies to export dialogs in
// general and not just to this one; setting it again on each call is harmless, as the lambda
// captures nothing.
void GeneralPlotWidget::export_plot()
{
    // In the multiple view the main plot item is in no scene: the leading one is offered.
    CustomPlotItem* plot_item = plot_view_ == PlotView::SINGLE ? main_plot_item_ : leading_plot_item();
    // The file is chosen through the program's prompts, like every other file.
    plotkit::ExportDialog::setFileChooser(
        [](QWidget* parent, const QString& caption, const QString& directory, const QString& filter) {
            return prompts().save_file(parent, caption, directory, {filter});
        });
    // At most one export dialog exists per widget: an earlier one is deleted before the new one is
    // made. On the first call the pointer is null and the delete does nothing.
    delete export_dialog_.data();
    export_dialog_ = new plotkit::ExportDialog(graphics_layout_widget_->scene(), this);
    // The dialog is given the plot's left axis, not the plot item itself, or null when there is no
    // plot item to offer.
    export_dialog_->show(plot_item != nullptr ? plot_item->getAxis(QStringLiteral("left")) : nullptr);
}

}  // namespace tervalis
