/*
 * Exercises the comparison tab from adding curves, directly or by a drop, through saving them as a
 * set of the project to reopening that set after some or all of its data is gone. The tab works on
 * a node, whose set index is empty until the first successful save and then decides where later
 * saves go. Answers to dialogs are queued before the action that asks for them, and the record of
 * what was asked is checked afterwards. That record grows through a whole test, so its counts are
 * running totals.
 */
#include <gtest/gtest.h>

#include "api/database/pellixdescription/capturecodes.h"
#include "controls/steps.h"
#include "plottabs_fixture.h"
#include "tabs/comparison/comparison.h"
#include "tabs/nodes/comparison.h"
#include "utils/error.h"
#include "widgets/plot/datalist.h"

#include <QSignalSpy>

namespace tervalis {
namespace {

using testing::ScriptedPrompts;

// Adds two helpers to the shared fixture: one reads back what a tab shows, the other makes set
// entries with known styles.
class Comparison : public testing::PlotTabsTest {
public:
    // The measurement keys of the curves, in plot order, and whether the data list agrees.
    static QStringList shown(const ComparisonTabContent& tab)
    {
        // The casts are unchecked, so use this only on tabs whose curves are all array curves, as
        // they are in these tests. A mismatch between plot and list is reported without stopping
        // the test, and the plot's keys are returned either way.
        QStringList keys;
        for (const std::shared_ptr<BaseDataObject>& curve : tab.plot()->data())
            keys.append(static_cast<const ArrayDataObject&>(*curve).data_source->data_index());
        QStringList listed;
        for (const std::shared_ptr<BaseDataObject>& curve : tab.data_list_widget()->data_list())
            listed.append(static_cast<const ArrayDataObject&>(*curve).data_source->data_index());
        EXPECT_EQ(keys, listed);
        return keys;
    }

    CurveRecord entry(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& key,
                      const QString& color = QStringLiteral("#123456"), Qt::PenStyle style = Qt::SolidLine,
                      const QString& symbol = QStringLiteral("o"))
    {
        // Width 3 and symbol size 7 are the same for every entry, and the reopening test looks for
        // exactly these numbers.
        CurveRecord record;
        record.spec = spec;
        record.data_type = DataType::ARRAY;
        record.data_index = key;
        record.pen_color = color;
        record.pen_width = 3;
        record.pen_style = style;
        record.symbol = symbol;
        record.symbol_size = 7;
        return record;
    }
};

// A measurement is identified by its capture specification and key together; adding one that is
// already shown changes nothing.
TEST_F(Comparison, EachMeasurementIsShownOnce)
{
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project()));
    EXPECT_TRUE(tab.plot()->data().empty());
    tab.add_data(spectra, spectrum_keys[0]);
    tab.add_data(spectra, spectrum_keys[0]);
    EXPECT_EQ(shown(tab), QStringList{spectrum_keys[0]});

    // The same key under another capture specification is another measurement.
    const auto twin = control().create_spec(spectra->parent(), {.name = QStringLiteral("twin")});
    const QString twin_key = add(twin, CaptureType::SPECTRUM, 0);
    // Guards the point of this step: with different keys, the twin's curve would be accepted even
    // if only keys were compared.
    ASSERT_EQ(twin_key, spectrum_keys[0]);
    tab.add_data(twin, twin_key);
    EXPECT_EQ(tab.plot()->data().size(), 2u);

    tab.add_data(levels, level_key);  // no curve for an overall level
    tab.add_data(waves, wave_key);
    tab.add_data(waves, wave_key);
    // Six calls after the first yield just two more curves: the repeats and the overall level
    // leave no trace, and the order is that of first adding.
    EXPECT_EQ(shown(tab), (QStringList{spectrum_keys[0], twin_key, wave_key}));
}

