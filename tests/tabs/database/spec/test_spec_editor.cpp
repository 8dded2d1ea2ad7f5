/*
 * Drives the specification editor through a real tab frame and checks what reaches the stored
 * specification. A typical test builds a specification with make_spec(), shows it with open(),
 * changes widgets through choose(), finish() or type_into(), saves through the frame and reads the
 * specification back. Two rules run through the tests: loading must not mark the form as changed,
 * and a value that was not edited must be saved exactly as stored, even where the box shows it
 * rounded. Controller events reach the editor through the connection made in open(), which the
 * lock tests depend on.
 */
#include <gtest/gtest.h>

#include "fixtures/controller.h"
#include "support/scriptedprompts.h"
#include "tabs/database/spec/speceditor.h"
#include "tabs/nodes/database/spec.h"
#include "tabs/registry.h"
#include "tabs/widgets/tab.h"
#include "widgets/numberentry.h"
#include "widgets/projectedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QStandardItemModel>

#include <cmath>
#include <cstring>

namespace tervalis {
namespace {

using testing::ScriptedPrompts;

// Compares the bytes rather than the numbers, so a value that went through a rounded box and came
// back slightly different fails, and so does 0 turned into -0. Both arrays must hold floats and
// have the same length.
bool bit_identical(const CaptureParameters& a, const CaptureParameters& b)
{
    return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

QStringList item_texts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The result is also false for an index without an item, such as -1, and for a model of another
// class. The tests therefore check the current text as well when they expect a disabled item.
bool item_enabled(const QComboBox* box, int index)
{
    const auto* model = qobject_cast<const QStandardItemModel*>(box->model());
    return model && model->item(index) && model->item(index)->isEnabled();
}

// Chooses the item carrying `data`, as a person picking it would.
void choose(QComboBox* box, double data)
{
    // The data are matched by number, not by position or text, so one helper serves type codes
    // such as 5 and frequency choices such as 2500.
    const int index = box->findData(data);
    // A missing item ends this helper only; the calling test records the failure and runs on with
    // the old selection.
    ASSERT_GE(index, 0) << data;
    // Qt reports an index change only if the index differs, so choosing the current item again
    // sets off no rules.
    box->setCurrentIndex(index);
}

// Types a value and leaves the box.
void finish(QDoubleSpinBox* box, double value)
{
    // setValue rounds to the decimals of the box and holds the value within its limits, but it
    // does not raise editingFinished. That signal is raised by hand, even when the value stays the
    // same.
    box->setValue(value);
    emit box->editingFinished();
}

void finish(QSpinBox* box, int value)
{
    box->setValue(value);
    emit box->editingFinished();
}

class SpecEditorTest : public testing::ControllerTest {
protected:
    void TearDown() override
    {
        // The frame goes first, so the editor and its connection to the controller are gone before
        // the base fixture tears down.
        frame_.reset();
        ControllerTest::TearDown();
    }

    std::shared_ptr<BaseCaptureSpecification> make_spec(CaptureSpecOptions options)
    {
        // Database, unit and point are created on the first call and then reused, so all
        // specifications of one test lie under the same point.
        if (!point_) {
            const auto database = control().create_database({.name = QStringLiteral("DB1")});
            const auto unit = control().create_unit(database, {.name = QStringLiteral("Pump")});
            point_ = control().create_point(unit, {.name = QStringLiteral("P1")});
        }
        // Only unnamed specifications draw on the counter, which gives S1, S2 and so on within one
        // test.
        if (!options.name)
            options.name = QStringLiteral("S%1").arg(++specs_);
        return control().create_spec(point_, options);
    }

    // The editor in its tab frame, shown, receiving the controller's events as the central area
    // passes them on.
    SpecTabContent& open(const std::shared_ptr<BaseCaptureSpecification>& spec)
    {
        // A second call destroys the earlier frame together with its editor, so references and
        // widget pointers taken from an earlier open() must not be used after it.
        frame_ = std::make_unique<TabWidget>(std::make_shared<SpecNode>(spec), SpecTabContent::kind);
        TabWidget* frame = frame_.get();
        // The frame is the context object of the connection, so Qt drops the connection when the
        // frame is destroyed and the captured pointer is not used after that.
        QObject::connect(&control(), &ProjectControl::object_event_signal, frame,
                         [frame](const std::shared_ptr<BaseProject>& project, const std::shared_ptr<BaseObject>& object,
                                 const ObjectEventPtr& event) { frame->object_event(project, object, event); });
        frame->resize(700, 1200);
        // isVisible() is true only when all parents are shown too, so the visibility checks need a
        // shown frame. isHidden() looks at the widget's own flag.
        frame->show();
        // The cast is unchecked; it relies on SpecTabContent::kind having built the content.
        return *static_cast<SpecTabContent*>(frame->tab_content());
    }

    std::unique_ptr<TabWidget> frame_;
    // Lives as long as the fixture; the test of the unannounced lock counts the warnings through
    // it.
    testing::ScopedPrompts prompts_;
    std::shared_ptr<BasePoint> point_;
    int specs_ = 0;
};

// Returns a fresh copy at each call, so a test can alter its own options and still call this again
// for the unaltered values to compare with.
CaptureSpecOptions spectrum_frequency()
{
    CaptureSpecOptions o;
    o.capt_type = 5;
    o.capt_range_type = 1;
    o.capt_units_type = 1;
    o.capt_resolution_type = 3;
    o.capt_parameters = {10.0f, 1000.0f, 0.0f};
    return o;
}

TEST_F(SpecEditorTest, OffersEveryCaptureTypeButManualAndIsRegistered)
{
    SpecTabContent& editor = open(make_spec({}));
    EXPECT_EQ(item_texts(editor.capt_type_combobox),
              (QStringList{"Overall Level", "Crest Factor", "Kurtosis", "Amplitude/Phase", "Spectrum", "Waveform",
                           "Temperature"}));
    // Position and stored code differ by one here, as item 0 carries code 1. Tests must go by the
    // item data, as choose() does.
    EXPECT_EQ(editor.capt_type_combobox->itemData(0).toInt(), 1);
    // Compares addresses: the registry must hand out this very kind object, not an equal one.
    EXPECT_EQ(make_default_tabs()->find(NodeKind::SPEC), &SpecTabContent::kind);
    EXPECT_TRUE(SpecTabContent::kind.editable);
    EXPECT_FALSE(SpecTabContent::kind.duplicate_allowed);
    EXPECT_TRUE(SpecTabContent::kind.project_affected);
}

// Every kind of capture opens clean, showing what is stored, and a save of it writes and announces
// nothing. Fault: where the dependency rules derived another value from the stored ones (a waveform
// of the reports' plant: 200 ms where Standard fixes 100 ms, so an upper frequency of 500 Hz in
// place of the stored 1000 Hz) the editor opened marked as changed and a save wrote the value the
// rules derived.
TEST_F(SpecEditorTest, EveryCaptureOpensCleanShowingTheStoredValuesAndAnUntouchedSaveWritesNothing)
{
    // The averaging and surface fields default to zero, so a row names them only where they
    // matter.
    struct Case {
        int type, range, units, resolution;
        CaptureParameters parameters;
        int average_type = 0, average_count = 0, surface = 0;
    };
    // Rows that agree with the rules and rows that the rules would correct must behave alike on
    // loading. Two envelope rows differ only in a lower value of 122.5 against 122.49986; both
    // show as 122.50 at two decimals, so only the comparison of bits after the save tells them
    // apart.
    const Case cases[] = {
        // As the tables derive them.
        {1, 0, 0, 0, {100, 10000, 0}},
        {1, 0, 1, 0, {10, 1000, 0}, 1, 8},
        {1, 1, 2, 0, {10, 1000, 0}},
        {2, 0, 0, 4, {500, 10000, 100}},  // 4096 samples for 10000 Hz over 100 ms
        {2, 1, 0, 7, {500, 10000, 1000}, 2, 4},
        {3, 0, 2, 0, {2, 1000, 100}},
        {3, 1, 1, 0, {2, 1000, 100}},
        {4, 2, 1, 0, {100, 200, 0}},
        {4, 2, 0, 0, {1000, 2000, 0}, 1, 4},
        {5, 0, 0, 8, {100, 10000, 0}},
        {5, 1, 1, 4, {0.5f, 40000, 0}, 3, 10240},
        {5, 2, 0, 2, {150, 1000, 0}},
        {5, 3, 0, 1, {200, 1000, 0}},
        {5, 3, 0, 5, {500, 4000, 0}},
        {5, 4, 0, 0, {6.3f, 10000, 0}, 1, 2},
        {5, 4, 1, 0, {0.8f, 1250, 0}},
        {6, 0, 0, 1, {500, 2000, 100}},
        {6, 0, 1, 2, {500, 4000, 100}, 1, 1},
        {6, 1, 2, 3, {2, 781.25f, 1024}},
        {6, 2, 0, 2, {0, 10000, 400}},
        {6, 2, 1, 2, {0, 10000, 400}, 1, 4},
        {6, 3, 0, 2, {122.5f, 1000, 3265.3062f}},
        {6, 3, 0, 2, {122.49986f, 1000, 3265.3062f}},
        {7, 0, 5, 0, {0, 0, 0}, 0, 0, 3},
        // Values the rules would correct.
        {6, 0, 1, 0, {0, 1000, 200}},
        {6, 0, 0, 0, {2500, 1000, 100}},
        {6, 1, 0, 0, {2, 1000, 256}},
        {6, 2, 0, 2, {0, 5000, 400}},
        {6, 3, 0, 2, {200, 1000, 100}},
        {1, 1, 0, 0, {800, 1000, 0}},
        {2, 0, 0, 3, {2, 1000, 100}},
        {4, 2, 1, 0, {100, 300, 0}},
        {5, 3, 0, 1, {3000, 1000, 0}},
    };
    for (const Case& c : cases) {
        CaptureSpecOptions options;
        options.capt_type = c.type;
        options.capt_range_type = c.range;
        options.capt_units_type = c.units;
        options.capt_resolution_type = c.resolution;
        options.capt_parameters = c.parameters;
        options.average_type = c.average_type;
        options.average_count = c.average_count;
        options.capt_temp_surface_type = c.surface;
        const auto spec = make_spec(options);
        // Taken before the editor opens, so a write during loading would show as well as one
        // during the save.
        const QDateTime changed = spec->last_change_datetime();
        SpecTabContent& editor = open(spec);
        SCOPED_TRACE(QStringLiteral("%1/%2/%3 {%4, %5, %6}")
                         .arg(c.type)
                         .arg(c.range)
                         .arg(c.units)
                         .arg(c.parameters[0])
                         .arg(c.parameters[1])
                         .arg(c.parameters[2])
                         .toStdString());
        EXPECT_FALSE(editor.dirty());
        const SpecTabContent::FormValues shown = editor.form_values();
        EXPECT_EQ(shown.capt_type, c.type);
        EXPECT_EQ(shown.capt_range_type, c.range);
        EXPECT_EQ(shown.capt_units_type, c.units);
        // An empty optional means that the form gives no value for this setting. value_or() then
        // compares the stored value with itself, so only settings that the form does give are
        // tested.
        EXPECT_EQ(shown.capt_resolution_type.value_or(c.resolution), c.resolution);
        EXPECT_EQ(shown.average_type.value_or(c.average_type), c.average_type);
        EXPECT_EQ(shown.average_count.value_or(c.average_count), c.average_count);
        // As shown to two decimals (a harmonic to a hundredth, so 0.5 of what is stored).
        for (std::size_t row = 0; row < 3; ++row)
            EXPECT_NEAR(shown.capt_parameters[row].value_or(c.parameters[row]), c.parameters[row], 0.5) << row;
        // Watching starts after creation and loading, so the count covers the save alone.
        QSignalSpy changes(&control(), &ProjectControl::object_changed_signal);
        EXPECT_TRUE(frame_->save_changes());
        EXPECT_EQ(changes.count(), 0);
        // Stricter than the tolerance of 0.5 above: a period of 3265.3062 is shown as 3265.31 and
        // must still be stored as 3265.3062.
        EXPECT_TRUE(bit_identical(spec->capt_parameters(), c.parameters));
        EXPECT_EQ(spec->capt_resolution_type(), c.resolution);
        EXPECT_EQ(spec->last_change_datetime(), changed);
    }
}

TEST_F(SpecEditorTest, ShownRoundedValuesComeBackBitIdentical)
{
    CaptureSpecOptions level = {};
    level.capt_range_type = 1;
    // None of these survives two decimals: 0.004 becomes 0.00, 12.3456 becomes 12.35 and 9.765625
    // becomes 9.77. A save that read the boxes back would change them.
    level.capt_parameters = {0.004f, 12.3456f, 9.765625f};
    CaptureSpecOptions temporal = {};
    temporal.capt_type = 6;
    temporal.capt_range_type = 1;
    // 9.765625 is what 256 samples over a period of 10240 give: 256 * 1000 / (2.56 * 10240).
    temporal.capt_parameters = {2, 9.765625f, 10240};
    for (const CaptureSpecOptions& options : {level, temporal}) {
        const auto spec = make_spec(options);
        SpecTabContent& editor = open(spec);
        EXPECT_FALSE(editor.dirty());
        // The new name gives the save something to write. Without it the save would leave
        // everything alone and the parameters would prove nothing.
        editor.name_edit->setText(QStringLiteral("Renamed"));
        ASSERT_TRUE(frame_->save_changes());
        EXPECT_EQ(spec->name(), QStringLiteral("Renamed"));
        EXPECT_TRUE(bit_identical(spec->capt_parameters(), options.capt_parameters));
    }
}

TEST_F(SpecEditorTest, StoredValueIsShownDividedByItsMultiplierAndSavedBack)
{
    CaptureSpecOptions options = spectrum_frequency();
    options.capt_range_type = 2;
    // The multiplier for harmonics is 100, so 150 is shown as 1.5 and 1000 as 10. The 2.5 entered
    // below goes back as 250.
    options.capt_parameters = {150, 1000, 0};
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    EXPECT_EQ(editor.parameter_labels[0]->text(), QStringLiteral("Lower (Harm)"));
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[0]->value(), 1.5);
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[1]->value(), 10);
    EXPECT_FALSE(editor.dirty());

