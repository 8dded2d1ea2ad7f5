#pragma once

// The editor of one capture specification: name and description, the capture settings offered by
// the capture-type tables (capture type, range type, units, surface type, resolution, averaging,
// three capture parameters kept consistent by the dependency rules), the reliable data range and
// the alert settings.
//
// The form shows the stored values through its own change signals: selecting a stored capture,
// range or units type runs the cascade that refills the selectors below it. A stored value that a
// list does not offer is shown as a disabled extra item. The dependency rules then run for the
// limits and choices that follow from the stored values, which stay shown as stored until edited,
// so an editor opens unchanged. Saving writes only the fields whose shown value differs from what
// the form showed after loading; every other field keeps its stored value exactly, so display
// rounding never changes a stored number and an untouched save writes nothing.

#include "api/database/base/changes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "tabs/base.h"

#include <QList>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QWidget;

namespace tervalis {

class DecimalSpinBox;
class DescriptionTextEdit;
class NameLineEdit;
class ParametersArea;
class WholeSpinBox;

class SpecTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    SpecTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BaseCaptureSpecification>& spec() const;

    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    void object_event(const std::shared_ptr<BaseProject>& project, const std::shared_ptr<BaseObject>& db_object,
                      const ObjectEventPtr& event) override;

    // Fills the form from the stored capture specification and clears the dirty flag.
    void update_content();

    // Selector handlers (the index they may receive is not read).
    void capt_type_combobox_changed();
    void range_type_combobox_changed();
    void units_combobox_changed();
    void resolution_combobox_changed();
    void averaging_type_combobox_changed();
    void surface_combobox_changed();
    void parameter_changed(int index, ParameterInputType input_type);
    void parameter_finished(int index, ParameterInputType input_type);

    // Refills, in the order the cascades run them.
    void update_range_type_combobox();
    void update_units_combobox();
    void update_resolution_combobox();
    void update_surface_combobox();
    void update_resolution_value();
    void update_average_type_combobox();
    void update_averages_number_edit();
    void update_parameters();
    void update_parameter(int index);

    // Dependency rules: each reads the rows it needs and corrects one row.
    void fmin_freq_update();
    void fmax_freq_update();
    void fmin_freq_combobox_update();
    void fmax_freq_combobox_update();
    void fmin_harm_update();
    void fmax_harm_update();
    void harm_x2_update();
    void env_range_update();
    void waveform_fmin_update();
    void waveform_fmax_update();
    void waveform_fmax_harm_update();
    void waveform_range_update();
    void waveform_period_update();

    // Validity and alert rows.
    void alert_type_combobox_changed();
    void alert_lower_checkbox_changed(int checked);
    void alert_upper_checkbox_changed(int checked);
    void alert_lower_edit_changed();
    void alert_upper_edit_changed();
    void relative_alert_level_checkbox_changed(int index, int checked);
    void relative_alert_level_edit_changed(int index);
    void alert_level_checkbox_changed(int index, int checked);
    void alert_level_edit_changed(int index);
    void update_alert_combobox();
    void update_alert_levels();

    // One optional numeric setting as the form holds it: ticked, and the value of its box (also
    // while the box is hidden).
    struct Setting {
        bool enabled = false;
        double value = 0.0;
        bool operator==(const Setting&) const = default;
    };
    // What the form shows, field by field. A field that is not in effect for the current selection
    // (no resolution, averaging or parameter of that place; an alert level the alert type lacks)
    // is none. Capture parameters are the shown value times the field's multiplier.
    struct FormValues {
        QString name;
        QString description;
        std::optional<int> capt_type;
        std::optional<int> capt_range_type;
        std::optional<int> capt_units_type;
        std::optional<int> capt_temp_surface_type;
        std::optional<int> capt_resolution_type;
        std::optional<int> average_type;
        std::optional<int> average_count;
        std::array<std::optional<double>, 3> capt_parameters{};
        Setting min_valid;
        Setting max_valid;
        std::optional<int> alert_type;
        std::array<Setting, 2> alert_relative_levels{};
        std::array<std::optional<Setting>, 4> alert_levels{};

        bool operator==(const FormValues&) const = default;
    };
    FormValues form_values() const;
    // What a save hands to the controller (without the time stamp): the fields whose shown value
    // differs from what the form showed when it was filled. Capture settings only when
    // `capture_settings`. Empty when nothing differs.
    CaptureSpecChange pending_change(bool capture_settings) const;