TEST_F(Comparison, ADropAddsItsMeasurementsInOrderOnce)
{
    ScriptedPrompts& asked = prompts.get();
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project()));
    // Keys 2, 0, 2 give curves 2, 0: the repeat is ignored, and the drop's order counts, not the
    // order of storing. The test keeps ownership of the drag data, since the signal carries a
    // plain pointer.
    const auto dropped = drag(spectra, {spectrum_keys[2], spectrum_keys[0], spectrum_keys[2]});
    emit tab.data_list_widget()->insert_signal(dropped.get());
    EXPECT_EQ(shown(tab), (QStringList{spectrum_keys[2], spectrum_keys[0]}));
    EXPECT_TRUE(asked.asked.empty());

    // Keys that no longer exist are skipped with one warning, the rest is added.
    const auto stale = drag(spectra, {QStringLiteral("777"), spectrum_keys[1], QStringLiteral("778")});
    emit tab.data_list_widget()->insert_signal(stale.get());
    EXPECT_EQ(shown(tab), (QStringList{spectrum_keys[2], spectrum_keys[0], spectrum_keys[1]}));
    ASSERT_EQ(asked.count(ScriptedPrompts::Kind::WARNING), 1);
    // The 2 is the number of missing keys, 777 and 778, reported together rather than in a warning
    // each.
    EXPECT_TRUE(asked.asked.back().text.contains(QLatin1String("2"))) << asked.asked.back().text.toStdString();

    // Data that does not decode adds nothing and says so.
    QMimeData broken;
    // The format name is one the tab accepts, so the failure comes from the content, which is not
    // valid JSON.
    broken.setData(QStringLiteral("tervalis/structure-data-list"), "{not json");
    emit tab.data_list_widget()->insert_signal(&broken);
    EXPECT_EQ(tab.plot()->data().size(), 3u);
    // One warning from the stale drop and one from this.
    EXPECT_EQ(asked.count(ScriptedPrompts::Kind::WARNING), 2);
}

TEST_F(Comparison, SavingAsksForANameOnce)
{
    ScriptedPrompts& asked = prompts.get();
    // The 4 is the number the tab's title shows as long as it has no set name.
    const auto node = std::make_shared<ComparisonNode>(shared_project(), 4);
    ComparisonTabContent tab(node);
    tab.add_data(spectra, spectrum_keys[0]);
    tab.add_data(waves, wave_key);

    // Cancelled or empty: nothing stored, and the save says so.
    asked.answer_cancel();
    // A cancelled dialog and an empty name both return false, so a caller can tell that the
    // content is still unsaved.
    EXPECT_FALSE(tab.save_changes());
    asked.answer_text(QString());
    EXPECT_FALSE(tab.save_changes());
    EXPECT_FALSE(node->set_index());
    EXPECT_EQ(project().get_set_indices_list().size(), 0);
    EXPECT_EQ(tab.name(), QStringLiteral("Comparison: 4"));

    asked.answer_text(QStringLiteral("pump"));
    EXPECT_TRUE(tab.save_changes());
    // The save writes the new set's index into the node, which is how the tab and this test find
    // the set again.
    ASSERT_TRUE(node->set_index());
    EXPECT_EQ(tab.name(), QStringLiteral("Comparison: pump"));
    SetRecord stored = project().get_set(*node->set_index());
    EXPECT_EQ(stored.name, QStringLiteral("pump"));
    EXPECT_EQ(stored.set_type, SetType::ARRAY);
    ASSERT_EQ(stored.data.size(), 2);
    EXPECT_EQ(stored.data[1].data_index, wave_key);

    // A second save replaces the curves without a dialog.
    const std::size_t dialogs = asked.asked.size();
    // Removing the first spectrum leaves the waveform in front, and the new spectrum goes behind
    // it. The stored set must therefore read waveform, spectrum 2, which shows that the old
    // entries were replaced and not added to.
    tab.data_list_widget()->remove_data(tab.plot()->data().front());
    tab.add_data(spectra, spectrum_keys[2]);
    EXPECT_TRUE(tab.save_changes());
    EXPECT_EQ(asked.asked.size(), dialogs);
    stored = project().get_set(*node->set_index());
    EXPECT_EQ(stored.name, QStringLiteral("pump"));
    ASSERT_EQ(stored.data.size(), 2);
    EXPECT_EQ(stored.data[0].data_index, wave_key);
    EXPECT_EQ(stored.data[1].data_index, spectrum_keys[2]);
    EXPECT_FALSE(tab.dirty());
}