    finish(editor.parameter_float_edits[0], 2.5);
    EXPECT_TRUE(editor.dirty());
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->capt_parameters(), (CaptureParameters{250, 1000, 0}));
    // A save makes the saved values the new reference for dirty().
    EXPECT_FALSE(editor.dirty());
}

TEST_F(SpecEditorTest, ManualSpecificationIsShownAndKeptAsStored)
{
    CaptureSpecOptions options;
    options.capt_type = 0;
    options.capt_units_type = 6;
    options.capt_parameters = {1.5f, 2.5f, 3.5f};
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    const int current = editor.capt_type_combobox->currentIndex();
    EXPECT_EQ(editor.capt_type_combobox->currentText(), QStringLiteral("Manual"));
    // The item exists only because the specification stores this type. It is disabled, so it can
    // be shown but not picked again once left.
    EXPECT_FALSE(item_enabled(editor.capt_type_combobox, current));
    EXPECT_EQ(editor.units_combobox->currentText(), QStringLiteral("Custom"));
    EXPECT_TRUE(editor.parameters_group_widget->isHidden());
    EXPECT_FALSE(editor.dirty());

    // Only the description changes, so the save runs while the capture settings stay hidden; they
    // must come through as stored.
    editor.description_edit->setText(QStringLiteral("By hand"));
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->capt_type(), 0);
    EXPECT_EQ(spec->capt_units_type(), 6);
    EXPECT_TRUE(bit_identical(spec->capt_parameters(), options.capt_parameters));
    EXPECT_EQ(spec->description(), QStringLiteral("By hand"));
}

