/*
 * Edits one capture specification in a form whose choices come from the tables in qd. Capture
 * type, range type, units and resolution form a chain: a new value in one box rebuilds the boxes
 * and rows below it, and dependency rules then fit the numeric parameters to each other.
 * update_content() shows the stored specification, also where the tables lack its codes, and keeps
 * a snapshot of the form in loaded_. pending_change() compares a fresh snapshot with that one and
 * with the stored values, and save_changes() sends the difference to the project and fills the
 * form again.
 */
#include "tabs/database/spec/speceditor.h"

#include "controls/project.h"
#include "controls/project_data.h"
#include "tabs/database/spec/rules.h"
#include "tabs/nodes/database/spec.h"
#include "tabs/template.h"
#include "utils/error.h"
#include "utils/log.h"
#include "widgets/numberentry.h"
#include "widgets/projectedit.h"
#include "widgets/prompts.h"
#include "widgets/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervalis {

const TabContentKind SpecTabContent::kind{.id = "SpecTabContent",
                                          .project_affected = true,
                                          .duplicate_allowed = false,
                                          .editable = true,
                                          .create = &create_content<SpecTabContent>};

namespace {

// The largest finite float: the decimal boxes are limited to it because their values are stored as
// float.
constexpr double FLOAT_LIMIT = 3.4028234663852886e+38;
constexpr int INT_LIMIT = 2147483647;
// Marks an item that shows a stored value its list does not offer.
constexpr int EXTRA_ROLE = Qt::UserRole + 1;

std::optional<int> current_code(const QComboBox* box)
{
    // Without a current item the index is -1 and itemData() returns an invalid QVariant. An empty
    // box thus gives no code, which differs from code 0.
    const QVariant data = box->itemData(box->currentIndex(), Qt::UserRole);
    if (!data.isValid())
        return std::nullopt;
    return data.toInt();
}

void add_item(QComboBox* box, const QString& text, const QVariant& data)
{
    box->addItem(QIcon(), text, data);
}

// Makes current the first item whose data equals `value` as a number; false when none does.
bool select_value(QComboBox* box, double value)
{
    // Comparing as double serves the integer codes and the floating-point choices of the parameter
    // rows alike. The match is exact, without a tolerance.
    for (int i = 0; i < box->count(); ++i) {
        const QVariant data = box->itemData(i, Qt::UserRole);
        if (data.isValid() && data.toDouble() == value) {
            box->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool is_extra(const QComboBox* box, int index)
{
    // Ordinary items have no data under EXTRA_ROLE, and an invalid QVariant converts to false.
    return index >= 0 && box->itemData(index, EXTRA_ROLE).toBool();
}

// Adds a disabled item for a stored value the list does not offer and makes it current.
void add_extra_item(QComboBox* box, const QString& text, const QVariant& data)
{
    box->addItem(QIcon(), text, data);
    const int row = box->count() - 1;
    // waveform_fmin_update() rebuilds its list and recognises by this mark an item it has to carry
    // over.
    box->setItemData(row, true, EXTRA_ROLE);
    // Items can be disabled through QStandardItemModel, which is what a QComboBox uses by default;
    // with another model the item would stay selectable.
    if (auto* model = qobject_cast<QStandardItemModel*>(box->model()))
        if (QStandardItem* item = model->item(row))
            item->setEnabled(false);
    // setCurrentIndex() accepts a disabled item. The box shows the value, but once the user has
    // picked another one it cannot be chosen again from the list.
    box->setCurrentIndex(row);
}

void select_or_add(QComboBox* box, double value, const QString& text)
{
    // The extra item holds the value as a double. current_code() reads it back with toInt(), which
    // is exact for the int codes passed here.
    if (!select_value(box, value))
        add_extra_item(box, text, value);
}

QString choice_text(double value)
{
    // The bound keeps the cast to qint64 in range. 20000.0 becomes "20000"; any other number gets
    // 17 significant digits, enough to tell any two doubles apart.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 17);
}

// A rule result reaches a spin box only when it is a number.
void set_finite(DecimalSpinBox* box, double value)
{
    if (std::isfinite(value))
        box->setValue(value);
}

// A stored value is shown as it is, also beyond the table's limits, until it is edited.
void show_value(DecimalSpinBox* box, double value)
{
    if (std::isfinite(value))
        box->show_stored_value(value);
}

void show_value(WholeSpinBox* box, double value)
{
    // Truncated and clamped before the cast, which would be undefined outside the range of int:
    // 3e9 is shown as 2147483647 and -7.9 as -7.
    if (std::isfinite(value))
        box->show_stored_value(
            static_cast<int>(std::clamp(std::trunc(value), double(-INT_LIMIT), double(INT_LIMIT))));
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    return label;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

DecimalSpinBox* float_box(QWidget* parent)
{
    auto* box = new DecimalSpinBox(parent);
    box->set_limits(-FLOAT_LIMIT, FLOAT_LIMIT);
    return box;
}

// `text` is the name of alert type 0.
QLineEdit* placeholder(const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setEnabled(false);
    return edit;
}

// A ticked setting shows its box in place of the placeholder.
void show_checked(QLineEdit* placeholder, DecimalSpinBox* edit, int checked)
{
    // The placeholder and the box lie in the same grid cell, so exactly one of them may be
    // visible. Any check state other than 0 counts as ticked.
    placeholder->setVisible(checked == 0);
    edit->setVisible(checked != 0);
}

bool same(float a, float b)
{
    // NaN is unequal even to itself. Without the second test a stored NaN would look changed at
    // every save.
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <std::size_t N>
bool same(const std::array<float, N>& a, const std::array<float, N>& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// The value a save writes for an optional setting: the stored one while its box shows what it
// showed when the form was filled, the box's value once edited; unticked, the stored one unless
// the user cleared the box or the selection above it changed (`reset`).
float setting_value(const SpecTabContent::Setting& now, const std::optional<SpecTabContent::Setting>& loaded,
                    float stored, bool reset)
{
    // The box need not show every digit the float holds. Casting an unedited box value could turn
    // mere rounding into a change, so the stored float is returned as it is.
    if (now.enabled)
        return loaded && now.value == loaded->value ? stored : static_cast<float>(now.value);
    // Unticking a setting that was ticked when the form was filled clears it to 0. One that was
    // unticked all along keeps the number stored behind it, and one that was not on offer at the
    // fill starts from 0.
    if (reset || !loaded || loaded->enabled)
        return 0.0f;
    return stored;
}

bool empty_change(const CaptureSpecChange& c)
{
    // Every field of CaptureSpecChange has to be listed here. A change carrying only an unlisted
    // field would count as empty, and save_changes() would not send it.
    return !c.name && !c.description && !c.last_change_datetime && !c.capt_type && !c.capt_units_type
           && !c.capt_range_type && !c.capt_resolution_type && !c.capt_parameters && !c.capt_temp_surface_type
           && !c.average_type && !c.average_count && !c.min_valid_value && !c.min_valid_enabled
           && !c.max_valid_value && !c.max_valid_enabled && !c.alert_type && !c.alert_levels
           && !c.alert_levels_enabled && !c.alert_relative_levels && !c.alert_relative_levels_enabled
           && !c.alert_status;
}

bool has_capture_settings(const CaptureSpecChange& c)
{
    // These are the fields pending_change() fills only when asked for capture settings. Name,
    // description, validity limits and alert settings are left out, because they can be saved on a
    // locked specification too.
    return c.capt_type || c.capt_units_type || c.capt_range_type || c.capt_resolution_type || c.capt_parameters
           || c.capt_temp_surface_type || c.average_type || c.average_count;
}

void set_code(std::optional<int>& target, const std::optional<int>& now, const std::optional<int>& loaded,
              int stored)
{
    // Three conditions: the user moved the box since the fill, it has a current item, and the code
    // differs from the stored one. With 2 loaded, 5 shown and 5 already stored, nothing is
    // written.
    if (now != loaded && now && *now != stored)
        target = *now;
}

// Runs `step`, logging an error it raises so that none leaves a slot; false after an error.
template <typename Step>
bool guarded(const char* what, Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        log::exception(e, QString::fromLatin1(what));
    }
    return false;
}

}  // namespace

SpecTabContent::SpecTabContent(std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent),
      qd(pellix_description()),
      sample_size_values{256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072, 262144, 524288, 1048576},
      resolution_values{100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600, 51200, 204800, 409600, 819200}
{
    // The parameter node has been moved into the base class and is empty by now, so the node is
    // fetched through this->node().
    const auto spec_node = std::dynamic_pointer_cast<SpecNode>(this->node());
    if (!spec_node || !spec_node->spec())
        throw Error(QCoreApplication::translate(
            "Program", "A capture specification editor needs the node of a capture specification"));
    spec_ = spec_node->spec();
    build_tables();
    build_form();
    // The inputs are not connected yet, so the two slots are called by hand to build the lists for
    // the first capture type and range. They also mark the tab dirty, which update_content() takes
    // back at its end.
    capt_type_combobox_changed();
    range_type_combobox_changed();
    // Connected before the fill on purpose: update_content() selects the stored codes in the
    // boxes, and the slots then rebuild the lists below each of them.
    connect_inputs();
    update_content();
}

const std::shared_ptr<BaseCaptureSpecification>& SpecTabContent::spec() const
{
    return spec_;
}

void SpecTabContent::build_tables()
{
    // A local value whose lists are moved into the members; only the level names are copied, into
    // a map keyed by the alert type.
    DescriptionNames names = description_names();
    unit_types_names = std::move(names.unit_types_names);
    surface_types_names = std::move(names.surface_types_names);
    averaging_types_names = std::move(names.averaging_types_names);
    alert_type_names = std::move(names.alert_type_names);
    alert_relative_level_names = std::move(names.alert_relative_level_names);
    for (int type = 0; type < static_cast<int>(names.alert_level_names.size()); ++type)
        alert_level_names[type] = names.alert_level_names[static_cast<std::size_t>(type)];
    resolution_type_names = std::move(names.resolution_type_names);

    using enum ParameterDependence;
    // Rules that update_parameters() and run_dependency_rules() look up by the dependence of a
    // row. FREQ_MIN_COMBOBOX and FREQ_MAX_COMBOBOX have no entry: their rules are called from
    // parameter_finished() alone.
    parameters_dependency_functions = {
        {FREQ_MAX, [this] { fmax_freq_update(); }},
        {FREQ_MIN, [this] { fmin_freq_update(); }},
        {HARM_MAX, [this] { fmax_harm_update(); }},
        {HARM_MIN, [this] { fmin_harm_update(); }},
        {HARM_X2, [this] { harm_x2_update(); }},
        {ENVELOPE_RANGE, [this] { env_range_update(); }},
        {FREQ_MIN_COMBOBOX_WAVEFORM, [this] { waveform_fmin_update(); }},
        {FREQ_MAX_COMBOBOX_WAVEFORM, [this] { waveform_fmax_update(); }},
        {HARM_MAX_WAVEFORM, [this] { waveform_fmax_harm_update(); }},
        {RANGE_WAVEFORM, [this] { waveform_range_update(); }},
        {PERIOD_WAVEFORM, [this] { waveform_period_update(); }},
    };
}

void SpecTabContent::build_form()
{
    auto* layout = new QVBoxLayout(this);
    main_splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(main_splitter);
    parameters_groupbox = new QGroupBox(QCoreApplication::translate("tervalis::SpecTabContent", "Parameters"), this);
    auto* groupbox_layout = new QVBoxLayout(parameters_groupbox);
    parameters_area = new ParametersArea(this);
    groupbox_layout->addWidget(parameters_area);
    QGridLayout* form = parameters_area->parameters_layout();
    form->setSpacing(0);
    form->setContentsMargins(0, 0, 0, 0);

    // Gives each group a widget and grid of its own in one row of the form, so a single
    // setVisible() hides a whole group. The widget is a reference parameter because the call sets
    // the member.
    const auto group = [&](QWidget*& widget, int row) {
        widget = new QWidget(this);
        auto* grid = new QGridLayout(widget);
        grid->setColumnStretch(1, 1);
        form->addWidget(widget, row, 0);
        return grid;
    };

    QGridLayout* main_grid = group(main_group_widget, 0);
    main_group_widget->setContentsMargins(0, 0, 0, 0);
    name_edit = new NameLineEdit(this);
    description_edit = new DescriptionTextEdit(this);
    main_grid->addWidget(new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Name"), this), 0, 0);
    main_grid->addWidget(name_edit, 0, 1);
    main_grid->addWidget(new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Description"), this), 1, 0);
    main_grid->addWidget(description_edit, 1, 1);
    main_grid->addWidget(separator(this), 2, 0, 1, 2);
    main_grid->addWidget(heading(QCoreApplication::translate("tervalis::SpecTabContent", "Data Capture Settings"), this), 3, 0, 1, 2);

    capt_type_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Data Capture Type"), this);
    capt_type_combobox = new QComboBox(this);
    // Disabled capture types are not offered for a new choice. A stored specification of such a
    // type still opens, since update_content() adds its code as an extra item.
    for (const auto& [type, entry] : qd.parameters_dict)
        if (std::find(disabled_capt_types.begin(), disabled_capt_types.end(), code(type)) == disabled_capt_types.end())
            add_item(capt_type_combobox, entry.name, code(type));
    range_type_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Range Type"), this);
    range_type_combobox = new QComboBox(this);
    unit_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Units"), this);
    units_combobox = new QComboBox(this);
    surface_type_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Surface Type"), this);
    surface_type_combobox = new QComboBox(this);
    for (int i = 0; i < surface_types_names.size(); ++i)
        add_item(surface_type_combobox, surface_types_names[i], i);
    resolution_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Resolution"), this);
    resolution_combobox = new QComboBox(this);
    averaging_type_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Averaging Type"), this);
    averaging_type_combobox = new QComboBox(this);
    averaging_numbers_label = new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Number of Averages"), this);
    averaging_number_spinbox = new WholeSpinBox(this);
    // A first range only; update_averages_number_edit() replaces it when the tables give bounds
    // for the selection.
    averaging_number_spinbox->set_limits(0, 10240);
    const std::pair<QLabel*, QWidget*> settings[] = {
        {capt_type_label, capt_type_combobox},           {range_type_label, range_type_combobox},
        {unit_label, units_combobox},                     {surface_type_label, surface_type_combobox},
        {resolution_label, resolution_combobox},          {averaging_type_label, averaging_type_combobox},
        {averaging_numbers_label, averaging_number_spinbox},
    };
    int row = 4;
    for (const auto& [label, input] : settings) {
        main_grid->addWidget(label, row, 0);
        main_grid->addWidget(input, row, 1);
        ++row;
    }

    QGridLayout* parameters_grid = group(parameters_group_widget, 1);
    parameters_grid->addWidget(separator(this), 0, 0, 1, 2);
    parameters_grid->addWidget(heading(QCoreApplication::translate("tervalis::SpecTabContent", "Parameters"), this), 2, 0, 1, 2);
    const QString word = QCoreApplication::translate("tervalis::SpecTabContent", "Parameter");
    // Each row gets a decimal box, a whole-number box and a combo box in the same cell.
    // update_parameter() shows the one that the tables ask for, and row_value() reads from that
    // one.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(word + QLatin1Char(' ') + QString::number(i + 1), this);
        parameters_grid->addWidget(label, i + 3, 0);
        parameter_labels.append(label);

        DecimalSpinBox* float_edit = float_box(this);
        float_edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        float_edit->setAccelerated(true);
        // Each new value marks the tab dirty but runs no rule.
        connect(float_edit, &QDoubleSpinBox::valueChanged, this,
                [this, i] { parameter_changed(i, ParameterInputType::DOUBLE); });
        // The rules wait for editingFinished, sent on Enter or when the focus leaves. Typing 1000
        // passes through 1, 10 and 100, and a rule acting on those would change the other rows too
        // early.
        connect(float_edit, &QDoubleSpinBox::editingFinished, this,
                [this, i] { parameter_finished(i, ParameterInputType::DOUBLE); });
        parameters_grid->addWidget(float_edit, i + 3, 1);
        parameter_float_edits.append(float_edit);

        auto* int_edit = new WholeSpinBox(this);
        int_edit->set_limits(-INT_LIMIT, INT_LIMIT);
        int_edit->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        int_edit->setAccelerated(true);
        connect(int_edit, &QSpinBox::valueChanged, this, [this, i] { parameter_changed(i, ParameterInputType::INT); });
        connect(int_edit, &QSpinBox::editingFinished, this,
                [this, i] { parameter_finished(i, ParameterInputType::INT); });
        int_edit->hide();
        parameters_grid->addWidget(int_edit, i + 3, 1);
        parameter_int_edits.append(int_edit);

        auto* choice_edit = new QComboBox(this);
        // A choice in a list is complete at once, so it goes straight to the rules.
        connect(choice_edit, &QComboBox::currentIndexChanged, this,
                [this, i] { parameter_finished(i, ParameterInputType::COMBOBOX); });
        choice_edit->hide();
        parameters_grid->addWidget(choice_edit, i + 3, 1);
        parameter_combobox_edits.append(choice_edit);
    }

    QGridLayout* ranges_grid = group(ranges_group_widget, 2);
    ranges_grid->addWidget(separator(this), 0, 0, 1, 2);
    ranges_grid->addWidget(heading(QCoreApplication::translate("tervalis::SpecTabContent", "Reliable data range"), this), 1, 0, 1, 2);
    // The box and its placeholder share column 1. The box starts hidden to match the check box,
    // which starts unticked.
    const auto limit_row = [&](int at, const QString& caption, QCheckBox*& checkbox, DecimalSpinBox*& edit,
                               QLineEdit*& label) {
        checkbox = new QCheckBox(caption, this);
        ranges_grid->addWidget(checkbox, at, 0);
        edit = float_box(this);
        edit->hide();
        ranges_grid->addWidget(edit, at, 1);
        label = placeholder(alert_type_names.value(0), this);
        ranges_grid->addWidget(label, at, 1);
    };
    limit_row(2, QCoreApplication::translate("tervalis::SpecTabContent", "Lower Limit"), lower_level_checkbox, lower_level_edit, lower_level_label);
    limit_row(3, QCoreApplication::translate("tervalis::SpecTabContent", "Upper Limit"), upper_level_checkbox, upper_level_edit, upper_level_label);

    QGridLayout* alert_grid = group(alert_group_widget, 3);
    alert_grid->addWidget(heading(QCoreApplication::translate("tervalis::SpecTabContent", "Alert Parameters"), this), 0, 0, 1, 2);
    alert_grid->addWidget(new QLabel(QCoreApplication::translate("tervalis::SpecTabContent", "Alert Type"), this), 1, 0);
    alert_type_combobox = new QComboBox(this);
    alert_grid->addWidget(alert_type_combobox, 1, 1);

    QGridLayout* levels_grid = group(alert_levels_group_widget, 4);
    levels_grid->addWidget(heading(QCoreApplication::translate("tervalis::SpecTabContent", "Alert Levels"), this), 0, 0, 1, 2);
    const auto level_row = [&](int at, const QString& caption, QList<QCheckBox*>& checkboxes,
                               QList<DecimalSpinBox*>& edits, QList<QLineEdit*>& labels) {
        auto* checkbox = new QCheckBox(caption, this);
        levels_grid->addWidget(checkbox, at, 0);
        checkboxes.append(checkbox);
        DecimalSpinBox* edit = float_box(this);
        edit->hide();
        levels_grid->addWidget(edit, at, 1);
        edits.append(edit);
        QLineEdit* label = placeholder(alert_type_names.value(0), this);
        levels_grid->addWidget(label, at, 1);
        labels.append(label);
    };
    row = 1;
    for (const QString& caption : alert_relative_level_names)
        level_row(row++, caption, relative_alert_level_checkboxes, relative_alert_level_edits,
                  relative_alert_level_labels);
    // The captions stay empty here, because they depend on the alert type and are set with it.
    for (int level = 0; level < 4; ++level)
        level_row(row++, QString(), alert_level_checkboxes, alert_level_edits, alert_level_labels);

    main_splitter->addWidget(parameters_groupbox);

    // The groups keep grids of their own; one caption width lines their inputs up.
    const QList<QGridLayout*> grids{main_grid, parameters_grid, ranges_grid, alert_grid, levels_grid};
    int caption_width = 0;
    for (QGridLayout* grid : grids)
        for (int i = 0; i < grid->count(); ++i) {
            int at_row = 0, at_column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &at_row, &at_column, &rows, &columns);
            // Headings and separators span two columns and are left out; only real captions count.
            // Widths of 60, 110 and 90 pixels give every grid a first column of 110.
            if (at_column == 0 && columns == 1)
                caption_width = std::max(caption_width, grid->itemAt(i)->sizeHint().width());
        }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, caption_width);
}

void SpecTabContent::connect_inputs()
{
    connect(capt_type_combobox, &QComboBox::currentIndexChanged, this, [this] { capt_type_combobox_changed(); });
    connect(range_type_combobox, &QComboBox::currentIndexChanged, this, [this] { range_type_combobox_changed(); });
    connect(units_combobox, &QComboBox::currentIndexChanged, this, [this] { units_combobox_changed(); });
    connect(resolution_combobox, &QComboBox::currentIndexChanged, this, [this] { resolution_combobox_changed(); });
    connect(surface_type_combobox, &QComboBox::currentIndexChanged, this, [this] { surface_combobox_changed(); });
    // textChanged also fires for setText(), so filling the form marks the tab dirty;
    // update_content() resets the flag when it is done.
    connect(name_edit, &QLineEdit::textChanged, this, &SpecTabContent::parameters_changed);
    connect(description_edit, &QLineEdit::textChanged, this, &SpecTabContent::parameters_changed);
    connect(averaging_type_combobox, &QComboBox::currentIndexChanged, this,
            [this] { averaging_type_combobox_changed(); });
    connect(averaging_number_spinbox, &QSpinBox::valueChanged, this, &SpecTabContent::parameters_changed);
    connect(alert_type_combobox, &QComboBox::currentIndexChanged, this, [this] { alert_type_combobox_changed(); });
    connect(lower_level_checkbox, &QCheckBox::stateChanged, this,
            [this](int checked) { alert_lower_checkbox_changed(checked); });
    connect(upper_level_checkbox, &QCheckBox::stateChanged, this,
            [this](int checked) { alert_upper_checkbox_changed(checked); });
    connect(lower_level_edit, &QDoubleSpinBox::textChanged, this, [this] { alert_lower_edit_changed(); });
    connect(upper_level_edit, &QDoubleSpinBox::textChanged, this, [this] { alert_upper_edit_changed(); });
    for (int i = 0; i < relative_alert_level_checkboxes.size(); ++i) {
        connect(relative_alert_level_checkboxes[i], &QCheckBox::stateChanged, this,
                [this, i](int checked) { relative_alert_level_checkbox_changed(i, checked); });
        connect(relative_alert_level_edits[i], &QDoubleSpinBox::textChanged, this,
                [this, i] { relative_alert_level_edit_changed(i); });
    }
    for (int i = 0; i < alert_level_checkboxes.size(); ++i) {
        connect(alert_level_checkboxes[i], &QCheckBox::stateChanged, this,
                [this, i](int checked) { alert_level_checkbox_changed(i, checked); });
        connect(alert_level_edits[i], &QDoubleSpinBox::textChanged, this,
                [this, i] { alert_level_edit_changed(i); });
    }
}

// Current selection

const CaptureTypeEntry* SpecTabContent::capture_entry() const
{
    // The lookups build on one another: range_entry() needs this entry and units_entry() needs
    // that one. An empty box, or a code the tables do not know, gives null here and in those that
    // follow.
    const std::optional<int> type = current_code(capt_type_combobox);
    return type ? qd.parameters_dict.find(*type) : nullptr;
}

const RangeEntry* SpecTabContent::range_entry() const
{
    const CaptureTypeEntry* entry = capture_entry();
    const std::optional<int> type = current_code(range_type_combobox);
    return entry && type ? entry->range_types.find(*type) : nullptr;
}

const UnitsEntry* SpecTabContent::units_entry() const
{
    const RangeEntry* entry = range_entry();
    const std::optional<int> type = current_code(units_combobox);
    return entry && type ? entry->unit_types.find(*type) : nullptr;
}

const std::optional<ParameterField>& SpecTabContent::field(const UnitsEntry& entry, int row) const
{
    return entry.parameters[static_cast<std::size_t>(row)];
}

std::optional<ParameterDependence> SpecTabContent::row_dependence(const UnitsEntry& entry, int row) const
{
    // The dependence names the rule that corrects this row itself, reading the other rows.
    // FREQ_MAX on row 1, for example, raises row 1 when row 0 demands it.
    const std::optional<ParameterField>& f = field(entry, row);
    return f ? f->parameter_dependence : std::nullopt;
}

bool SpecTabContent::capture_settings_frozen() const
{
    // Without a units entry there are no fields, limits or rules to edit by, so an unknown
    // selection is frozen just as a locked specification is.
    return unknown_selection_ || spec_->is_locked();
}

std::optional<double> SpecTabContent::sample_size() const
{
    const std::optional<int> index = current_code(resolution_combobox);
    // The item data is an index into the table, so 2 means 1024 samples. With an empty box or a
    // stored index outside the table there is no size, and the waveform rules leave their target
    // rows alone.
    if (!index || *index < 0 || *index >= static_cast<int>(sample_size_values.size()))
        return std::nullopt;
    return sample_size_values[static_cast<std::size_t>(*index)];
}

double SpecTabContent::row_value(const ParameterField& field, int row) const
{
    switch (field.input_type) {
    case ParameterInputType::COMBOBOX: {
        const QComboBox* box = parameter_combobox_edits[row];
        // An empty list gives an invalid QVariant, which reads as 0.
        return box->itemData(box->currentIndex(), Qt::UserRole).toDouble();
    }
    case ParameterInputType::INT:
        return parameter_int_edits[row]->value();
    case ParameterInputType::DOUBLE:
        break;
    }
    return parameter_float_edits[row]->value();
}

QString SpecTabContent::capture_type_text(int type) const
{
    const CaptureTypeEntry* entry = qd.parameters_dict.find(type);
    return entry ? entry->name : QString::number(type);
}

QString SpecTabContent::resolution_text(const UnitsEntry* entry, int index) const
{
    if (entry && entry->resolution) {
        const std::vector<int>& table =
            entry->resolution->kind == ResolutionType::SAMPLE_SIZE ? sample_size_values : resolution_values;
        // Index 2 reads as 1024 in the sample table and as 400 in the other. An index outside the
        // table, or one without an entry, is shown as the bare index.
        if (index >= 0 && index < static_cast<int>(table.size()))
            return QString::number(table[static_cast<std::size_t>(index)]);
    }
    return QString::number(index);
}

// Edits

void SpecTabContent::parameters_changed()
{
    set_dirty(true);
}

void SpecTabContent::surface_combobox_changed()
{
    parameters_changed();
}

void SpecTabContent::parameter_changed(int, ParameterInputType)
{
    parameters_changed();
}

void SpecTabContent::parameter_finished(int index, ParameterInputType)
{
    const bool done = guarded("parameter_finished", [&] {
        const UnitsEntry* entry = units_entry();
        if (!entry)
            throw Error(
                QCoreApplication::translate("Program", "The capture tables hold no entry for the current selection"));
        // A relative resolution is computed from rows 1 and 2, so an edit of row 0 is not passed
        // on to it.
        if (index > 0 && entry->resolution && std::holds_alternative<RelativeResolutionType>(entry->resolution->choice))
            update_resolution_value();
        const auto dependence = [&](int row) { return row_dependence(*entry, row); };
        using enum ParameterDependence;
        // The rule that runs belongs to another row than the edited one, so the number just
        // entered stays and the others give way. With 1000 in row 1 under FREQ_MAX, entering 600
        // in row 0 raises row 1 to 1200.
        if (index == 0) {
            const auto row1 = dependence(1);
            if (row1 == FREQ_MAX)
                fmax_freq_update();
            else if (row1 == FREQ_MAX_COMBOBOX)
                fmax_freq_combobox_update();
            else if (row1 == HARM_MAX)
                fmax_harm_update();
            else if (row1 == HARM_X2)
                harm_x2_update();
        } else if (index == 1) {
            const auto row0 = dependence(0);
            if (row0 == FREQ_MIN)
                fmin_freq_update();
            else if (row0 == FREQ_MIN_COMBOBOX)
                fmin_freq_combobox_update();
            else if (row0 == HARM_MIN)
                fmin_harm_update();
            else if (row0 == ENVELOPE_RANGE)
                env_range_update();
            else if (row0 == FREQ_MIN_COMBOBOX_WAVEFORM)
                waveform_fmin_update();
            else if (row0 == RANGE_WAVEFORM)
                waveform_range_update();
            // Tested apart from row 0, because for an envelope waveform row 1 affects both the
            // range in row 0 and the shortest period in row 2.
            if (dependence(2) == PERIOD_WAVEFORM)
                waveform_period_update();
        } else if (index == 2) {
            // The period in row 2 feeds the range in row 0 and the upper limit in row 1, so both
            // rows are looked at.
            if (dependence(0) == RANGE_WAVEFORM)
                waveform_range_update();
            const auto row1 = dependence(1);
            if (row1 == FREQ_MAX_COMBOBOX_WAVEFORM)
                waveform_fmax_update();
            else if (row1 == HARM_MAX_WAVEFORM)
                waveform_fmax_harm_update();
        }
    });
    if (done)
        parameters_changed();
}

// Cascades

void SpecTabContent::capt_type_combobox_changed()
{
    // Clearing and refilling these boxes would send currentIndexChanged for each step and start
    // their own cascades on half-built lists. Blocked, the rebuild below runs once from top to
    // bottom.
    range_type_combobox->blockSignals(true);
    units_combobox->blockSignals(true);
    resolution_combobox->blockSignals(true);
    const bool done = guarded("capt_type_combobox_changed", [this] {
        // The order matters: each step reads the current item of the boxes filled before it. The
        // first item added to an empty QComboBox becomes current, so after this call the units
        // step already finds a range.
        update_range_type_combobox();
        update_units_combobox();
        update_resolution_combobox();
        update_average_type_combobox();
        // Follows the averaging types, since the current type decides whether the count is shown.
        update_averages_number_edit();
        update_surface_combobox();
        update_parameters();
        // The alert types have to be filled before the level rows, which read the selected type.
        update_alert_combobox();
        update_alert_levels();
        // Last, because it is computed from rows 1 and 2, which update_parameters() has just set
        // up.
        update_resolution_value();
    });
    // Reached after an error too, as guarded() does not let a std::exception out; otherwise the
    // boxes would stay silent for good.
    range_type_combobox->blockSignals(false);
    units_combobox->blockSignals(false);
    resolution_combobox->blockSignals(false);
    if (done)
        parameters_changed();
}

void SpecTabContent::range_type_combobox_changed()
{
    units_combobox->blockSignals(true);
    resolution_combobox->blockSignals(true);
    const bool done = guarded("range_type_combobox_changed", [this] {
        // The surface type and the alert types depend on the capture type alone, so this shorter
        // cascade leaves them as they are.
        update_units_combobox();
        update_resolution_combobox();
        update_average_type_combobox();
        update_averages_number_edit();
        update_parameters();
        update_resolution_value();
    });
    units_combobox->blockSignals(false);
    resolution_combobox->blockSignals(false);
    if (done)
        parameters_changed();
}

void SpecTabContent::units_combobox_changed()
{
    resolution_combobox->blockSignals(true);
    bool done = guarded("units_combobox_changed", [this] {
        update_resolution_combobox();
        update_parameters();
    });
    resolution_combobox->blockSignals(false);
    // Runs after the resolution box is unblocked. A relative resolution written into the box
    // therefore also calls resolution_combobox_changed(), and the rules that read the sample size
    // see the new one.
    done = done && guarded("units_combobox_changed", [this] { update_resolution_value(); });
    if (done)
        parameters_changed();
}

void SpecTabContent::resolution_combobox_changed()
{
    const bool done = guarded("resolution_combobox_changed", [this] {
        const UnitsEntry* entry = units_entry();
        // Without an entry there are no rules to run, but this is no error and the tab still turns
        // dirty.
        if (!entry)
            return;
        using enum ParameterDependence;
        const auto dependence = [&](int row) { return row_dependence(*entry, row); };
        // Only the waveform rules read sample_size(), so no other rule has to follow a new
        // resolution.
        if (dependence(0) == RANGE_WAVEFORM)
            waveform_range_update();
        const auto row1 = dependence(1);
        if (row1 == FREQ_MAX_COMBOBOX_WAVEFORM)
            waveform_fmax_update();
        else if (row1 == HARM_MAX_WAVEFORM)
            waveform_fmax_harm_update();
        // Comes last: when it has to raise the period, it recomputes the range with the raised
        // value.
        if (dependence(2) == PERIOD_WAVEFORM)
            waveform_period_update();
    });
    if (done)
        parameters_changed();
}

void SpecTabContent::averaging_type_combobox_changed()
{
    update_averages_number_edit();
    parameters_changed();
}

void SpecTabContent::update_range_type_combobox()
{
    // Cleared before the lookup, so an unknown capture type leaves the box empty, and with it the
    // units.
    range_type_combobox->clear();
    const CaptureTypeEntry* entry = capture_entry();
    if (!entry)
        return;
    for (const auto& [type, range] : entry->range_types)
        add_item(range_type_combobox, range.name, code(type));
}

void SpecTabContent::update_units_combobox()
{
    units_combobox->clear();
    const RangeEntry* entry = range_entry();
    if (!entry)
        return;
    // A unit without a name appears under its number, so it can still be selected.
    for (const auto& [type, units] : entry->unit_types)
        add_item(units_combobox, unit_types_names.value(code(type), QString::number(code(type))), code(type));
}

void SpecTabContent::update_surface_combobox()
{
    const CaptureTypeEntry* entry = capture_entry();
    const bool visible = entry && entry->surface_type_visible;
    surface_type_label->setVisible(visible);
    surface_type_combobox->setVisible(visible);
}

void SpecTabContent::update_resolution_combobox()
{
    const UnitsEntry* entry = units_entry();
    const bool visible = entry && entry->resolution;
    resolution_label->setVisible(visible);
    resolution_combobox->setVisible(visible);
    // A hidden box keeps its old items. form_values() does not read them, because it asks the
    // entry first whether there is a resolution.
    if (!visible)
        return;
    const Resolution& resolution = *entry->resolution;
    resolution_label->setText(resolution_type_names.value(code(resolution.kind)));
    resolution_combobox->clear();
    // With a relative resolution the user has nothing to choose. The box stays empty and disabled
    // until update_resolution_value() puts the computed size into it.
    if (std::holds_alternative<RelativeResolutionType>(resolution.choice)) {
        resolution_combobox->setEnabled(false);
        return;
    }
    resolution_combobox->setEnabled(true);
    const std::vector<int>& table =
        resolution.kind == ResolutionType::SAMPLE_SIZE ? sample_size_values : resolution_values;
    const IndexRange range = std::get<IndexRange>(resolution.choice);
    // The end is exclusive, and the table size limits it as well. A range from 2 to 5 offers 1024,
    // 2048 and 4096 samples, and the code kept with each item is its index and not the number
    // shown.
    for (int i = range.first; i < range.end && i < static_cast<int>(table.size()); ++i)
        add_item(resolution_combobox, QString::number(table[static_cast<std::size_t>(i)]), i);
}

void SpecTabContent::update_resolution_value()
{
    const UnitsEntry* entry = units_entry();
    if (!entry || !entry->resolution || !std::holds_alternative<RelativeResolutionType>(entry->resolution->choice))
        return;
    const std::vector<int>& table =
        entry->resolution->kind == ResolutionType::RESOLUTION ? resolution_values : sample_size_values;
    const std::optional<ParameterField>& upper = field(*entry, 1);
    const std::optional<ParameterField>& period = field(*entry, 2);
    // Both inputs are needed; an entry lacking either one leaves the box as it is.
    if (!upper || !period)
        return;
    const double value = spec_rules::relative_resolution(std::get<RelativeResolutionType>(entry->resolution->choice),
                                                         row_value(*upper, 1), row_value(*period, 2));
    // A computed demand of 1000 samples gives index 2, shown as 1024. The search ends at index 7,
    // so no more than 32768 samples or 12800 lines are proposed, however large the demand.
    const int index = spec_rules::match_resolution(table, value);
    resolution_combobox->clear();
    add_item(resolution_combobox, QString::number(table[static_cast<std::size_t>(index)]), index);
}

void SpecTabContent::update_average_type_combobox()
{
    const UnitsEntry* entry = units_entry();
    const bool shown = entry && entry->averaging_types;
    averaging_type_label->setVisible(shown);
    averaging_type_combobox->setVisible(shown);
    // The cascades do not block this box. Once connected, its refill also calls
    // averaging_type_combobox_changed(), which recomputes the count box and marks the tab dirty.
    averaging_type_combobox->clear();
    if (!shown)
        return;
    for (const int type : *entry->averaging_types)
        add_item(averaging_type_combobox, averaging_types_names.value(type, QString::number(type)), type);
}

void SpecTabContent::update_averages_number_edit()
{
    const UnitsEntry* entry = units_entry();
    const std::optional<int> type = current_code(averaging_type_combobox);
    const AveragingNumbers* numbers = entry && entry->averaging_numbers ? &*entry->averaging_numbers : nullptr;
    // Averaging type 0 hides the count. A missing type compares unequal to 0, so an entry with a
    // count but no averaging types still shows it.
    const bool shown = numbers && type != 0;
    averaging_numbers_label->setVisible(shown);
    averaging_number_spinbox->setVisible(shown);
    if (!numbers)
        return;
    // The tables give either bounds, which leave the count to the user, or one fixed number, which
    // is shown in a disabled box.
    if (const auto* bounds = std::get_if<CountRange>(numbers)) {
        averaging_number_spinbox->setEnabled(true);
        averaging_number_spinbox->set_limits(bounds->least, bounds->greatest);
    } else {
        averaging_number_spinbox->setEnabled(false);
        averaging_number_spinbox->setValue(std::get<int>(*numbers));
    }
}

void SpecTabContent::update_parameters()
{
    // Two passes: a rule reads other rows than its own, so all three have to be set up before the
    // first rule runs.
    for (int row = 0; row < 3; ++row) {
        parameter_float_edits[row]->blockSignals(true);
        update_parameter(row);
    }
    const UnitsEntry* entry = units_entry();
    bool any = false;
    if (entry)
        for (const auto& f : entry->parameters)
            any = any || f.has_value();
    // A selection without any parameter hides the whole group with its heading.
    parameters_group_widget->setVisible(any);
    for (int row = 0; row < 3; ++row) {
        if (entry) {
            const std::optional<ParameterField>& f = field(*entry, row);
            if (f && f->parameter_dependence) {
                // A dependence without a rule in the map is skipped here.
                const auto rule = parameters_dependency_functions.find(*f->parameter_dependence);
                if (rule != parameters_dependency_functions.end())
                    rule->second();
            }
        }
        parameter_float_edits[row]->blockSignals(false);
    }
}

void SpecTabContent::update_parameter(int index)
{
    const UnitsEntry* entry = units_entry();
    QLabel* label = parameter_labels[index];
    DecimalSpinBox* float_edit = parameter_float_edits[index];
    WholeSpinBox* int_edit = parameter_int_edits[index];
    QComboBox* choice_edit = parameter_combobox_edits[index];
    // All editors are hidden first, so a row that the new selection does not use disappears, and a
    // changed input type leaves no old editor behind.
    label->setVisible(false);
    float_edit->setVisible(false);
    int_edit->setVisible(false);
    choice_edit->setVisible(false);
    if (!entry || !field(*entry, index))
        return;
    const ParameterField& f = *field(*entry, index);
    label->setVisible(true);
    label->setText(f.name);
    switch (f.input_type) {
    case ParameterInputType::COMBOBOX: {
        choice_edit->setVisible(true);
        choice_edit->setEnabled(f.editable);
        // Rebuilding the list would otherwise call parameter_finished() and run the rules while
        // the other rows may still belong to the old selection.
        choice_edit->blockSignals(true);
        const std::vector<double> values = f.combobox_values.value_or(std::vector<double>{});
        const int previous = choice_edit->currentIndex();
        // The old position is kept where the new list reaches that far: position 3 survives in a
        // list of five and falls back to 0 in a list of two. A fixed value found in the list
        // overrides either.
        int restore = previous >= 0 && previous < static_cast<int>(values.size()) ? previous : 0;
        choice_edit->clear();
        for (std::size_t i = 0; i < values.size(); ++i) {
            choice_edit->addItem(choice_text(values[i]), values[i]);
            if (f.fixed_value && *f.fixed_value == values[i])
                restore = static_cast<int>(i);
        }
        choice_edit->setCurrentIndex(restore);
        choice_edit->blockSignals(false);
        break;
    }
    case ParameterInputType::INT:
        int_edit->setVisible(true);
        int_edit->setEnabled(f.editable);
        int_edit->blockSignals(true);
        if (f.fixed_value)
            int_edit->setValue(static_cast<int>(*f.fixed_value));
        // A bound that the tables leave open falls back to the widest range used for whole
        // numbers.
        int_edit->set_limits(f.min_value ? static_cast<int>(*f.min_value) : -INT_LIMIT,
                             f.max_value ? static_cast<int>(*f.max_value) : INT_LIMIT);
        int_edit->blockSignals(false);
        break;
    case ParameterInputType::DOUBLE:
        float_edit->setVisible(true);
        float_edit->setEnabled(f.editable);
        float_edit->blockSignals(true);
        if (f.fixed_value)
            float_edit->setValue(*f.fixed_value);
        float_edit->set_limits(f.min_value.value_or(-FLOAT_LIMIT), f.max_value.value_or(FLOAT_LIMIT));
        float_edit->blockSignals(false);
        // QDoubleSpinBox cuts a value to the range in force. With an old upper limit of 100 a
        // fixed value of 500 would arrive as 100, so it is set once more under the new limits.
        if (f.fixed_value) {
            float_edit->blockSignals(true);
            float_edit->setValue(*f.fixed_value);
            float_edit->blockSignals(false);
        }
        break;
    }
}

// Dependency rules

void SpecTabContent::fmin_freq_update()
{
    // The upper value has to be at least twice the lower one, and here the lower one gives way.
    // With 1000 above, 600 becomes 500.
    const double max_value = parameter_float_edits[1]->value() / 2;
    if (parameter_float_edits[0]->value() > max_value)
        set_finite(parameter_float_edits[0], max_value);
}

void SpecTabContent::fmax_freq_update()
{
    // The same condition with the upper value giving way: 600 below raises 1000 to 1200.
    const double min_value = parameter_float_edits[0]->value() * 2;
    if (parameter_float_edits[1]->value() < min_value)
        set_finite(parameter_float_edits[1], min_value);
}

void SpecTabContent::fmin_harm_update()
{
    // Harmonics obey the same factor of two and use the same decimal boxes of rows 0 and 1.
    fmin_freq_update();
}

void SpecTabContent::fmax_harm_update()
{
    fmax_freq_update();
}

void SpecTabContent::fmin_freq_combobox_update()
{
    QComboBox* box = parameter_combobox_edits[0];
    if (box->currentIndex() < 0)
        return;
    const double max_value = parameter_float_edits[1]->value() / 2;
    const double current_value = box->itemData(box->currentIndex(), Qt::UserRole).toDouble();
    // Written as a negation so that a NaN on either side also ends here and leaves the choice
    // alone.
    if (!(current_value > max_value))
        return;
    std::vector<double> values;
    for (int i = 0; i < box->count(); ++i)
        values.push_back(box->itemData(i, Qt::UserRole).toDouble());
    // The replacement lies strictly below the limit. With choices 1, 2, 5 and 10 and an upper
    // value of 10 the limit is 5: a current 10 falls to 2, while a current 5 would have stayed. If
    // no choice is below the limit, the box keeps its item.
    if (const std::optional<int> index = spec_rules::last_choice_below(values, max_value))
        box->setCurrentIndex(*index);
}

void SpecTabContent::fmax_freq_combobox_update()
{
    const QComboBox* box = parameter_combobox_edits[0];
    if (box->currentIndex() < 0)
        return;
    // The list value is the fixed side here: a choice of 20 demands at least 40 in row 1.
    const double min_value = box->itemData(box->currentIndex(), Qt::UserRole).toDouble() * 2;
    if (parameter_float_edits[1]->value() < min_value)
        set_finite(parameter_float_edits[1], min_value);
}

void SpecTabContent::harm_x2_update()
{
    WholeSpinBox* second = parameter_int_edits[1];
    // The bounds are those of the second box, so update_parameter() has to set them first. With a
    // maximum of 100 a first harmonic of 70 gives 100 and not 140.
    second->setValue(spec_rules::doubled_harmonic(parameter_int_edits[0]->value(), second->minimum(), second->maximum()));
}

void SpecTabContent::env_range_update()
{
    // Row 1 holds the filter frequency as a whole number; 10000 allows a range of up to 1300.
    const double max_value = spec_rules::envelope_cap(parameter_int_edits[1]->value());
    DecimalSpinBox* range = parameter_float_edits[0];
    if (range->value() > max_value)
        range->setValue(max_value);
    // Set even when the value already fits, so that the user cannot type beyond what the filter
    // allows. With a larger filter the limit rises again.
    range->set_highest(max_value);
}

void SpecTabContent::waveform_fmin_update()
{
    const UnitsEntry* entry = units_entry();
    if (!entry || !field(*entry, 0) || !field(*entry, 0)->combobox_values)
        return;
    const std::vector<double>& values = *field(*entry, 0)->combobox_values;
    const double max_value = parameter_float_edits[1]->value() / 2;
    // Counted from the table and not from the box, which may hold a list shortened by an earlier
    // run. That way a higher upper value brings the dropped choices back.
    const int count = spec_rules::leading_choices(values, max_value);
    QComboBox* box = parameter_combobox_edits[0];
    const int current_index = box->currentIndex();
    // A stored choice the list does not offer stays shown as it is, until the list offers it.
    const bool extra = is_extra(box, current_index);
    // Text and data are copied now, because clear() removes the item they come from.
    const QString extra_text = box->itemText(current_index);
    const QVariant extra_data = box->itemData(current_index, Qt::UserRole);
    box->clear();
    for (int i = 0; i < count; ++i)
        box->addItem(choice_text(values[static_cast<std::size_t>(i)]), values[static_cast<std::size_t>(i)]);
    // If the list shrinks below the current position, its last choice is taken: position 4 among
    // three becomes 2. With no choice left the box has no current item.
    if (!extra)
        box->setCurrentIndex(spec_rules::kept_choice(current_index, count));
    else if (!select_value(box, extra_data.toDouble()))
        add_extra_item(box, extra_text, extra_data);
}

void SpecTabContent::waveform_fmax_update()
{
    // Without a sample size row 1 keeps its value, but the list of row 0 is still rebuilt from it.
    if (const std::optional<double> samples = sample_size())
        set_finite(parameter_float_edits[1],
                   spec_rules::waveform_upper_frequency(*samples, parameter_float_edits[2]->value()));
    // Setting a box by code does not send editingFinished, so the rule for row 0 has to be called
    // here to follow the new upper value.
    waveform_fmin_update();
}

void SpecTabContent::waveform_fmax_harm_update()
{
    // Zero turns give infinity, which set_finite() holds back, so row 1 keeps its former value.
    if (const std::optional<double> samples = sample_size())
        set_finite(parameter_float_edits[1],
                   spec_rules::waveform_upper_harmonic(*samples, parameter_float_edits[2]->value()));
}

void SpecTabContent::waveform_range_update()
{
    // With 1024 samples and a filter of 10000, a period of 400 ms gives a range of 1000; at 100 ms
    // the computed 4000 is cut to 1300.
    if (const std::optional<double> samples = sample_size())
        set_finite(parameter_float_edits[0],
                   spec_rules::waveform_range(*samples, parameter_float_edits[2]->value(),
                                              parameter_int_edits[1]->value()));
}

void SpecTabContent::waveform_period_update()
{
    const std::optional<double> samples = sample_size();
    if (!samples)
        return;
    const double tmin = spec_rules::shortest_period(*samples, parameter_int_edits[1]->value());
    // A filter of 0 makes the shortest period infinite; neither the value nor the limit of the
    // period is touched then.
    if (!std::isfinite(tmin))
        return;
    DecimalSpinBox* period = parameter_float_edits[2];
    // With 1024 samples and a filter of 10000 the limit is about 326.5 ms, so a period of 100 is
    // raised to it and one of 400 stays.
    if (period->value() < tmin) {
        period->setValue(tmin);
        period->set_lowest(tmin);
        // The raised period lowers the range that can be reached, so row 0 is computed again. In
        // the other branch the period has not moved and the limit alone is renewed.
        waveform_range_update();
    } else {
        period->set_lowest(tmin);
    }
}

// Validity and alert rows

void SpecTabContent::alert_type_combobox_changed()
{
    update_alert_levels();
    parameters_changed();
}

void SpecTabContent::alert_lower_checkbox_changed(int checked)
{
    show_checked(lower_level_label, lower_level_edit, checked);
    parameters_changed();
}

void SpecTabContent::alert_upper_checkbox_changed(int checked)
{
    show_checked(upper_level_label, upper_level_edit, checked);
    parameters_changed();
}

void SpecTabContent::alert_lower_edit_changed()
{
    parameters_changed();
}

void SpecTabContent::alert_upper_edit_changed()
{
    parameters_changed();
}

void SpecTabContent::relative_alert_level_checkbox_changed(int index, int checked)
{
    show_checked(relative_alert_level_labels[index], relative_alert_level_edits[index], checked);
    parameters_changed();
}

void SpecTabContent::relative_alert_level_edit_changed(int)
{
    parameters_changed();
}

void SpecTabContent::alert_level_checkbox_changed(int index, int checked)
{
    show_checked(alert_level_labels[index], alert_level_edits[index], checked);
    parameters_changed();
}

void SpecTabContent::alert_level_edit_changed(int)
{
    parameters_changed();
}

void SpecTabContent::update_alert_combobox()
{
    const CaptureTypeEntry* entry = capture_entry();
    // Blocked because the cascade calls update_alert_levels() itself, once the list is complete.
    alert_type_combobox->blockSignals(true);
    alert_type_combobox->clear();
    if (entry)
        for (const int type : entry->alert_types)
            add_item(alert_type_combobox, alert_type_names.value(type, QString::number(type)), type);
    alert_type_combobox->blockSignals(false);
}

void SpecTabContent::update_alert_levels()
{
    const std::optional<int> type = current_code(alert_type_combobox);
    alert_levels_group_widget->setVisible(type && *type != 0);
    // Alert type 0 has no levels. The rows stay untouched behind the hidden group.
    if (!type || *type == 0)
        return;
    const auto names = alert_level_names.find(*type);
    for (int i = 0; i < alert_level_checkboxes.size(); ++i) {
        const std::optional<QString> name =
            names == alert_level_names.end() ? std::nullopt : names->second[static_cast<std::size_t>(i)];
        // Ticks and values are not reset when the alert type changes. A level hidden under one
        // type comes back with its old state under another type that names it.
        const bool checked = alert_level_checkboxes[i]->isChecked();
        alert_level_checkboxes[i]->setVisible(name.has_value());
        // A row shows its box or its placeholder, and neither when the alert type has no such
        // level.
        alert_level_edits[i]->setVisible(name && checked);
        alert_level_labels[i]->setVisible(name && !checked);
        if (name)
            alert_level_checkboxes[i]->setText(*name);
    }
}

// Showing the stored capture specification

void SpecTabContent::update_content()
{
    // Also runs on a form already filled, after a save with changes and after a lock event, so
    // nothing here may rely on fresh widgets.
    const BaseCaptureSpecification& spec = *spec_;
    name_edit->setText(spec.name());
    description_edit->setText(spec.description());

    // Selected from the top of the chain down. A new current item runs the cascade that fills the
    // boxes below; selecting the units first would have them cleared again by the capture type. An
    // unknown capture type empties the range box, and the stored range is then added to it as an
    // extra item.
    select_or_add(capt_type_combobox, spec.capt_type(), capture_type_text(spec.capt_type()));
    // These lookups use the stored codes and not the boxes, so they tell whether the tables know
    // the stored combination whatever the form shows.
    const CaptureTypeEntry* capture = qd.parameters_dict.find(spec.capt_type());
    const RangeEntry* range = capture ? capture->range_types.find(spec.capt_range_type()) : nullptr;
    select_or_add(range_type_combobox, spec.capt_range_type(),
                  range ? range->name : QString::number(spec.capt_range_type()));
    const UnitsEntry* units = range ? range->unit_types.find(spec.capt_units_type()) : nullptr;
    select_or_add(units_combobox, spec.capt_units_type(),
                  unit_types_names.value(spec.capt_units_type(), QString::number(spec.capt_units_type())));
    unknown_selection_ = units == nullptr;
    select_or_add(surface_type_combobox, spec.capt_temp_surface_type(),
                  surface_types_names.value(spec.capt_temp_surface_type(),
                                            QString::number(spec.capt_temp_surface_type())));

    if (units) {
        // Resolution and averaging are shown after the units, whose cascade refills the resolution
        // box.
        if (units->resolution)
            select_or_add(resolution_combobox, spec.capt_resolution_type(),
                          resolution_text(units, spec.capt_resolution_type()));
        if (units->averaging_types)
            select_or_add(averaging_type_combobox, spec.average_type(),
                          averaging_types_names.value(spec.average_type(), QString::number(spec.average_type())));
        if (units->averaging_numbers)
            show_value(averaging_number_spinbox, spec.average_count());
        show_parameters(units);
    } else {
        show_unknown_parameters();
    }

    const auto show_setting = [](QCheckBox* checkbox, DecimalSpinBox* edit, QLineEdit* label, bool enabled,
                                 double value) {
        // With signals blocked neither show_checked() nor parameters_changed() runs, which is why
        // the lambda switches the visibility itself.
        checkbox->blockSignals(true);
        edit->blockSignals(true);
        checkbox->setChecked(enabled);
        show_value(edit, value);
        edit->setVisible(enabled);
        label->setVisible(!enabled);
        checkbox->blockSignals(false);
        edit->blockSignals(false);
    };
    show_setting(lower_level_checkbox, lower_level_edit, lower_level_label, spec.min_valid_enabled(),
                 spec.min_valid_value());
    show_setting(upper_level_checkbox, upper_level_edit, upper_level_label, spec.max_valid_enabled(),
                 spec.max_valid_value());

    alert_type_combobox->blockSignals(true);
    // Filled anew even when the capture type is unchanged, so an extra item left by an earlier
    // fill does not remain in the list.
    alert_type_combobox->clear();
    if (capture)
        for (const int type : capture->alert_types)
            add_item(alert_type_combobox, alert_type_names.value(type, QString::number(type)), type);
    select_or_add(alert_type_combobox, spec.alert_type(),
                  alert_type_names.value(spec.alert_type(), QString::number(spec.alert_type())));
    alert_type_combobox->blockSignals(false);
    alert_levels_group_widget->setVisible(spec.alert_type() != 0);

    const RelativeLevelSwitches relative_enabled = spec.alert_relative_levels_enabled();
    const RelativeLevels relative = spec.alert_relative_levels();
    for (std::size_t i = 0; i < relative_enabled.size(); ++i)
        show_setting(relative_alert_level_checkboxes[int(i)], relative_alert_level_edits[int(i)],
                     relative_alert_level_labels[int(i)], relative_enabled[i], relative[i]);

    const auto names = alert_level_names.find(spec.alert_type());
    const AlertLevelSwitches levels_enabled = spec.alert_levels_enabled();
    const AlertLevels levels = spec.alert_levels();
    for (std::size_t i = 0; i < levels_enabled.size(); ++i) {
        const int row = static_cast<int>(i);
        // The alert type decides which of the levels exist; a type without an entry in the map has
        // none.
        const std::optional<QString> caption = names == alert_level_names.end() ? std::nullopt : names->second[i];
        QCheckBox* checkbox = alert_level_checkboxes[row];
        if (caption) {
            checkbox->setVisible(true);
            checkbox->setText(*caption);
            show_setting(checkbox, alert_level_edits[row], alert_level_labels[row], levels_enabled[i], levels[i]);
        } else {
            // The form shows nothing for this level, but the stored one is not lost: form_values()
            // leaves it unset, and pending_change() then keeps what is stored as long as the alert
            // type stays.
            show_setting(checkbox, alert_level_edits[row], alert_level_labels[row], false, 0.0);
            checkbox->setText(QString());
            checkbox->setVisible(false);
            // show_setting() has just made the placeholder visible for the unticked state, so it
            // has to be hidden again.
            alert_level_labels[row]->setVisible(false);
        }
    }

    // A null units sets unknown_selection_, so in the other branch units can be dereferenced.
    if (capture_settings_frozen()) {
        disable_capture_settings();
    } else {
        // The rules give the limits and choices that follow from the stored values; a value they
        // would correct stays shown as stored until it is edited.
        run_dependency_rules();
        show_stored_values(*units);
    }
    // Taken after the rules and the second showing. Whatever the boxes round or the fill itself
    // has moved is part of the snapshot and does not count as an edit later.
    loaded_ = form_values();
    // The slots that ran during the fill have marked the tab dirty; nothing has been edited yet.
    set_dirty(false);
}

void SpecTabContent::show_parameters(const UnitsEntry* entry)
{
    const CaptureParameters stored = spec_->capt_parameters();
    for (int row = 0; row < 3; ++row)
        if (const std::optional<ParameterField>& f = field(*entry, row)) {
            // The editor and its limits come first and the stored value after them, because this
            // call may put a default or a fixed value into the box.
            update_parameter(row);
            show_stored_parameter(*f, row, stored[static_cast<std::size_t>(row)]);
        }
}

void SpecTabContent::show_stored_parameter(const ParameterField& f, int row, double value)
{
    // The inverse of form_values(), which multiplies. With a multiplier of 1000 a stored 5000 is
    // shown as 5 and saved as 5000 again.
    if (f.save_multiplier)
        value /= *f.save_multiplier;
    switch (f.input_type) {
    case ParameterInputType::COMBOBOX:
        select_or_add(parameter_combobox_edits[row], value, choice_text(value));
        break;
    case ParameterInputType::INT:
        show_value(parameter_int_edits[row], value);
        break;
    case ParameterInputType::DOUBLE:
        show_value(parameter_float_edits[row], value);
        break;
    }
}

void SpecTabContent::show_stored_values(const UnitsEntry& entry)
{
    if (entry.resolution) {
        // The blockers here and below keep the stored values from starting the rules again, which
        // would correct them at once. Each blocker restores the former state at the end of its
        // scope.
        const QSignalBlocker blocker(resolution_combobox);
        select_or_add(resolution_combobox, spec_->capt_resolution_type(),
                      resolution_text(&entry, spec_->capt_resolution_type()));
    }
    const CaptureParameters stored = spec_->capt_parameters();
    for (int row = 0; row < 3; ++row) {
        const std::optional<ParameterField>& f = field(entry, row);
        if (!f)
            continue;
        const QSignalBlocker choice(parameter_combobox_edits[row]);
        const QSignalBlocker whole(parameter_int_edits[row]);
        const QSignalBlocker decimal(parameter_float_edits[row]);
        show_stored_parameter(*f, row, stored[static_cast<std::size_t>(row)]);
    }
}

void SpecTabContent::show_unknown_parameters()
{
    const CaptureParameters stored = spec_->capt_parameters();
    parameters_group_widget->setVisible(true);
    const QString word = QCoreApplication::translate("tervalis::SpecTabContent", "Parameter");
    for (int row = 0; row < 3; ++row) {
        parameter_labels[row]->setText(word + QLatin1Char(' ') + QString::number(row + 1));
        parameter_labels[row]->setVisible(true);
        parameter_int_edits[row]->setVisible(false);
        parameter_combobox_edits[row]->setVisible(false);
        parameter_float_edits[row]->setVisible(true);
        // Without a table entry neither an input type nor a multiplier is known, so every stored
        // number appears unscaled in a decimal box.
        show_value(parameter_float_edits[row], stored[static_cast<std::size_t>(row)]);
    }
    resolution_label->setText(QCoreApplication::translate("tervalis::SpecTabContent", "Resolution"));
    resolution_label->setVisible(true);
    resolution_combobox->setVisible(true);
    // The list is reduced to the stored code alone, as nothing tells which others would fit.
    resolution_combobox->clear();
    add_extra_item(resolution_combobox, QString::number(spec_->capt_resolution_type()), spec_->capt_resolution_type());
    averaging_type_label->setVisible(true);
    averaging_type_combobox->setVisible(true);
    averaging_type_combobox->clear();
    add_extra_item(averaging_type_combobox,
                   averaging_types_names.value(spec_->average_type(), QString::number(spec_->average_type())),
                   spec_->average_type());
    averaging_numbers_label->setVisible(true);
    averaging_number_spinbox->setVisible(true);
    show_value(averaging_number_spinbox, spec_->average_count());
    surface_type_label->setVisible(true);
    surface_type_combobox->setVisible(true);
}

void SpecTabContent::run_dependency_rules()
{
    const UnitsEntry* entry = units_entry();
    if (!entry)
        return;
    // Rows are taken from 0 to 2, and a rule sees what the rules of the rows before it have set.
    for (int row = 0; row < 3; ++row) {
        const std::optional<ParameterField>& f = field(*entry, row);
        if (!f || !f->parameter_dependence)
            continue;
        const auto rule = parameters_dependency_functions.find(*f->parameter_dependence);
        if (rule != parameters_dependency_functions.end())
            rule->second();
    }
    // Follows the loop, since the rules may have moved rows 1 and 2, from which a relative
    // resolution is computed.
    update_resolution_value();
}

void SpecTabContent::disable_capture_settings()
{
    // The name, the description, the validity limits and the alert rows are not listed: they stay
    // open for editing on a frozen specification.
    for (QWidget* input : std::initializer_list<QWidget*>{capt_type_combobox, range_type_combobox, units_combobox,
                                                          surface_type_combobox, resolution_combobox,
                                                          averaging_type_combobox, averaging_number_spinbox})
        input->setEnabled(false);
    for (int row = 0; row < 3; ++row) {
        parameter_float_edits[row]->setEnabled(false);
        parameter_int_edits[row]->setEnabled(false);
        parameter_combobox_edits[row]->setEnabled(false);
    }
}

// Saving

SpecTabContent::FormValues SpecTabContent::form_values() const
{
    FormValues values;
    values.name = name_edit->text();
    values.description = description_edit->text();
    values.capt_type = current_code(capt_type_combobox);
    values.capt_range_type = current_code(range_type_combobox);
    values.capt_units_type = current_code(units_combobox);
    values.capt_temp_surface_type = current_code(surface_type_combobox);
    // With an unknown selection the fields in this block stay unset, in the loaded snapshot as in
    // later ones, so they never look changed.
    if (const UnitsEntry* entry = units_entry()) {
        // Unset means that the selection has no such setting, while 0 stands for an empty box.
        // pending_change() relies on the difference between the two.
        if (entry->resolution)
            values.capt_resolution_type = current_code(resolution_combobox).value_or(0);
        if (entry->averaging_types)
            values.average_type = current_code(averaging_type_combobox).value_or(0);
        if (entry->averaging_numbers)
            values.average_count = averaging_number_spinbox->value();
        for (int row = 0; row < 3; ++row)
            if (const std::optional<ParameterField>& f = field(*entry, row)) {
                double value = row_value(*f, row);
                // Snapshots hold stored units, so they can be written without another conversion.
                if (f->save_multiplier)
                    value *= *f->save_multiplier;
                values.capt_parameters[static_cast<std::size_t>(row)] = value;
            }
    }
    values.min_valid = {lower_level_checkbox->isChecked(), lower_level_edit->value()};
    values.max_valid = {upper_level_checkbox->isChecked(), upper_level_edit->value()};
    values.alert_type = current_code(alert_type_combobox);
    for (int i = 0; i < 2; ++i)
        values.alert_relative_levels[static_cast<std::size_t>(i)] = {relative_alert_level_checkboxes[i]->isChecked(),
                                                                     relative_alert_level_edits[i]->value()};
    // A level that the alert type does not name stays unset, which differs from one that is shown
    // and unticked.
    const auto names = values.alert_type ? alert_level_names.find(*values.alert_type) : alert_level_names.end();
    if (names != alert_level_names.end())
        for (int i = 0; i < 4; ++i)
            if (names->second[static_cast<std::size_t>(i)])
                values.alert_levels[static_cast<std::size_t>(i)] =
                    Setting{alert_level_checkboxes[i]->isChecked(), alert_level_edits[i]->value()};
    return values;
}

CaptureSpecChange SpecTabContent::pending_change(bool capture_settings) const
{
    const BaseCaptureSpecification& spec = *spec_;
    const FormValues now = form_values();
    const FormValues& loaded = loaded_;
    CaptureSpecChange change;
    // An edit counts only if it differs from the fill and from what is stored now. A name typed
    // back to its old wording is not written.
    if (now.name != loaded.name && now.name != spec.name())
        change.name = now.name;
    if (now.description != loaded.description && now.description != spec.description())
        change.description = now.description;

    if (capture_settings) {
        set_code(change.capt_type, now.capt_type, loaded.capt_type, spec.capt_type());
        set_code(change.capt_range_type, now.capt_range_type, loaded.capt_range_type, spec.capt_range_type());
        set_code(change.capt_units_type, now.capt_units_type, loaded.capt_units_type, spec.capt_units_type());
        set_code(change.capt_temp_surface_type, now.capt_temp_surface_type, loaded.capt_temp_surface_type,
                 spec.capt_temp_surface_type());
        // After a new selection every capture setting is what the form shows (0 where the
        // selection has none); otherwise a setting keeps its stored value until it is changed.
        const bool reselected = now.capt_type != loaded.capt_type || now.capt_range_type != loaded.capt_range_type
                                || now.capt_units_type != loaded.capt_units_type;
        const auto setting = [&](std::optional<int>& target, const std::optional<int>& shown,
                                 const std::optional<int>& was, int stored) {
            // With 2 stored and loaded and 4 shown, 4 is written. After a new selection without
            // this setting the shown value is unset, so a stored 2 becomes 0.
            const int value = reselected || shown != was ? shown.value_or(0) : stored;
            if (value != stored)
                target = value;
        };
        setting(change.capt_resolution_type, now.capt_resolution_type, loaded.capt_resolution_type,
                spec.capt_resolution_type());
        setting(change.average_type, now.average_type, loaded.average_type, spec.average_type());
        setting(change.average_count, now.average_count, loaded.average_count, spec.average_count());
        const CaptureParameters stored = spec.capt_parameters();
        CaptureParameters parameters = stored;
        // Compared with the snapshot in double, so an untouched parameter keeps its stored float
        // bit for bit. The three go out as one array when at least one of them differs.
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (reselected || now.capt_parameters[i] != loaded.capt_parameters[i])
                parameters[i] = static_cast<float>(now.capt_parameters[i].value_or(0.0));
        if (!same(parameters, stored))
            change.capt_parameters = parameters;
    }

    const auto limit = [&](std::optional<bool>& enabled_target, std::optional<float>& value_target,
                           const Setting& shown, const Setting& was, bool stored_enabled, float stored_value) {
        // The tick is compared with the stored switch directly, since it cannot suffer from
        // rounding as the value can.
        if (shown.enabled != stored_enabled)
            enabled_target = shown.enabled;
        // No reset here: the limits do not depend on any selection in the form. The relative
        // levels below are treated the same way.
        const float value = setting_value(shown, was, stored_value, false);
        if (!same(value, stored_value))
            value_target = value;
    };
    limit(change.min_valid_enabled, change.min_valid_value, now.min_valid, loaded.min_valid, spec.min_valid_enabled(),
          spec.min_valid_value());
    limit(change.max_valid_enabled, change.max_valid_value, now.max_valid, loaded.max_valid, spec.max_valid_enabled(),
          spec.max_valid_value());

    set_code(change.alert_type, now.alert_type, loaded.alert_type, spec.alert_type());
    const RelativeLevelSwitches stored_relative_enabled = spec.alert_relative_levels_enabled();
    const RelativeLevels stored_relative = spec.alert_relative_levels();
    RelativeLevelSwitches relative_enabled = stored_relative_enabled;
    RelativeLevels relative = stored_relative;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        // Copied one by one and compared as a whole afterwards, because the switches are written
        // as one array.
        relative_enabled[i] = now.alert_relative_levels[i].enabled;
        relative[i] = setting_value(now.alert_relative_levels[i], loaded.alert_relative_levels[i], stored_relative[i],
                                    false);
    }
    if (relative_enabled != stored_relative_enabled)
        change.alert_relative_levels_enabled = relative_enabled;
    if (!same(relative, stored_relative))
        change.alert_relative_levels = relative;

    // A level the alert type lacks keeps its stored value until the alert type changes.
    const bool retyped = now.alert_type != loaded.alert_type;
    const AlertLevelSwitches stored_levels_enabled = spec.alert_levels_enabled();
    const AlertLevels stored_levels = spec.alert_levels();
    AlertLevelSwitches levels_enabled = stored_levels_enabled;
    AlertLevels levels = stored_levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (const std::optional<Setting>& shown = now.alert_levels[i]) {
            levels_enabled[i] = shown->enabled;
            // After a new alert type an unticked level does not carry on a number meant for the
            // old type: retyped acts as the reset, and 0 is written.
            levels[i] = setting_value(*shown, loaded.alert_levels[i], stored_levels[i], retyped);
        } else if (retyped) {
            // Moving from a type with four levels to one that names the first two switches the
            // last two off and sets them to 0.
            levels_enabled[i] = false;
            levels[i] = 0.0f;
        }
    }
    if (levels_enabled != stored_levels_enabled)
        change.alert_levels_enabled = levels_enabled;
    if (!same(levels, stored_levels))
        change.alert_levels = levels;
    return change;
}

bool SpecTabContent::save_changes()
{
    // Leaving a box ends its edit: a typed value is taken, within the box's limits.
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        if (box->hasFocus())
            box->clearFocus();
    // Asked once, so the change and the test for lost settings go by the same answer.
    const bool locked = spec_->is_locked();
    // The name, the limits and the alert settings are collected in any case; capture settings only
    // when they may be written.
    CaptureSpecChange change = pending_change(!locked && !unknown_selection_);
    // A lock that came unannounced: the shown capture settings are not saved.
    const bool capture_settings_lost =
        locked && !unknown_selection_ && has_capture_settings(pending_change(true));
    if (!empty_change(change)) {
        change.last_change_datetime = QDateTime::currentDateTime();
        // Rating every measurement again takes seconds for thousands of them.
        const SpecChangeKinds kinds = classify_spec_change(*spec_, change);
        // The optional puts up the wait cursor only for a change that needs it, and takes it down
        // when this block is left, by an exception as well.
        std::optional<WaitCursor> wait;
        if (kinds.data_reliability_changed || kinds.alert_settings_changed)
            wait.emplace();
        // An error passes on from here. The form is then neither refilled nor marked unchanged, so
        // the edits are still there for another try.
        project_control().change_spec_parameters(spec_, change);
    }
    // The stamp set above does not matter here, as it went only into a change that was not empty.
    // The refill takes a new snapshot of what is now stored; for refused settings it puts the
    // stored values back into the form.
    if (capture_settings_lost || !empty_change(change))
        update_content();
    set_dirty(false);
    // Comes after the refill, so the form behind the message already shows the settings that were
    // kept.
    if (capture_settings_lost)
        prompts().warning(this, QCoreApplication::translate("tervalis::SpecTabContent", "Capture specification locked"),
                          QCoreApplication::translate("tervalis::SpecTabContent", "The capture specification is locked: its capture settings were not changed."),
                          spec_->name());
    return true;
}

bool SpecTabContent::deletion_affected(const ChangedObject& deleted_object) const
{
    // Other alternatives of the variant do not concern this tab. The cast to the base makes both
    // sides pointers of the same type before the addresses are compared.
    const auto* object = std::get_if<std::shared_ptr<BaseObject>>(&deleted_object);
    return object && object->get() == static_cast<const BaseObject*>(spec_.get());
}

void SpecTabContent::object_event(const std::shared_ptr<BaseProject>&, const std::shared_ptr<BaseObject>& db_object,
                                  const ObjectEventPtr& event)
{
    // Events of other objects and other kinds of events are ignored.
    if (db_object.get() != static_cast<const BaseObject*>(spec_.get()) || !dynamic_cast<const LockEvent*>(event.get()))
        return;
    // Reads the specification and its lock anew and replaces unsaved edits in the form with the
    // stored values. Guarded, because the caller is the notification and not the user's own
    // action.
    guarded("object_event", [this] { update_content(); });
}

}  // namespace tervalis