    // The form's widgets.
    const PellixDescription& qd;
    const std::vector<int> disabled_capt_types{0};
    QStringList unit_types_names;
    QStringList surface_types_names;
    QStringList averaging_types_names;
    QStringList alert_type_names;
    QStringList alert_relative_level_names;
    std::map<int, std::array<std::optional<QString>, 4>> alert_level_names;
    QStringList resolution_type_names;
    const std::vector<int> sample_size_values;
    const std::vector<int> resolution_values;
    std::map<ParameterDependence, std::function<void()>> parameters_dependency_functions;

    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    QWidget* main_group_widget = nullptr;
    QWidget* parameters_group_widget = nullptr;
    QWidget* ranges_group_widget = nullptr;
    QWidget* alert_group_widget = nullptr;
    QWidget* alert_levels_group_widget = nullptr;

    NameLineEdit* name_edit = nullptr;
    DescriptionTextEdit* description_edit = nullptr;
    QLabel* capt_type_label = nullptr;
    QComboBox* capt_type_combobox = nullptr;
    QLabel* range_type_label = nullptr;
    QComboBox* range_type_combobox = nullptr;
    QLabel* unit_label = nullptr;
    QComboBox* units_combobox = nullptr;
    QLabel* surface_type_label = nullptr;
    QComboBox* surface_type_combobox = nullptr;
    QLabel* resolution_label = nullptr;
    QComboBox* resolution_combobox = nullptr;
    QLabel* averaging_type_label = nullptr;
    QComboBox* averaging_type_combobox = nullptr;
    QLabel* averaging_numbers_label = nullptr;
    WholeSpinBox* averaging_number_spinbox = nullptr;

    QList<QLabel*> parameter_labels;
    QList<DecimalSpinBox*> parameter_float_edits;
    QList<WholeSpinBox*> parameter_int_edits;
    QList<QComboBox*> parameter_combobox_edits;

    QCheckBox* lower_level_checkbox = nullptr;
    DecimalSpinBox* lower_level_edit = nullptr;
    QLineEdit* lower_level_label = nullptr;
    QCheckBox* upper_level_checkbox = nullptr;
    DecimalSpinBox* upper_level_edit = nullptr;
    QLineEdit* upper_level_label = nullptr;

    QComboBox* alert_type_combobox = nullptr;
    QList<QCheckBox*> relative_alert_level_checkboxes;
    QList<DecimalSpinBox*> relative_alert_level_edits;
    QList<QLineEdit*> relative_alert_level_labels;
    QList<QCheckBox*> alert_level_checkboxes;
    QList<DecimalSpinBox*> alert_level_edits;
    QList<QLineEdit*> alert_level_labels;

public slots:
    // Marks the tab dirty.
    void parameters_changed();

private:
    void build_tables();
    void build_form();
    void connect_inputs();

    // The entries of the current selection; nullptr where the tables hold none.
    const CaptureTypeEntry* capture_entry() const;
    const RangeEntry* range_entry() const;
    const UnitsEntry* units_entry() const;
    const std::optional<ParameterField>& field(const UnitsEntry& entry, int row) const;
    std::optional<ParameterDependence> row_dependence(const UnitsEntry& entry, int row) const;

    // The rows as update_content fills them, and its handling of what the tables lack.
    void show_parameters(const UnitsEntry* entry);
    // Puts a stored value into the input of row `row`.
    void show_stored_parameter(const ParameterField& field, int row, double value);
    // The stored resolution and parameters again, without running the handlers, after the rules.
    void show_stored_values(const UnitsEntry& entry);
    void show_unknown_parameters();
    void run_dependency_rules();
    void disable_capture_settings();
    void show_levels(const std::array<std::optional<QString>, 4>& captions);

    // Whether the capture settings cannot be changed: locked, or a selection the tables lack.
    bool capture_settings_frozen() const;
    // The sample size the resolution selector shows; none without a current item.
    std::optional<double> sample_size() const;
    // The value of row `row` as its field's input shows it.
    double row_value(const ParameterField& field, int row) const;
    // The item texts of a stored code.
    QString capture_type_text(int code) const;
    QString resolution_text(const UnitsEntry* entry, int index) const;

    std::shared_ptr<BaseCaptureSpecification> spec_;
    // Whether the stored selection has no units entry: its capture settings are shown read-only.
    bool unknown_selection_ = false;
    // What the form showed after update_content, before the rules ran again.
    FormValues loaded_;
};

}  // namespace tervalis