TEST_F(SpecEditorTest, SelectionTheTablesLackIsReadOnlyAndKept)
{
    CaptureSpecOptions options;
    // A code that no offered capture type carries. The editor has no labels or limits for it and
    // shows the bare number instead.
    options.capt_type = 9;
    options.capt_range_type = 2;
    options.capt_units_type = 3;
    options.capt_resolution_type = 4;
    options.average_type = 1;
    options.average_count = 8;
    // Multiples of a quarter are exact both in binary and at two decimals, so the box can be
    // compared without tolerance.
    options.capt_parameters = {7.25f, 8.5f, 9.75f};
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    EXPECT_EQ(editor.capt_type_combobox->currentText(), QStringLiteral("9"));
    EXPECT_FALSE(editor.capt_type_combobox->isEnabled());
    EXPECT_FALSE(editor.range_type_combobox->isEnabled());
    EXPECT_EQ(editor.resolution_combobox->currentText(), QStringLiteral("4"));
    // All three values are shown although no rule describes them, and locked so that they cannot
    // be changed without limits.
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(editor.parameter_float_edits[row]->isVisible());
        EXPECT_FALSE(editor.parameter_float_edits[row]->isEnabled());
    }
    // The stored number appears as it is, with no multiplier applied.
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[2]->value(), 9.75);
    EXPECT_FALSE(editor.dirty());

    editor.name_edit->setText(QStringLiteral("Odd"));
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->capt_type(), 9);
    EXPECT_EQ(spec->capt_range_type(), 2);
    EXPECT_EQ(spec->capt_units_type(), 3);
    EXPECT_EQ(spec->capt_resolution_type(), 4);
    EXPECT_EQ(spec->average_count(), 8);
    EXPECT_TRUE(bit_identical(spec->capt_parameters(), options.capt_parameters));
}

