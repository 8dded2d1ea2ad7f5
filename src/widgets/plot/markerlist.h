#pragma once

// The "Markers" dialog: the stored markers of a list of measurements with their names and
// coordinates, one measurement at a time. Markers are edited in the marker edit dialog, deleted
// through the project controller, or picked: the pick is left in marker_for_selection() for the
// opener to read after exec(). The table follows the controller's marker announcements for as
// long as the dialog exists.

#include "api/database/base/forward.h"
#include "controls/records.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QToolBar;
class QVBoxLayout;

namespace tervalis {

// A measurement: its capture specification and its data key.
using MarkerDataEntry = std::pair<std::shared_ptr<BaseCaptureSpecification>, QString>;

// A stored marker: the capture specification, the data key and the marker key.
struct MarkerReference {
    std::shared_ptr<BaseCaptureSpecification> spec{};
    QString data_index{};
    QString marker_index{};

    bool operator==(const MarkerReference&) const = default;
};

// The text of a marker coordinate: rounded to 4 decimals, half to even, as float_repr writes it.
QString marker_coordinate_text(double value);

// The coordinates at a marker position in samples (linear between neighbours for a fractional
// one); none when the position is not finite or lies outside the arrays.
std::optional<std::pair<double, double>> marker_coordinates(const std::vector<double>& x,
                                                            const std::vector<double>& y, double position);

class MarkerListDialog : public QDialog {
    Q_OBJECT

public:
    explicit MarkerListDialog(QList<MarkerDataEntry> data_list, QWidget* parent = nullptr);

    const QList<MarkerDataEntry>& data_list() const { return data_list_; }
    const QStringList& marker_indices_list() const { return marker_indices_list_; }
    // The picked marker; none until Select Marker or a cell activation.
    const std::optional<MarkerReference>& marker_for_selection() const { return marker_for_selection_; }

    QComboBox* data_combobox() const { return data_combobox_; }
    QTableWidget* markers_table() const { return markers_table_; }
    QToolBar* marker_toolbar() const { return marker_toolbar_; }
    QAction* edit_action() const { return edit_action_; }
    QAction* delete_action() const { return delete_action_; }
    QAction* select_action() const { return select_action_; }
    QDialogButtonBox* button_box() const { return button_box_; }

public slots:
    // Fills the table with the markers of chooser entry `index`; a failed read leaves it empty
    // and shows the error.
    void data_selected(int index);
    void marker_selection_changed();
    void cell_activated(int row, int column);
    void edit_pressed();
    void delete_pressed();
    void select_pressed();
    // Fill the table again on a MarkerLink of the measurement shown.
    void object_changed(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject db_object);
    void object_deleted(std::shared_ptr<tervalis::BaseProject> project, tervalis::ChangedObject db_object);

private:
    void refill_for(const ChangedObject& db_object);
    std::optional<MarkerDataEntry> current_entry() const;
    // The marker key of the selected row; none without a selection.
    std::optional<QString> selected_marker() const;
    void set_actions_enabled(bool enabled);
    void fill(const MarkerDataEntry& entry);

    const QList<MarkerDataEntry> data_list_;
    QStringList marker_indices_list_;
    std::optional<MarkerReference> marker_for_selection_;
    QVBoxLayout* main_layout_ = nullptr;
    QHBoxLayout* data_layout_ = nullptr;
    QLabel* data_label_ = nullptr;
    QComboBox* data_combobox_ = nullptr;
    QLabel* markers_label_ = nullptr;
    QHBoxLayout* central_layout_ = nullptr;
    QTableWidget* markers_table_ = nullptr;
    QToolBar* marker_toolbar_ = nullptr;
    QAction* edit_action_ = nullptr;
    QAction* delete_action_ = nullptr;
    QAction* select_action_ = nullptr;
    QDialogButtonBox* button_box_ = nullptr;
};

}  // namespace tervalis