// Fault: a comparison opened while no project was open asked for its set's name at its save, only
// to say then that no project was open. It says why at once and asks nothing; a drop of another
// window's measurements on it is told, not dropped silently.
TEST_F(Comparison, ATabOfNoProjectSaysWhyItCannotSaveBeforeAskingAnythingNoProjectFault)
{
    ScriptedPrompts& asked = prompts.get();
    // The node has no project although the fixture's own project is open. The tab must go by its
    // node, and the open project must not receive a set.
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(std::shared_ptr<BaseProject>()));
    // Queued only as a probe: a dialog would use this answer up, so finding it still in the queue
    // shows that none was opened.
    asked.answer_text(QStringLiteral("pump"));
    try {
        tab.save_changes();
        // Reached only if the save does not throw. The message is compared in full, which a plain
        // check for the exception type would not do.
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("No project is open: a comparison is saved as a set of "
                                                              "the open project. Open a project, then compare its "
                                                              "measurements: this tab closes when one is opened."));
    }
    EXPECT_EQ(asked.count(ScriptedPrompts::Kind::TEXT), 0);
    EXPECT_EQ(asked.answers.size(), 1U);
    EXPECT_EQ(project().get_set_indices_list().size(), 0);

    const auto dropped = drag(spectra, {spectrum_keys[0]});
    emit tab.data_list_widget()->insert_signal(dropped.get());
    EXPECT_TRUE(tab.plot()->data().empty());
    // The failed save put nothing in the record, so the drop's warning is the first and only
    // entry.
    ASSERT_EQ(asked.asked.size(), 1U);
    EXPECT_EQ(asked.asked[0].kind, ScriptedPrompts::Kind::WARNING);
    EXPECT_EQ(asked.asked[0].text, QStringLiteral("No project is open: the dropped measurements cannot be added."));
}

// Three spaces are stored untrimmed, unlike the empty answer that the saving test sees refused.
// The tab has no curves either, so this also shows that an empty comparison can be saved.
TEST_F(Comparison, ANameOfBlanksIsAName)
{
    const auto node = std::make_shared<ComparisonNode>(shared_project());
    ComparisonTabContent tab(node);
    prompts.get().answer_text(QStringLiteral("   "));
    EXPECT_TRUE(tab.save_changes());
    ASSERT_TRUE(node->set_index());
    EXPECT_EQ(project().get_set(*node->set_index()).name, QStringLiteral("   "));
    EXPECT_TRUE(project().get_set(*node->set_index()).data.isEmpty());
}

TEST_F(Comparison, ASetReopensWithItsStyles)
{
    // The entries differ in colour and line style, so a style restored to the wrong curve would be
    // noticed.
    const int index = control().create_set(
        SetType::ARRAY, QStringLiteral("set"),
        {entry(spectra, spectrum_keys[0]), entry(spectra, spectrum_keys[1], QStringLiteral("#00ff00"), Qt::DashLine),
         entry(waves, wave_key, QStringLiteral("#0000ff"), Qt::DotLine, QString())});
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project(), 0, index));
    EXPECT_FALSE(tab.close_error());
    EXPECT_EQ(shown(tab), (QStringList{spectrum_keys[0], spectrum_keys[1], wave_key}));
    const auto& curves = tab.plot()->data();
    EXPECT_EQ(curves[0]->color, QStringLiteral("#123456"));
    EXPECT_EQ(curves[0]->width, 3);
    EXPECT_EQ(curves[0]->symbol_size, 7);
    EXPECT_EQ(curves[1]->style, Qt::DashLine);
    EXPECT_EQ(curves[2]->symbol, QString());
    EXPECT_TRUE(prompts.get().asked.empty());
    // Each restored curve took a colour from the cycle first.
    tab.add_data(spectra, spectrum_keys[2]);
    // Three restored curves use up colours 0 to 2 of the cycle, even though they are drawn in
    // their stored colours, so the next curve gets number 3.
    EXPECT_EQ(tab.plot()->data().back()->color, QString::fromLatin1(colors[3]));
}