TEST_F(SpecEditorTest, ValuesNotOfferedAreExtraItemsAndKept)
{
    CaptureSpecOptions options;
    options.capt_type = 6;  // Waveform, Standard: averaging 0 or 1, choices 2, 500, 2500
    options.capt_resolution_type = 3;
    options.capt_temp_surface_type = 8;
    // Averaging 2 is not offered for this capture, so it appears as a disabled extra item and
    // stays selected.
    options.average_type = 2;
    options.average_count = 1;
    // 2048 samples over 100 do give 8000, so the upper limit fits the rules. Only the lower value
    // of 1000 falls outside the offered choices.
    options.capt_parameters = {1000, 8000, 100};
    options.alert_type = 5;
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    EXPECT_EQ(editor.averaging_type_combobox->currentText(), QStringLiteral("Peak"));
    EXPECT_FALSE(item_enabled(editor.averaging_type_combobox, editor.averaging_type_combobox->currentIndex()));
    EXPECT_EQ(editor.parameter_combobox_edits[0]->currentText(), QStringLiteral("1000"));
    EXPECT_EQ(editor.alert_type_combobox->currentText(), QStringLiteral("Outside the Sector"));
    EXPECT_EQ(editor.surface_type_combobox->currentText(), QStringLiteral("8"));
    EXPECT_FALSE(editor.dirty());

    editor.name_edit->setText(QStringLiteral("Kept"));
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->average_type(), 2);
    // The surface type is kept although the capture saved here is a waveform.
    EXPECT_EQ(spec->capt_temp_surface_type(), 8);
    EXPECT_EQ(spec->alert_type(), 5);
    EXPECT_EQ(spec->capt_parameters(), options.capt_parameters);
}

TEST_F(SpecEditorTest, HiddenValuesOfUntickedSettingsAreKept)
{
    CaptureSpecOptions options;
    // A value may be stored while its switch is off. The box is then hidden, and the number must
    // outlast saves of other fields.
    options.min_valid_value = 5.0f;
    options.max_valid_value = 12.3456f;
    options.alert_type = 1;
    options.alert_levels = {1, 2, 3, 4.5f};
    // The fourth level is switched on, yet alert type 1 has no row for it. The save must keep both
    // its switch and its value of 4.5.
    options.alert_levels_enabled = {true, false, true, true};
    options.alert_relative_levels = {6, 7};
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    EXPECT_TRUE(editor.lower_level_label->isVisible());
    EXPECT_FALSE(editor.lower_level_edit->isVisible());
    EXPECT_FALSE(editor.alert_level_checkboxes[3]->isVisible());

    editor.name_edit->setText(QStringLiteral("Renamed"));
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->min_valid_value(), 5.0f);
    EXPECT_FALSE(spec->min_valid_enabled());
    EXPECT_EQ(spec->alert_levels(), options.alert_levels);
    EXPECT_EQ(spec->alert_levels_enabled(), options.alert_levels_enabled);
    EXPECT_EQ(spec->alert_relative_levels(), options.alert_relative_levels);

    // Ticking shows the kept value and saves it exactly.
    editor.upper_level_checkbox->setChecked(true);
    EXPECT_TRUE(editor.upper_level_edit->isVisible());
    // Only the check box was touched, so the rounded 12.35 does not count as an edit and the exact
    // 12.3456 is saved.
    EXPECT_DOUBLE_EQ(editor.upper_level_edit->value(), 12.35);
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_TRUE(spec->max_valid_enabled());
    EXPECT_EQ(spec->max_valid_value(), 12.3456f);

    // A new alert type gives the levels it shows, and zero to each level it lacks.
    choose(editor.alert_type_combobox, 3);
    EXPECT_TRUE(editor.alert_level_checkboxes[3]->isVisible());
    // The stored switch of this level is on, but under a new alert type the row starts unticked.
    // Stored switches and levels hidden until now do not carry over.
    EXPECT_FALSE(editor.alert_level_checkboxes[3]->isChecked());
    choose(editor.alert_type_combobox, 2);
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->alert_type(), 2);
    // From stored levels 1, 2, 3 and 4.5 only the ticked first and third come through. The second
    // and fourth end switched off and at zero.
    EXPECT_EQ(spec->alert_levels_enabled(), (AlertLevelSwitches{true, false, true, false}));
    EXPECT_EQ(spec->alert_levels(), (AlertLevels{1, 0, 3, 0}));
}

TEST_F(SpecEditorTest, NewCaptureTypeWritesThePartsZeros)
{
    // Starts from nonzero limits, resolution and averaging, so the zeros checked at the end must
    // come from the change of type.
    CaptureSpecOptions options = spectrum_frequency();
    options.average_type = 1;
    options.average_count = 16;
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    choose(editor.capt_type_combobox, 7);
    EXPECT_TRUE(editor.surface_type_combobox->isVisible());
    EXPECT_TRUE(editor.parameters_group_widget->isHidden());
    choose(editor.surface_type_combobox, 4);
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->capt_type(), 7);
    EXPECT_EQ(spec->capt_range_type(), 0);
    // The test never picks a unit or a range: the change of type replaced unit 1 with 5 and range
    // 1 with 0.
    EXPECT_EQ(spec->capt_units_type(), 5);
    EXPECT_EQ(spec->capt_temp_surface_type(), 4);
    EXPECT_EQ(spec->capt_resolution_type(), 0);
    EXPECT_EQ(spec->average_type(), 0);
    EXPECT_EQ(spec->average_count(), 0);
    EXPECT_EQ(spec->capt_parameters(), (CaptureParameters{0, 0, 0}));
}

