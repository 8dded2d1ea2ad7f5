#include "widgets/numberentry.h"

#include "widgets/inputhint.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tervalis {
namespace {

// The default locale for one test; widgets made meanwhile take it.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

const QLocale RUSSIAN(QLocale::Russian, QLocale::Russia);
const QLocale ENGLISH(QLocale::English, QLocale::UnitedStates);

QLineEdit* line_edit(QAbstractSpinBox& box)
{
    return box.findChild<QLineEdit*>();
}

// Replaces the box's text by `keys`, typed one by one, and leaves the box.
template <typename Box>
void type_over(Box& box, const QString& keys)
{
    line_edit(box)->selectAll();
    QTest::keyClicks(&box, keys);
    box.interpretText();
    emit box.editingFinished();
}

template <typename Box>
std::unique_ptr<Box> shown_box()
{
    auto box = std::make_unique<Box>();
    box->show();
    hide_input_hint();
    return box;
}

// Fault: in the Russian interface a typed "." was dropped without a word, so "0.5" became 5,00.
TEST(DecimalSpinBox, EitherSeparatorGivesTheDecimalsInBothLanguages)
{
    struct Case {
        const char* what;
        QLocale locale;
        const char* typed;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"ru point", RUSSIAN, "0.5", 0.5, "0,50"},  {"ru comma", RUSSIAN, "0,5", 0.5, "0,50"},
        {"en point", ENGLISH, "0.5", 0.5, "0.50"},  {"en comma", ENGLISH, "0,5", 0.5, "0.50"},
        {"ru negative", RUSSIAN, "-12.25", -12.25, "-12,25"},
        {"en whole", ENGLISH, "40", 40.0, "40.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DefaultLocale locale(c.locale);
        const auto box = shown_box<DecimalSpinBox>();
        box->set_limits(-100.0, 100.0);
        type_over(*box, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(box->value(), c.value);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(shown_input_hint(), nullptr);
    }
}

// The note a box shows, or an empty text.
QString hint_text()
{
    return shown_input_hint() ? shown_input_hint()->text() : QString();
}

// A character the box refuses is never dropped without a sign: the note says what it takes.
TEST(NumberBoxes, ARefusedCharacterShowsWhatTheBoxTakes)
{
    DefaultLocale locale(RUSSIAN);
    struct Case {
        const char* what;
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {Case{"a letter", "1x", "1,00"}, Case{"a second separator", "1.5.", "1,50"},
                          Case{"beyond the limit", "1000", "100,00"}, Case{"a third decimal", "0.125", "0,12"}}) {
        SCOPED_TRACE(c.what);
        const auto box = shown_box<DecimalSpinBox>();
        box->set_limits(0.0, 100.0);
        type_over(*box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(hint_text(), box->hint());
        EXPECT_TRUE(box->hint().contains(QStringLiteral("100"))) << box->hint().toStdString();
    }
    const auto whole = shown_box<WholeSpinBox>();
    whole->set_limits(0, 100);
    type_over(*whole, QStringLiteral("2.5"));
    EXPECT_EQ(whole->value(), 25);
    EXPECT_EQ(hint_text(), whole->hint());
}

// Fault: the tool tip of a refused character lay over the next box and took the click meant for
// it, so the next typing changed the previous box.
TEST(NumberBoxes, TheNoteOfARefusedCharacterLetsClicksAndKeysThrough)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new DecimalSpinBox;
    auto* second = new DecimalSpinBox;
    layout->addWidget(first);
    layout->addWidget(second);
    for (DecimalSpinBox* box : {first, second})
        box->set_limits(0.0, 100.0);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    type_over(*first, QStringLiteral("5x"));
    const QLabel* note = shown_input_hint();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(note->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(note->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(note->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(note->geometry().top(), first->mapToGlobal(QPoint(0, first->height())).y());

    // The click on the box below reaches it and takes the note away; typing goes there.
    QTest::mouseClick(line_edit(*second), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown_input_hint(), nullptr);
    EXPECT_TRUE(second->hasFocus());
    type_over(*second, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(first->value(), 5.0);
    EXPECT_DOUBLE_EQ(second->value(), 7.0);

    // A key the box takes lets the note go; a box that goes takes its note with it.
    type_over(*first, QStringLiteral("9x"));
    ASSERT_NE(shown_input_hint(), nullptr);
    QTest::keyClick(first, Qt::Key_1);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_input_hint(), nullptr);
    type_over(*second, QStringLiteral("x"));
    ASSERT_NE(shown_input_hint(), nullptr);
    delete second;
    EXPECT_EQ(shown_input_hint(), nullptr);
}

// Fault: a limit widened to show a stored value stayed widened, so a new value beyond the table's
// limits could be typed and saved.
TEST(DecimalSpinBox, AWidenedLimitHoldsOnlyForTheUneditedStoredValue)
{
    DefaultLocale locale(RUSSIAN);
    struct Case {
        const char* what;
        std::function<void(DecimalSpinBox&)> edit;
        double value;
    };
    const Case cases[] = {
        // "4500" is taken as it is typed; its next "0" then meets the limit.
        {"typed beyond the limit", [](DecimalSpinBox& b) { type_over(b, QStringLiteral("45000")); }, 4500.0},
        {"typed within", [](DecimalSpinBox& b) { type_over(b, QStringLiteral("30000.5")); }, 30000.5},
        {"one digit retyped", [](DecimalSpinBox& b) {
             line_edit(b)->setSelection(1, 1);
             QTest::keyClicks(&b, QStringLiteral("4"));
             b.interpretText();
         }, 40000.0},
        {"stepped up", [](DecimalSpinBox& b) { b.stepBy(1); }, 40000.0},
        {"stepped down", [](DecimalSpinBox& b) { b.stepBy(-1); }, 40000.0},
        {"a digit deleted", [](DecimalSpinBox& b) {
             line_edit(b)->end(false);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(&b, Qt::Key_Backspace);
             b.interpretText();
         }, 40000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = shown_box<DecimalSpinBox>();
        box->set_limits(0.5, 40000.0);
        box->show_stored_value(45000.0);
        EXPECT_DOUBLE_EQ(box->value(), 45000.0);
        EXPECT_EQ(box->text(), QStringLiteral("45000,00"));
        EXPECT_TRUE(box->shows_stored_value());
        // Leaving the box unedited keeps the stored value as it is.
        box->interpretText();
        EXPECT_DOUBLE_EQ(box->value(), 45000.0);

        c.edit(*box);
        EXPECT_DOUBLE_EQ(box->value(), c.value);
        EXPECT_FALSE(box->shows_stored_value());
        EXPECT_DOUBLE_EQ(box->maximum(), 40000.0);
    }
}

TEST(WholeSpinBox, AWidenedLimitHoldsOnlyForTheUneditedStoredValue)
{
    const auto box = shown_box<WholeSpinBox>();
    box->set_limits(0, 100);
    box->show_stored_value(150);
    EXPECT_EQ(box->value(), 150);
    box->set_limits(0, 120);  // new limits of the table keep the stored value shown
    EXPECT_EQ(box->value(), 150);
    line_edit(*box)->setSelection(1, 1);
    QTest::keyClicks(box.get(), QStringLiteral("3"));
    EXPECT_EQ(box->text(), QStringLiteral("130"));
    EXPECT_EQ(hint_text(), box->hint());
    box->interpretText();
    EXPECT_EQ(box->value(), 120);
    EXPECT_EQ(box->maximum(), 120);

    box->show_stored_value(-3);
    box->stepBy(1);
    EXPECT_EQ(box->value(), 0);
    box->show_stored_value(7);  // within the limits: nothing widens
    EXPECT_FALSE(box->shows_stored_value());
    EXPECT_EQ(box->minimum(), 0);
}

}  // namespace
}  // namespace tervalis
