// The plot-style dialog: what it shows of a style and what it hands back.

#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "widgets/plot/plotstyle.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace tervalis::testing {
namespace {

// Opens the style dialog on one fixed curve style and compares its widgets, and the style it
// returns, with literal values. The tests start from the style built here, and the clamping test
// overrides four of its fields for each case. Line style, width, symbol and symbol size reach
// style_settings() only once accept() has run, whereas a chosen colour is there straight after the
// button press. No event loop is run: the tests call accept() directly and script the colour
// chooser's answer beforehand.
CurveStyle given_style()
{
    return CurveStyle{.type = QStringLiteral("custom"),
                      .color = QStringLiteral("#1F77B4"),
                      .width = 2,
                      .style = Qt::DashDotLine,
                      .symbol = QStringLiteral("t1"),
                      .symbol_size = 7};
}

TEST(PlotStyleDialog, ShowsTheGivenStyle)
{
    PlotStyleDialog dialog(given_style());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Plot Style"));
    EXPECT_EQ(dialog.style_combobox()->currentText(), QStringLiteral("Dash Dot"));
    EXPECT_EQ(dialog.width_spinbox()->value(), 2);
    EXPECT_EQ(dialog.symbol_combobox()->currentText(), QStringLiteral("Triangle Upwards"));
    EXPECT_EQ(dialog.symbol_size_spinbox()->value(), 7);
    // The button shows Qt's lower-case colour name although the style spells it in capitals; the
    // style sheet carries the same colour in decimal, 1f 77 b4 being 31, 119, 180.
    EXPECT_EQ(dialog.color_button()->text(), QStringLiteral("#1f77b4"));
    EXPECT_EQ(dialog.color_button()->styleSheet(), QStringLiteral("background-color: rgb(31,119,180);"));
    EXPECT_EQ(dialog.style_combobox()->count(), 5);
    EXPECT_EQ(dialog.symbol_combobox()->count(), 13);
}

TEST(PlotStyleDialog, UnknownValuesOpenAsTheFirstEntryAndSizesAreClamped)
{
    struct Case {
        Qt::PenStyle pen;
        QString symbol;
        int width;
        int symbol_size;
        const char* style_text;
        const char* symbol_text;
        int shown_width;
        int shown_size;
    };
    // Pens and symbols with no entry in the lists fall back to the first one, so NoPen and
    // CustomDashLine both open as Solid. Sizes are held to 0..99: 120 shows as 99 and -1 as 0,
    // while 99 and 0 themselves pass unchanged.
    const std::vector<Case> cases = {
        {Qt::NoPen, QStringLiteral("zz"), 120, -1, "Solid", "None", 99, 0},
        {Qt::DotLine, QString(), -1, 120, "Dot", "None", 0, 99},
        {Qt::CustomDashLine, QStringLiteral("star"), 99, 0, "Solid", "Star", 99, 0},
    };
    for (const Case& c : cases) {
        CurveStyle style = given_style();
        style.style = c.pen;
        style.symbol = c.symbol;
        style.width = c.width;
        style.symbol_size = c.symbol_size;
        PlotStyleDialog dialog(style);
        EXPECT_EQ(dialog.style_combobox()->currentText(), QString::fromLatin1(c.style_text));
        EXPECT_EQ(dialog.symbol_combobox()->currentText(), QString::fromLatin1(c.symbol_text));
        EXPECT_EQ(dialog.width_spinbox()->value(), c.shown_width);
        EXPECT_EQ(dialog.symbol_size_spinbox()->value(), c.shown_size);
        // Accepting an untouched dialog returns the clamped sizes, so a width of 120 comes back as
        // 99.
        dialog.accept();
        EXPECT_EQ(dialog.style_settings().width, c.shown_width);
        EXPECT_EQ(dialog.style_settings().symbol_size, c.shown_size);
    }
}

TEST(PlotStyleDialog, AcceptWritesTheFourValuesAndKeepsTheRest)
{
    const CurveStyle given = given_style();
    PlotStyleDialog dialog(given);
    // Index 4 is the last of the five line styles and must come back as DashDotDotLine; symbol
    // index 0 is None, which comes back as an empty string.
    dialog.style_combobox()->setCurrentIndex(4);
    dialog.width_spinbox()->setValue(5);
    dialog.symbol_combobox()->setCurrentIndex(0);
    dialog.symbol_size_spinbox()->setValue(11);
    // The widgets have changed by now, but the returned style must still equal the given one until
    // accept().
    EXPECT_EQ(dialog.style_settings(), given);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CurveStyle expected{.type = QStringLiteral("custom"),
                              .color = QStringLiteral("#1F77B4"),
                              .width = 5,
                              .style = Qt::DashDotDotLine,
                              .symbol = QString(),
                              .symbol_size = 11};
    EXPECT_EQ(dialog.style_settings(), expected);
    EXPECT_EQ(given, given_style());
}

TEST(PlotStyleDialog, ColourChooserOnPress)
{
    ScopedPrompts prompts;
    PlotStyleDialog dialog(given_style());
    dialog.show();

    // The empty optional plays a cancelled chooser. It is queued before the press because the
    // chooser opens during the press itself, as the count checked before the release shows.
    prompts->answer(std::optional<QColor>());
    QTest::mousePress(dialog.color_button(), Qt::LeftButton);
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::COLOR), 1);
    // The recorded text has the alpha first, so the opaque starting colour gains a leading ff.
    EXPECT_EQ(prompts->asked[0].text, QStringLiteral("#ff1f77b4"));
    QTest::mouseRelease(dialog.color_button(), Qt::LeftButton);
    // Cancelling keeps the colour string exactly as given, capitals included, instead of rewriting
    // it from the button.
    EXPECT_EQ(dialog.style_settings().color, QStringLiteral("#1F77B4"));
    EXPECT_EQ(dialog.color_button()->text(), QStringLiteral("#1f77b4"));

    // The alpha of 40 must be dropped: 255, 0, 170 is stored as #ff00aa, with no accept() needed.
    prompts->answer(std::optional<QColor>(QColor(255, 0, 170, 40)));
    QTest::mousePress(dialog.color_button(), Qt::LeftButton);
    QTest::mouseRelease(dialog.color_button(), Qt::LeftButton);
    EXPECT_EQ(dialog.style_settings().color, QStringLiteral("#ff00aa"));
    EXPECT_EQ(dialog.color_button()->text(), QStringLiteral("#ff00aa"));
    EXPECT_EQ(dialog.color_button()->styleSheet(), QStringLiteral("background-color: rgb(255,0,170);"));
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::COLOR), 2);
}

}  // namespace
}  // namespace tervalis::testing