TEST_F(SpecEditorTest, ChangedFormReachesTheProject)
{
    const auto spec = make_spec({});
    SpecTabContent& editor = open(spec);
    // Created after loading and before the first edit, so it also counts any announcement made
    // while the form is still being filled in.
    QSignalSpy changes(&control(), &ProjectControl::object_changed_signal);
    // The type goes first, since changing it can replace the range, units and averaging and would
    // undo earlier picks.
    choose(editor.capt_type_combobox, 5);
    choose(editor.range_type_combobox, 1);
    choose(editor.units_combobox, 2);
    choose(editor.resolution_combobox, 5);
    // The upper limit is entered first so that the lower one, entered last, has to push it: 3000
    // is less than twice 2000, so it becomes 4000.
    finish(editor.parameter_float_edits[1], 3000);
    finish(editor.parameter_float_edits[0], 2000);  // the upper limit follows: 4000
    choose(editor.averaging_type_combobox, 3);
    editor.averaging_number_spinbox->setValue(12);
    editor.lower_level_checkbox->setChecked(true);
    // The fractions used here, 0.25 and 7.5, are exact in a float, so the stored values can be
    // compared directly.
    editor.lower_level_edit->setValue(0.25);
    choose(editor.alert_type_combobox, 4);
    editor.alert_level_checkboxes[1]->setChecked(true);
    editor.alert_level_edits[1]->setValue(7.5);
    editor.relative_alert_level_checkboxes[0]->setChecked(true);
    editor.relative_alert_level_edits[0]->setValue(20);
    ASSERT_TRUE(frame_->save_changes());
    // However many fields changed, the save is announced once.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(spec->capt_type(), 5);
    EXPECT_EQ(spec->capt_range_type(), 1);
    EXPECT_EQ(spec->capt_units_type(), 2);
    EXPECT_EQ(spec->capt_resolution_type(), 5);
    EXPECT_EQ(spec->capt_parameters(), (CaptureParameters{2000, 4000, 0}));
    EXPECT_EQ(spec->average_type(), 3);
    EXPECT_EQ(spec->average_count(), 12);
    EXPECT_TRUE(spec->min_valid_enabled());
    EXPECT_EQ(spec->min_valid_value(), 0.25f);
    EXPECT_EQ(spec->alert_type(), 4);
    EXPECT_EQ(spec->alert_levels_enabled(), (AlertLevelSwitches{false, true, false, false}));
    EXPECT_EQ(spec->alert_levels()[1], 7.5f);
    EXPECT_EQ(spec->alert_relative_levels_enabled(), (RelativeLevelSwitches{true, false}));
    EXPECT_EQ(spec->alert_relative_levels()[0], 20.0f);
    EXPECT_FALSE(editor.dirty());
}

// Replaces a box's text by typed keys and leaves the box, as a person tabbing on would.
void type_into(QAbstractSpinBox* box, const QString& keys)
{
    box->setFocus();
    // With the old text selected, the first key replaces it instead of being inserted.
    box->findChild<QLineEdit*>()->selectAll();
    // Typed keys pass through the box's validation one by one, which setValue() skips. Only this
    // way does a refused separator or digit show.
    QTest::keyClicks(box, keys);
    box->clearFocus();
    // Focus events depend on the window being active, so the text is read and the signal raised by
    // hand. With an active window editingFinished can arrive twice, which the editor has to bear.
    box->interpretText();
    emit box->editingFinished();
}

// Fault: in the Russian interface a typed "." was dropped, so an alert level of 0.5 became 5.
TEST_F(SpecEditorTest, EitherDecimalSeparatorIsTypedInBothLanguages)
{
    for (const QLocale& language : {QLocale(QLocale::Russian, QLocale::Russia), QLocale(QLocale::English)}) {
        SCOPED_TRACE(language.name().toStdString());
        // A default constructed QLocale copies the current default, which is put back below.
        const QLocale previous;
        // Set before open(), because widgets get their locale when they are built.
        QLocale::setDefault(language);
        CaptureSpecOptions options;
        options.alert_type = 1;
        options.alert_levels_enabled = {true, true, false, false};
        options.min_valid_enabled = true;
        const auto spec = make_spec(options);
        SpecTabContent& editor = open(spec);
        // Each language gets both separators, so one of the two is always foreign to it: the point
        // in Russian, the comma in English.
        type_into(editor.alert_level_edits[0], QStringLiteral("0.5"));
        type_into(editor.alert_level_edits[1], QStringLiteral("0,25"));
        type_into(editor.lower_level_edit, QStringLiteral("-1.75"));
        // Restored before the first ASSERT, which would leave the test on failure and hand the
        // changed locale on to later tests.
        QLocale::setDefault(previous);
        ASSERT_TRUE(frame_->save_changes());
        EXPECT_EQ(spec->alert_levels()[0], 0.5f);
        EXPECT_EQ(spec->alert_levels()[1], 0.25f);
        EXPECT_EQ(spec->min_valid_value(), -1.75f);
    }
}