// Loses data in two ways, one measurement by itself and one with its whole capture specification.
// Both count towards a single warning, and one remaining curve is enough to keep the tab open.
TEST_F(Comparison, ASetWithDeletedDataShowsTheRest)
{
    ScriptedPrompts& asked = prompts.get();
    const int index = control().create_set(SetType::ARRAY, QStringLiteral("set"),
                                           {entry(spectra, spectrum_keys[0]), entry(spectra, spectrum_keys[1]),
                                            entry(waves, wave_key)});
    control().delete_data(spectra, spectrum_keys[1]);
    control().delete_spec(waves);
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project(), 0, index));
    EXPECT_FALSE(tab.close_error());
    EXPECT_EQ(shown(tab), QStringList{spectrum_keys[0]});
    ASSERT_EQ(asked.count(ScriptedPrompts::Kind::WARNING), 1);
    EXPECT_TRUE(asked.asked.back().text.contains(QLatin1String("2"))) << asked.asked.back().text.toStdString();
    // The stored set is left as it was.
    EXPECT_EQ(project().get_set(index).data.size(), 2);
}

TEST_F(Comparison, ASetWithNothingLeftCloses)
{
    ScriptedPrompts& asked = prompts.get();
    const int index =
        control().create_set(SetType::ARRAY, QStringLiteral("set"), {entry(spectra, spectrum_keys[0])});
    control().delete_data(spectra, spectrum_keys[0]);
    ComparisonTabContent tab(std::make_shared<ComparisonNode>(shared_project(), 0, index));
    // The constructor cannot refuse to build the tab, so it reports the failure through
    // close_error after showing the dialog.
    EXPECT_TRUE(tab.close_error());
    EXPECT_TRUE(tab.plot()->data().empty());
    ASSERT_EQ(asked.asked.size(), 1u);
    EXPECT_EQ(asked.asked[0].title, QStringLiteral("Error"));
    EXPECT_EQ(asked.asked[0].text, QStringLiteral("Set data not found: it was deleted from the project."));

    // A set over a unit deleted with its capture specifications is kept and says the same, in
    // Russian too.
    const int of_unit = control().create_set(SetType::ARRAY, QStringLiteral("unit"), {entry(spectra, spectrum_keys[1])});
    ImmediateSteps steps;
    // The parent of the parent is the unit. Its deletion takes all three capture specifications of
    // the fixture with it, so nothing after this may add measurements to them.
    ASSERT_TRUE(control().delete_structure({spectra->parent()->parent()}, steps));
    EXPECT_EQ(project().get_set_name(of_unit), QStringLiteral("unit"));
    {
        // The translation is limited to this block. The prompt is recorded with its text as shown,
        // so it can be compared after the block has ended.
        const testing::RussianTranslation russian;
        ASSERT_TRUE(russian.loaded());
        ComparisonTabContent unit_gone(std::make_shared<ComparisonNode>(shared_project(), 0, of_unit));
        EXPECT_TRUE(unit_gone.close_error());
    }
    ASSERT_EQ(asked.asked.size(), 2u);
    EXPECT_EQ(asked.asked[1].title, QStringLiteral("Ошибка"));
    EXPECT_EQ(asked.asked[1].text, QStringLiteral("Данные набора не найдены: они удалены из проекта."));
    // Drops the Russian entry, so a count of one at the end means that the empty set asked
    // nothing.
    asked.asked.pop_back();

    // An empty set opens empty, without a word.
    const int empty = control().create_set(SetType::ARRAY, QStringLiteral("none"), {});
    ComparisonTabContent blank(std::make_shared<ComparisonNode>(shared_project(), 0, empty));
    // A set that never had data is told apart from one that lost all of it: both show no curves,
    // but only the second is an error.
    EXPECT_FALSE(blank.close_error());
    EXPECT_EQ(asked.asked.size(), 1u);
}

}  // namespace
}  // namespace tervalis
