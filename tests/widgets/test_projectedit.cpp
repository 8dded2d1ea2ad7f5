/*
 * Exercises the character filter and the length limits of the three project line edits. Text
 * reaches an edit by simulated key presses, by a clipboard paste or by setText, and the tests pin
 * down how these routes differ when the text is too long or holds a refused character. One helper
 * sends keys to a widget, the other asks the shared validator directly with no edit involved. The
 * clipboard and the input hint belong to no single edit, so a test fills or hides them before it
 * relies on them.
 */
#include "support/testing.h"
#include "widgets/inputhint.h"
#include "widgets/projectedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTest>

#include <functional>
#include <memory>

namespace tervalis {
namespace {

// Sends each character as one key press, as a keyboard layout that has it would.
void type(QWidget* widget, const QString& text)
{
    // The edit can go only by the event's text, since the key code is unknown. Each character is
    // accepted or refused on its own, unlike a paste, which is judged as one piece.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// validate() takes its text and cursor position by reference and may change both, hence the local
// copies.
QValidator::State judge(const QString& text)
{
    QString copy = text;
    int pos = 0;
    return project_text_validator()->validate(copy, pos);
}

TEST(ProjectTextValidator, AdmitsExactlyTheCollectorCharacters)
{
    struct Case {
        const char* what;
        QString text;
        bool admitted;
    };
    // The set is not symmetrical: ‹ is admitted while › is refused. Empty text must be Acceptable,
    // so that a cleared edit counts as valid, and a single refused character condemns the whole
    // text.
    const std::vector<Case> cases = {
        {"capital yo", QStringLiteral("Ё"), false},
        {"small yo", QStringLiteral("ё"), false},
        {"circumflex", QStringLiteral("^"), false},
        {"right angle quote", QStringLiteral("›"), false},
        {"tab", QStringLiteral("\t"), false},
        {"no-break space", QString(QChar(0x00A0)), false},
        {"soft hyphen", QString(QChar(0x00AD)), false},
        {"e acute", QStringLiteral("é"), false},
        {"outside the BMP", QString::fromUcs4(U"\U0001F600"), false},
        {"left angle quote", QStringLiteral("‹"), true},
        {"numero", QStringLiteral("№"), true},
        {"euro", QStringLiteral("€"), true},
        {"guillemets", QStringLiteral("«»"), true},
        {"degree", QStringLiteral("°"), true},
        {"micro", QStringLiteral("µ"), true},
        {"apostrophe", QStringLiteral("'"), true},
        {"empty", QString(), true},
        {"mixed", QStringLiteral("Pump-1 Насос [B]\\|"), true},
        {"one bad among good", QStringLiteral("ab^cd"), false},
    };
    // The refusal has to be Invalid and not Intermediate, because a QLineEdit lets Intermediate
    // text be typed.
    for (const Case& c : cases)
        EXPECT_EQ(judge(c.text), c.admitted ? QValidator::Acceptable : QValidator::Invalid) << c.what;
}

TEST(ProjectTextValidator, Admits188CodePoints)
{
    int admitted = 0;
    // Each text holds one code point, so the count is the size of the admitted set. It catches a
    // character added by accident that the named cases do not list. U+0000 is left out.
    for (char32_t code = 1; code < 0x110000; ++code) {
        if (code >= 0xD800 && code < 0xE000)
            continue;
        // fromUcs4 would drop a leading U+FEFF as a byte order mark.
        const QChar pair[] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
        // A code above U+FFFF needs two UTF-16 units, U+1F600 for example D83D and DE00. For lower
        // codes the pair is computed but not used.
        const QString text = QChar::requiresSurrogates(code) ? QString(pair, 2)
                                                             : QString(QChar(static_cast<char16_t>(code)));
        if (judge(text) == QValidator::Acceptable)
            ++admitted;
    }
    EXPECT_EQ(admitted, 188);
}

TEST(ProjectEdits, ShareOneValidator)
{
    NameLineEdit name;
    DescriptionTextEdit description;
    DatabaseNameLineEdit database;
    EXPECT_EQ(name.validator(), project_text_validator());
    EXPECT_EQ(description.validator(), project_text_validator());
    EXPECT_EQ(database.validator(), project_text_validator());
    // Being a child of the application object, the validator outlives the edits that point to it
    // and is deleted with the application.
    EXPECT_EQ(project_text_validator()->parent(), QCoreApplication::instance());
}

TEST(ProjectEdits, TypingStopsAtTheLimit)
{
    struct Case {
        const char* what;
        std::unique_ptr<QLineEdit> edit;
        int limit;
    };
    // Filled by push_back because an initializer list copies its elements and a unique_ptr cannot
    // be copied.
    std::vector<Case> cases;
    cases.push_back({"name", std::make_unique<NameLineEdit>(), 8});
    cases.push_back({"description", std::make_unique<DescriptionTextEdit>(), 40});
    cases.push_back({"database name", std::make_unique<DatabaseNameLineEdit>(), 20});
    for (Case& c : cases) {
        const QString full(c.limit, QLatin1Char('a'));
        // The one character too many differs from the rest, so an edit that replaced its last
        // character would fail as well as one that grew.
        type(c.edit.get(), full + QStringLiteral("b"));
        EXPECT_EQ(c.edit->text(), full) << c.what;
    }
}

TEST(ProjectEdits, TypedRefusedCharacterIsDropped)
{
    NameLineEdit edit;
    // The ^, ё and › are refused one at a time while a, b and c around them stay.
    type(&edit, QStringLiteral("ab^ёc›"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
}

TEST(ProjectEdits, PasteIsCutToTheLimitThenJudgedWhole)
{
    struct Case {
        const char* what;
        QString pasted;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"ten admitted characters keep eight", QStringLiteral("abcdefghij"), QStringLiteral("abcdefgh")},
        {"a refused character inserts nothing", QStringLiteral("abc^efgh"), QString()},
        {"a refused character beyond the limit is cut first", QStringLiteral("abcdefgh^"),
         QStringLiteral("abcdefgh")},
    };
    for (const Case& c : cases) {
        // A new edit for each case, since text left from an earlier paste would use up part of the
        // limit.
        NameLineEdit edit;
        QGuiApplication::clipboard()->setText(c.pasted);
        edit.paste();
        EXPECT_EQ(edit.text(), c.expected) << c.what;
    }
}

// Fault: a name typed or pasted stopped at 8 characters without a sign ("Общий СКЗ виброскорости"
// became "Общий СК"). An edit that cuts or refuses what the user gave says what it takes; a text
// the program sets says nothing.
TEST(ProjectEdits, WhatIsCutOrRefusedShowsWhatTheEditTakes)
{
    struct Case {
        const char* what;
        std::function<void(QLineEdit&)> edit;
        QString kept;
        bool noted;
    };
    // The returned function holds its own copy of the text, because it runs after the argument is
    // gone.
    const auto paste = [](const QString& text) {
        return [text](QLineEdit& edit) {
            QGuiApplication::clipboard()->setText(text);
            edit.paste();
        };
    };
    const std::vector<Case> cases = {
        {"a long name pasted", paste(QStringLiteral("Общий СКЗ виброскорости")), QStringLiteral("Общий СК"), true},
        {"a ninth character typed", [](QLineEdit& e) { type(&e, QStringLiteral("abcdefghi")); },
         QStringLiteral("abcdefgh"), true},
        {"a refused character typed", [](QLineEdit& e) { type(&e, QStringLiteral("aё")); }, QStringLiteral("a"), true},
        {"eight characters typed", [](QLineEdit& e) { type(&e, QStringLiteral("abcdefgh")); },
         QStringLiteral("abcdefgh"), false},
        {"a long stored name set", [](QLineEdit& e) { e.setText(QStringLiteral("0123456789")); },
         QStringLiteral("01234567"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* edit = new NameLineEdit(&window);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Clears a hint left by an earlier case, so that one found below was raised by this edit.
        hide_input_hint();
        c.edit(*edit);
        EXPECT_EQ(edit->text(), c.kept);
        const QLabel* note = shown_input_hint();
        ASSERT_EQ(note != nullptr, c.noted);
        if (note) {
            EXPECT_EQ(note->text(), project_text_hint(8));
        }
    }
    EXPECT_TRUE(project_text_hint(8).contains(QStringLiteral("8")));
    EXPECT_TRUE(project_text_hint(40).contains(QStringLiteral("40")));
}

TEST(ProjectEdits, SetTextCutsWithoutJudging)
{
    NameLineEdit edit;
    // The 11 characters are cut to 8. Ё and ^ stay although typing them would be refused, so a
    // stored name is still shown.
    edit.setText(QStringLiteral("Ёлка^123456"));
    EXPECT_EQ(edit.text(), QStringLiteral("Ёлка^123"));
}

}  // namespace
}  // namespace tervalis