// Fault: a limit widened to show a stored value stayed widened, so Upper (Hz) 45000 could be typed
// where the table allows 40000 and was saved; the number of averages likewise.
TEST_F(SpecEditorTest, AWidenedLimitHoldsOnlyForTheUneditedStoredValue)
{
    CaptureSpecOptions options;
    options.capt_type = 1;  // overall level over a frequency range: Upper (Hz) 0.5 to 40000
    options.capt_range_type = 1;
    options.capt_parameters = {10, 45000, 0};
    options.average_type = 1;
    // Above the table's limit of 10240, as 45000 is above 40000. Both boxes must widen to show
    // what is stored.
    options.average_count = 20000;
    const auto spec = make_spec(options);
    SpecTabContent& editor = open(spec);
    QDoubleSpinBox* upper = editor.parameter_float_edits[1];
    EXPECT_EQ(editor.parameter_labels[1]->text(), QStringLiteral("Upper (Hz)"));
    EXPECT_DOUBLE_EQ(upper->value(), 45000);
    EXPECT_EQ(editor.averaging_number_spinbox->value(), 20000);
    EXPECT_FALSE(editor.dirty());
    // A new name is no edit of the limits, so both values outside the table are saved unchanged.
    editor.name_edit->setText(QStringLiteral("Renamed"));
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->capt_parameters()[1], 45000.0f);
    EXPECT_EQ(spec->average_count(), 20000);

    // Once edited, the table's limits hold.
    upper->setFocus();
    // Selects the single character at position 1, the 5 of 45000, so that one key makes it 44000.
    // The new value is lower but still above the table's 40000.
    upper->findChild<QLineEdit*>()->setSelection(1, 1);
    QTest::keyClicks(upper, QStringLiteral("4"));  // 44000
    upper->interpretText();
    type_into(editor.averaging_number_spinbox, QStringLiteral("15000"));
    ASSERT_TRUE(frame_->save_changes());
    // The two boxes reach a legal value in different ways: here 44000 is held to the limit, while
    // the average count loses the key that would exceed 10240.
    EXPECT_EQ(spec->capt_parameters()[1], 40000.0f);
    EXPECT_EQ(spec->average_count(), 1500);  // its last "0" was refused, with a sign
    EXPECT_DOUBLE_EQ(upper->maximum(), 40000);
    EXPECT_EQ(editor.averaging_number_spinbox->maximum(), 10240);
}

TEST_F(SpecEditorTest, RelativeResolutionFollowsTheUpperFrequency)
{
    CaptureSpecOptions options;
    options.capt_type = 2;
    options.capt_parameters = {2, 1000, 100};
    SpecTabContent& editor = open(make_spec(options));
    // The size is derived, so the list holds just the matching one and is disabled: 1000 over 100
    // needs 256 samples.
    EXPECT_EQ(item_texts(editor.resolution_combobox), QStringList{"256"});
    EXPECT_FALSE(editor.resolution_combobox->isEnabled());
    EXPECT_FALSE(editor.dirty());
    struct Case {
        double upper;
        QString text;
        int index;
    };
    // Over a period of 100, an upper value of 10000 needs 2560 samples and takes 4096; 5000 needs
    // 1280 and takes 2048; 0.5 needs less than one and takes the smallest size.
    for (const Case& c : {Case{10000, "4096", 4}, Case{5000, "2048", 3}, Case{0.5, "256", 0}}) {
        finish(editor.parameter_float_edits[1], c.upper);
        EXPECT_EQ(item_texts(editor.resolution_combobox), QStringList{c.text});
        // The item carries the position in the list of sample sizes, which is what is stored, not
        // the size shown as text.
        EXPECT_EQ(editor.resolution_combobox->currentData().toInt(), c.index);
    }
}

TEST_F(SpecEditorTest, WaveformStandardFollowsTheSampleSize)
{
    CaptureSpecOptions options;
    options.capt_type = 6;
    options.capt_parameters = {500, 1000, 100};
    SpecTabContent& editor = open(make_spec(options));
    struct Case {
        int index;
        double upper;
        QStringList choices;
    };
    // A lower choice is offered up to half the upper limit. 1024 samples give 4000, and half of
    // that is below 2500; 2048 samples give 8000, whose half of 4000 admits it. 16384 samples
    // would give 64000 and stop at 40000.
    for (const Case& c : {Case{0, 1000, {"2", "500"}}, Case{2, 4000, {"2", "500"}}, Case{3, 8000, {"2", "500", "2500"}},
                          Case{6, 40000, {"2", "500", "2500"}}}) {
        choose(editor.resolution_combobox, c.index);
        EXPECT_DOUBLE_EQ(editor.parameter_float_edits[1]->value(), c.upper) << c.index;
        EXPECT_EQ(item_texts(editor.parameter_combobox_edits[0]), c.choices) << c.index;
    }
    // 2500 gives way to 500 when the choices shrink; 500 stays when they grow back.
    choose(editor.parameter_combobox_edits[0], 2500);
    choose(editor.resolution_combobox, 0);
    EXPECT_EQ(editor.parameter_combobox_edits[0]->currentText(), QStringLiteral("500"));
    choose(editor.resolution_combobox, 4);
    EXPECT_EQ(editor.parameter_combobox_edits[0]->currentText(), QStringLiteral("500"));
}

TEST_F(SpecEditorTest, WaveformTemporalAndEnvelopeRules)
{
    CaptureSpecOptions options;
    options.capt_type = 6;
    options.capt_range_type = 1;
    options.capt_parameters = {2, 1000, 256};
    SpecTabContent& editor = open(make_spec(options));
    // 256 samples over 10240 give 9.765625, shown as 9.77. Half of it is about 4.88, which leaves
    // only the choice 2.
    finish(editor.parameter_float_edits[2], 10240);
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[1]->value(), 9.77);
    EXPECT_EQ(item_texts(editor.parameter_combobox_edits[0]), QStringList{"2"});

    choose(editor.range_type_combobox, 3);
    // Sample size and filter are set before the period, because the shortest period is worked out
    // from both: 1024 / 2.56 * 1000 / 122.5, about 3265.31.
    choose(editor.resolution_combobox, 2);
    finish(editor.parameter_int_edits[1], 1000);
    // 100 is far too short for this filter, so the box ends at its minimum, and the range follows
    // down to 122.5.
    finish(editor.parameter_float_edits[2], 100);
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[2]->value(), 3265.31);
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[2]->minimum(), 3265.31);
    EXPECT_DOUBLE_EQ(editor.parameter_float_edits[0]->value(), 122.5);
}

