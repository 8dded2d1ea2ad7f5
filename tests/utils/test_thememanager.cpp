/*
 * Checks the theme manager from its palette up to the finished style sheet. set_theme swaps the
 * colours, set_path names a template, and get_theme fills that template from the current colours,
 * passing values through the opacity and density filters. Both filters are also called directly as
 * static functions. A path has to be set before get_theme can succeed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/testing.h"
#include "utils/template.h"
#include "utils/thememanager.h"

namespace tervalis {
namespace {

TEST(ThemeManager, StartsLightSwitchesToDarkAndBack)
{
    ThemeManager manager;
    EXPECT_EQ(manager.primaryColor, QColor(QStringLiteral("#2979ff")));
    EXPECT_EQ(manager.font_family, QStringLiteral("Fira Sans"));

    manager.set_theme(QStringLiteral("dark"));
    EXPECT_EQ(manager.primaryColor, QColor(QStringLiteral("#448aff")));
    EXPECT_EQ(manager.secondaryTextColor, QColor(QStringLiteral("#ffffff")));

    manager.set_theme(QStringLiteral("light"));
    const ThemeManager fresh;
    // Compares against a manager that never left light, so a colour that the dark theme changed
    // and the light one failed to restore shows up. The pairs hold pointers, so they read the
    // managers' own members.
    for (const auto& [mine, theirs] : {std::pair{&manager.danger, &fresh.danger}, {&manager.warning, &fresh.warning},
                                       {&manager.success, &fresh.success}, {&manager.primaryColor, &fresh.primaryColor},
                                       {&manager.primaryLightColor, &fresh.primaryLightColor},
                                       {&manager.secondaryColor, &fresh.secondaryColor},
                                       {&manager.secondaryLightColor, &fresh.secondaryLightColor},
                                       {&manager.secondaryDarkColor, &fresh.secondaryDarkColor},
                                       {&manager.primaryTextColor, &fresh.primaryTextColor},
                                       {&manager.secondaryTextColor, &fresh.secondaryTextColor}})
        EXPECT_EQ(*mine, *theirs);

    // An unknown name must throw and leave the current palette as it was.
    EXPECT_THROW(manager.set_theme(QStringLiteral("blue")), Error);
    EXPECT_EQ(manager.primaryColor, QColor(QStringLiteral("#2979ff")));
}

TEST(ThemeManager, OpacityWritesRgba)
{
    // Each pair of hex digits becomes a decimal number: 29, 79 and ff give 41, 121 and 255.
    // Without a second argument the opacity is 0.5, and a whole 1 is written without decimals.
    EXPECT_EQ(ThemeManager::opacity(QStringLiteral("#2979ff")), QStringLiteral("rgba(41, 121, 255, 0.5)"));
    EXPECT_EQ(ThemeManager::opacity(QStringLiteral("#448aff"), 0.25), QStringLiteral("rgba(68, 138, 255, 0.25)"));
    EXPECT_EQ(ThemeManager::opacity(QStringLiteral("#000000"), 1), QStringLiteral("rgba(0, 0, 0, 1)"));
    EXPECT_THROW(ThemeManager::opacity(QStringLiteral("#1234")), Error);
    EXPECT_THROW(ThemeManager::opacity(QStringLiteral("#zz0000")), Error);
}

// The value and the scale are variants because density takes numbers as well as text. The type of
// the expected value decides how the result is compared.
struct DensityCase {
    const char* name;
    QVariant value;
    QVariant density_scale;
    double border;
    QVariant expected;
    // GoogleTest finds this through the argument type and prints the case by name instead of its
    // raw bytes.
    friend void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.name; }
};

class Density : public ::testing::TestWithParam<DensityCase> {};

TEST_P(Density, ScalesSizes)
{
    const DensityCase& c = GetParam();
    const QVariant result = ThemeManager::density(c.value, c.density_scale, c.border);
    if (c.expected.typeId() == QMetaType::QString) {
        // The type is checked as well, because the number 3 would also turn into the text "3".
        EXPECT_EQ(result.typeId(), QMetaType::QString);
        EXPECT_EQ(result.toString(), c.expected.toString());
    } else {
        EXPECT_EQ(result.toDouble(), c.expected.toDouble());
    }
}

// The sizes follow value + 4 * scale - 2 * border, with the scale cut to a whole number first: 32
// at -1.9 gives 32 - 4 = 28, and 32 at 1 with border 1 gives 32 + 4 - 2 = 34. A result of zero or
// less becomes 4: 10 at -3 gives -2, and 8 with border 4 gives 0. "12px" counts as 12, "unset"
// passes through, and "@3" loses its sign.
INSTANTIATE_TEST_SUITE_P(
    ThemeManager, Density,
    ::testing::Values(DensityCase{"plain", 32, 0, 0, 32.0}, DensityCase{"denser", 32, -2, 0, 24.0},
                      DensityCase{"below_zero_gives_min", 10, -3, 0, 4.0},
                      DensityCase{"pixels_text", QStringLiteral("12px"), 1, 0, 16.0},
                      DensityCase{"unset", QStringLiteral("unset"), 5, 0, QStringLiteral("unset")},
                      DensityCase{"at_text", QStringLiteral("@3"), 0, 0, QStringLiteral("3")},
                      DensityCase{"border", 32, 1, 1, 34.0}, DensityCase{"zero_gives_min", 8, 0, 4, 4.0},
                      DensityCase{"fractional_scale_truncates", 32, -1.9, 0, 28.0},
                      DensityCase{"scale_as_text", 32, QStringLiteral("2"), 0, 40.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThemeManager, DensityRejectsTextThatIsNoNumber)
{
    EXPECT_THROW(ThemeManager::density(QStringLiteral("wide"), 0), Error);
}

// Overwrites the same file within a directory, so a later call gives set_path the same path with
// new content.
QString write_template(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("style.qss"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

TEST(ThemeManager, RendersTheTemplateWithThePaletteAndFilters)
{
    ThemeManager manager;
    // No path has been set yet.
    EXPECT_THROW(manager.get_theme(), Error);

    QTemporaryDir dir;
    // The template mixes spacing around names and bars, both kinds of quotes, and positional with
    // named arguments, all of which must be accepted.
    manager.set_path(write_template(dir, "QWidget { color: {{primaryColor}}; font: \"{{ font_family }}\"; }\n"
                                         "a { background: {{ primaryColor|opacity }}; border: {{secondaryColor | opacity(0.25)}}; }\n"
                                         "b { height: {{ 32|density(density_scale) }}px; width: {{'12px'|density(-1, border=2)}}px; }\n"
                                         "c { d: {{ 'unset'|density(density_scale) }}; e: {{ \"@x\"|density(0, scale=3) }}; }"));
    // With density_scale at its initial value 32 stays 32. "12px" at -1 with border 2 gives 12 - 4
    // - 4 = 4. "@x" with scale 3 repeats the text after the sign three times.
    EXPECT_EQ(manager.get_theme(),
              QStringLiteral("QWidget { color: #2979ff; font: \"Fira Sans\"; }\n"
                             "a { background: rgba(41, 121, 255, 0.5); border: rgba(245, 245, 245, 0.25); }\n"
                             "b { height: 32px; width: 4px; }\n"
                             "c { d: unset; e: xxx; }"));
    // The path stays set, so only the colours change.
    manager.set_theme(QStringLiteral("dark"));
    EXPECT_TRUE(manager.get_theme().startsWith(QStringLiteral("QWidget { color: #448aff;")));
}

TEST(ThemeManager, TemplateErrorsAreReported)
{
    ThemeManager manager;
    QTemporaryDir dir;
    // In order: an unknown name, an unknown filter, braces left open, a filter without its
    // argument, and two names with nothing between them.
    for (const QByteArray& text : {QByteArray("{{ button_shape }}"), QByteArray("{{ primaryColor|shade }}"),
                                   QByteArray("{{ primaryColor"), QByteArray("{{ 32|density() }}"),
                                   QByteArray("{{ primaryColor primaryColor }}")}) {
        manager.set_path(write_template(dir, text));
        EXPECT_THROW(manager.get_theme(), TemplateError) << text.constData();
    }
    manager.set_path(dir.filePath(QStringLiteral("missing.qss")));
    // set_path accepts a path without a file; the error comes only when the theme is rendered.
    EXPECT_THROW(manager.get_theme(), TemplateNotFound);
}

}  // namespace
}  // namespace tervalis