// The rules give the limits that follow from the stored values; a stored value they would correct
// stays shown until an edit runs them.
TEST_F(SpecEditorTest, RulesAfterLoadingSetTheLimitsAndKeepTheStoredValuesUntilAnEdit)
{
    // A Lower (Hz) of 2500 under an upper limit of 1000 Hz.
    CaptureSpecOptions standard;
    standard.capt_type = 6;
    standard.capt_parameters = {2500, 1000, 100};
    const auto standard_spec = make_spec(standard);
    SpecTabContent& editor = open(standard_spec);
    QComboBox* lower = editor.parameter_combobox_edits[0];
    EXPECT_EQ(item_texts(lower), (QStringList{"2", "500", "2500"}));
    EXPECT_EQ(lower->currentText(), QStringLiteral("2500"));
    // Half of 1000 is 500, so 2500 is not a regular choice. It stays as a disabled extra item
    // because it is stored.
    EXPECT_FALSE(item_enabled(lower, lower->currentIndex()));
    EXPECT_FALSE(editor.dirty());
    // 8000 Hz offers 2500 itself, once.
    choose(editor.resolution_combobox, 3);
    EXPECT_EQ(item_texts(lower), (QStringList{"2", "500", "2500"}));
    EXPECT_TRUE(item_enabled(lower, lower->currentIndex()));
    EXPECT_TRUE(editor.dirty());
    ASSERT_TRUE(frame_->save_changes());
    // One choice of sample size also saves the upper limit that follows from it, 8000 in place of
    // 1000.
    EXPECT_EQ(standard_spec->capt_parameters(), (CaptureParameters{2500, 8000, 100}));
    EXPECT_EQ(standard_spec->capt_resolution_type(), 3);

    CaptureSpecOptions envelope;
    envelope.capt_type = 6;
    envelope.capt_range_type = 3;
    envelope.capt_resolution_type = 2;
    // A period of 4000 is longer than the shortest one of 3265.31, and 1024 samples over it give a
    // range of 100, so the rules have nothing to correct.
    envelope.capt_parameters = {100, 1000, 4000};
    // Ends the first editor; editor and lower are not to be used from here on.
    SpecTabContent& enveloped = open(make_spec(envelope));
    EXPECT_DOUBLE_EQ(enveloped.parameter_float_edits[2]->minimum(), 3265.31);
    EXPECT_DOUBLE_EQ(enveloped.parameter_float_edits[2]->value(), 4000);
    EXPECT_FALSE(enveloped.dirty());

    // A period below the shortest one the filter allows is raised by the next edit.
    envelope.capt_parameters = {200, 1000, 100};
    const auto short_spec = make_spec(envelope);
    SpecTabContent& short_period = open(short_spec);
    EXPECT_DOUBLE_EQ(short_period.parameter_float_edits[2]->value(), 100);
    EXPECT_DOUBLE_EQ(short_period.parameter_float_edits[0]->value(), 200);
    EXPECT_FALSE(short_period.dirty());
    // 1000 is already in the box, so its value does not change. The editingFinished signal alone
    // runs the rules and raises the period.
    finish(short_period.parameter_int_edits[1], 1000);
    EXPECT_DOUBLE_EQ(short_period.parameter_float_edits[2]->value(), 3265.31);
    EXPECT_DOUBLE_EQ(short_period.parameter_float_edits[0]->value(), 122.5);
    EXPECT_TRUE(short_period.dirty());
    ASSERT_TRUE(frame_->save_changes());
    // Values set by the rules are saved as shown, so the period is 3265.31 rather than 3265.306.
    EXPECT_EQ(short_spec->capt_parameters(), (CaptureParameters{122.5f, 1000, 3265.31f}));
}

TEST_F(SpecEditorTest, ZeroEnvelopePeriodLeavesOnlyFiniteValues)
{
    CaptureSpecOptions options;
    options.capt_type = 6;
    options.capt_range_type = 3;
    // A period of zero would make the range infinite by division. The cap for a filter of 1000
    // applies instead: 12.25 % is 122.5, and the next hundred is 200.
    options.capt_parameters = {0, 1000, 0};
    SpecTabContent& editor = open(make_spec(options));
    for (QDoubleSpinBox* box : editor.parameter_float_edits)
        EXPECT_TRUE(std::isfinite(box->value()));
    EXPECT_LE(editor.parameter_float_edits[0]->value(), 200);
    EXPECT_LT(editor.parameter_float_edits[2]->value(), 1e7);
}

TEST_F(SpecEditorTest, AveragingFollowsTheCapture)
{
    CaptureSpecOptions options = spectrum_frequency();
    SpecTabContent& editor = open(make_spec(options));
    EXPECT_EQ(item_texts(editor.averaging_type_combobox),
              (QStringList{"Without Averaging", "Linear", "Peak", "Exponential"}));
    // The count means nothing without averaging, so its box stays hidden until a type of averaging
    // is chosen.
    EXPECT_FALSE(editor.averaging_number_spinbox->isVisible());
    choose(editor.averaging_type_combobox, 1);
    EXPECT_TRUE(editor.averaging_number_spinbox->isVisible());
    EXPECT_TRUE(editor.averaging_number_spinbox->isEnabled());
    EXPECT_EQ(editor.averaging_number_spinbox->maximum(), 10240);
    editor.averaging_number_spinbox->setValue(16);

    choose(editor.capt_type_combobox, 1);
    EXPECT_FALSE(editor.averaging_number_spinbox->isVisible());
    choose(editor.averaging_type_combobox, 1);
    // The 16 entered under the previous capture type comes back when averaging is chosen again.
    EXPECT_EQ(editor.averaging_number_spinbox->value(), 16);

    choose(editor.capt_type_combobox, 6);
    EXPECT_EQ(item_texts(editor.averaging_type_combobox), (QStringList{"Without Averaging", "Linear"}));
    choose(editor.averaging_type_combobox, 1);
    // For this capture linear averaging has a fixed count of 1, so the box shows 1 instead of 16
    // and cannot be edited.
    EXPECT_FALSE(editor.averaging_number_spinbox->isEnabled());
    EXPECT_EQ(editor.averaging_number_spinbox->value(), 1);
}

TEST_F(SpecEditorTest, LockEventReloadsAndDisablesTheCaptureSettings)
{
    const auto spec = make_spec(spectrum_frequency());
    SpecTabContent& editor = open(spec);
    // Both edits are unsaved when the lock arrives; the reload drops them, the name included.
    choose(editor.capt_type_combobox, 1);
    editor.name_edit->setText(QStringLiteral("Edited"));
    // Locks through the controller, whose event reaches the editor by way of the connection in
    // open().
    control().lock_spec(spec);
    EXPECT_FALSE(editor.dirty());
    EXPECT_EQ(editor.capt_type_combobox->currentData().toInt(), 5);
    EXPECT_EQ(editor.name_edit->text(), spec->name());
    for (QWidget* input : std::initializer_list<QWidget*>{
             editor.capt_type_combobox, editor.range_type_combobox, editor.units_combobox, editor.surface_type_combobox,
             editor.resolution_combobox, editor.averaging_type_combobox, editor.averaging_number_spinbox})
        EXPECT_FALSE(input->isEnabled());
    // Each row has three kinds of input for the same parameter. All are checked, so none is left
    // enabled whichever one is in use.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(editor.parameter_float_edits[row]->isEnabled());
        EXPECT_FALSE(editor.parameter_int_edits[row]->isEnabled());
        EXPECT_FALSE(editor.parameter_combobox_edits[row]->isEnabled());
    }
    // The lock covers the capture settings only; name and alerts stay editable.
    EXPECT_TRUE(editor.name_edit->isEnabled());
    EXPECT_TRUE(editor.alert_type_combobox->isEnabled());
}

TEST_F(SpecEditorTest, UnannouncedLockKeepsTheCaptureSettingsAndWarns)
{
    const auto spec = make_spec(spectrum_frequency());
    SpecTabContent& editor = open(spec);
    choose(editor.capt_type_combobox, 1);
    editor.name_edit->setText(QStringLiteral("Edited"));
    // Called on the specification itself, not through the controller, so the editor has not
    // reloaded and still holds the edited capture type.
    spec->lock();
    // The save succeeds in part: the name is written, the capture settings are left as stored, and
    // one warning tells the user.
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(spec->name(), QStringLiteral("Edited"));
    EXPECT_EQ(spec->capt_type(), 5);
    EXPECT_EQ(spec->capt_parameters(), spectrum_frequency().capt_parameters);
    EXPECT_EQ(prompts_->count(ScriptedPrompts::Kind::WARNING), 1);
    // After the save the form shows the stored type again, with the capture inputs now disabled.
    EXPECT_EQ(editor.capt_type_combobox->currentData().toInt(), 5);
    EXPECT_FALSE(editor.capt_type_combobox->isEnabled());
    EXPECT_FALSE(editor.dirty());
}

TEST_F(SpecEditorTest, UntouchedSaveWithMeasurementsAnnouncesAndRatesNothing)
{
    CaptureSpecOptions options = spectrum_frequency();
    options.max_valid_enabled = true;
    // Shown as 0.12, so writing the box back would change the limit that the three measurements
    // are held against.
    options.max_valid_value = 0.123456f;
    const auto spec = make_spec(options);
    testing::add_measurements(project(), spec, 3);
    SpecTabContent& editor = open(spec);
    QSignalSpy changes(&control(), &ProjectControl::object_changed_signal);
    // Watches object events as well as changes, so that either kind of announcement fails the
    // test.
    QSignalSpy events(&control(), &ProjectControl::object_event_signal);
    ASSERT_TRUE(frame_->save_changes());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(events.count(), 0);
    EXPECT_EQ(spec->max_valid_value(), 0.123456f);
    EXPECT_FALSE(editor.dirty());
}

TEST_F(SpecEditorTest, ReloadShowsTheCheckBoxOfEveryCaptionedLevel)
{
    CaptureSpecOptions options;
    options.alert_type = 3;
    options.alert_levels_enabled = {false, false, false, true};
    options.alert_levels = {0, 0, 0, 9};
    SpecTabContent& editor = open(make_spec(options));
    choose(editor.alert_type_combobox, 1);
    // Type 1 has no fourth level, so the row is hidden before the reload and has to be brought
    // back by it.
    EXPECT_FALSE(editor.alert_level_checkboxes[3]->isVisible());
    // Reloads from the specification without saving: alert type 3 returns, and with it the
    // caption, tick and edit box of the fourth level.
    editor.update_content();
    EXPECT_TRUE(editor.alert_level_checkboxes[3]->isVisible());
    EXPECT_TRUE(editor.alert_level_checkboxes[3]->isChecked());
    EXPECT_TRUE(editor.alert_level_edits[3]->isVisible());
    EXPECT_EQ(editor.alert_level_checkboxes[3]->text(), QStringLiteral("Warning Below"));
}

TEST_F(SpecEditorTest, DeletionOfItsOwnSpecificationOnlyClosesTheTab)
{
    const auto spec = make_spec({});
    // A neighbour under the same point, so the check shows that a shared parent is not enough to
    // affect the tab.
    const auto other = make_spec({});
    open(spec);
    EXPECT_TRUE(frame_->deletion_affected(std::shared_ptr<BaseObject>(spec)));
    EXPECT_FALSE(frame_->deletion_affected(std::shared_ptr<BaseObject>(other)));
}

}  // namespace
}  // namespace tervalis
