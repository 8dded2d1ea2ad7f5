/*
 * Tests the classes behind the two YAML configuration files, HistoryConfig and SettingsConfig, at
 * the level of file text: the schema they accept, what they fall back to, the texts they write and
 * the values a first run takes from elsewhere. Three parameterised suites feed a table of cases to
 * one test body each. The usual pattern is to prepare files, build the object, which loads or
 * creates its file in the constructor, then build another on the same folder to see what reached
 * the disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "config/files.h"
#include "support/logcapture.h"
#include "support/testing.h"

namespace tervalis {
namespace {

// Makes the folders on the way first, as the test home may lack Documents. The ASSERT ends only
// this helper, not the test that called it, though the test is still marked as failed.
void write_file(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Differs from the defaults in each value, so a valid file that was silently replaced by defaults
// would show. projects_history has to stay last, because one case appends a list item to the text,
// and the item must join that list.
const QByteArray valid_history = "window_state: 0\n"
                                 "window_geometry: {x: 5, y: -6, width: 700, height: 500}\n"
                                 "theme: dark\n"
                                 "import_path: /data\n"
                                 "last_project: \"/p/b.tvp\"\n"
                                 "projects_history:\n"
                                 "  - /p/a.tvp\n"
                                 "  - '/p/b.tvp'\n";

QByteArray history_with(const QByteArray& from, const QByteArray& to)
{
    QByteArray text = valid_history;
    // replace changes the copy, not the constant. A text without the fragment comes back
    // unchanged, that is valid, so a misspelt fragment makes its case fail for want of an error.
    return text.replace(from, to);
}

// The name becomes the suffix of the generated test name, where GoogleTest allows letters, digits
// and underscores, and PrintTo shows it as the parameter instead of a dump of the structure's
// bytes.
struct SchemaCase {
    const char* name;
    bool settings;            // settings.yaml rather than history.yaml
    QByteArray contents;
    const char* error;        // fragment of the logged message; nullptr when the file is valid
    friend void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(ConfigSchema, InvalidFileIsLoggedOnceAndReplacedByDefaults)
{
    const SchemaCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QLatin1String(c.settings ? "settings.yaml" : "history.yaml"));
    write_file(file, c.contents);
    // The example project must not be taken when an invalid file is replaced.
    write_file(testing::test_home() + QStringLiteral("/Documents/example.tvp"), "x");

    testing::LogCapture log;
    std::unique_ptr<AbstractConfig> loaded;
    if (c.settings)
        loaded = std::make_unique<SettingsConfig>(dir.path());
    else
        loaded = std::make_unique<HistoryConfig>(dir.path());
    // Removed before the first assertion, since an ASSERT that fails leaves the test at once and
    // the example would stay in the shared home for later first-run tests.
    QFile::remove(testing::test_home() + QStringLiteral("/Documents/example.tvp"));

    const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
    if (!c.error) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        if (c.settings) {
            // A code that is not among the offered languages passes the schema: the file layer
            // checks that it is text, not that it is known.
            EXPECT_EQ(static_cast<SettingsConfig&>(*loaded).language(), QStringLiteral("de_DE"));
        } else {
            const auto& history = static_cast<HistoryConfig&>(*loaded);
            EXPECT_EQ(history.window_state(), 0);
            EXPECT_EQ(history.window_geometry(), (WindowGeometry{5, -6, 700, 500}));
            EXPECT_EQ(history.theme(), QStringLiteral("dark"));
            EXPECT_EQ(history.import_path(), QStringLiteral("/data"));
            EXPECT_EQ(history.last_project(), QStringLiteral("/p/b.tvp"));
            EXPECT_EQ(history.projects_history(), (QStringList{QStringLiteral("/p/a.tvp"), QStringLiteral("/p/b.tvp")}));
        }
        return;
    }
    // One error means that the defaults were saved without trouble, as a failed save would add a
    // second line.
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    const QString prefix = QStringLiteral("ERROR:root:Config parsing error: (%1) ").arg(loaded->class_name());
    EXPECT_TRUE(errors[0].startsWith(prefix)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QLatin1String(c.error))) << errors[0].toStdString();

    // Defaults in memory and on disk: a second load is silent and sees the same defaults.
    testing::LogCapture reload_log;
    // The loads from here on fall under the new capture, so its staying empty shows that the file
    // on disk is valid again.
    if (c.settings) {
        EXPECT_EQ(static_cast<SettingsConfig&>(*loaded).language(), QStringLiteral("ru_RU"));
        EXPECT_EQ(SettingsConfig(dir.path()).language(), QStringLiteral("ru_RU"));
    } else {
        const auto& history = static_cast<HistoryConfig&>(*loaded);
        EXPECT_EQ(history.window_state(), 2);
        EXPECT_EQ(history.window_geometry(), WindowGeometry{});
        EXPECT_EQ(history.theme(), QStringLiteral("light"));
        // Empty although the example project existed during the load: the example is for a first
        // run without a file, not for a file that could not be read.
        EXPECT_EQ(history.last_project(), QString());
        EXPECT_TRUE(history.projects_history().isEmpty());
        const HistoryConfig reloaded(dir.path());
        EXPECT_EQ(reloaded.window_geometry(), WindowGeometry{});
        EXPECT_EQ(reloaded.last_project(), QString());
    }
    EXPECT_TRUE(reload_log.lines().isEmpty());
}

// Cases built on the valid text change one thing in it. Whole numbers are strict: 0x2, 700.0, true
// and a quoted 5 are refused, though a lenient reader would take them. The appended "{a: 1}"
// becomes the third item of projects_history, hence the index 2 in its message. The last cases
// fail before keys are looked at: bytes that are not UTF-8, text that is not YAML, none or two
// documents where one is expected, and a list at the top.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigSchema,
    ::testing::Values(
        SchemaCase{"valid_history", false, valid_history, nullptr},
        SchemaCase{"valid_settings_any_code", true, "language: de_DE\n", nullptr},
        SchemaCase{"extra_key", false, valid_history + "colour: red\n", "unexpected key 'colour'"},
        SchemaCase{"missing_key", false, history_with("theme: dark\n", ""), "missing key 'theme'"},
        SchemaCase{"state_is_a_word", false, history_with("window_state: 0", "window_state: big"), "window_state"},
        SchemaCase{"hex_integer", false, history_with("window_state: 0", "window_state: 0x2"), "'0x2'"},
        SchemaCase{"float_integer", false, history_with("width: 700", "width: 700.0"), "window_geometry.width"},
        SchemaCase{"bool_integer", false, history_with("window_state: 0", "window_state: true"), "window_state"},
        SchemaCase{"quoted_integer", false, history_with("x: 5", "x: '5'"), "window_geometry.x"},
        SchemaCase{"geometry_extra_key", false, history_with("height: 500", "height: 500, depth: 1"), "unexpected key 'depth'"},
        SchemaCase{"duplicate_key", false, valid_history + "theme: light\n", "duplicate key 'theme'"},
        SchemaCase{"history_item_not_text", false, valid_history + "  - {a: 1}\n", "projects_history[2]"},
        SchemaCase{"text_not_scalar", true, "language: [ru_RU]\n", "language"},
        SchemaCase{"invalid_utf8", true, "language: \xc3\x28\n", "UTF-8"},
        SchemaCase{"not_yaml", false, "window_state: [2\n", "not YAML"},
        SchemaCase{"empty_file", true, "", "one YAML document"},
        SchemaCase{"two_documents", true, "language: ru_RU\n---\nlanguage: en_US\n", "one YAML document"},
        SchemaCase{"lone_comma_ends", false, ",", "one YAML document"},
        SchemaCase{"not_a_mapping", true, "- language\n", "expected a mapping"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigFiles, UnreadableFileIsLoggedAndSavingItFailsWithoutLosingTheValues)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("history.yaml"));  // a folder where the file should be
    testing::LogCapture log;
    HistoryConfig history(dir.path());
    const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
    // Two lines: the load fails on the folder, and so does the attempt to write the defaults in
    // its place.
    ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR:root:Config parsing error: (HistoryConfig) ")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("ERROR:root:Configuration saving error: (HistoryConfig) ")));

    history.set_theme(QStringLiteral("dark"));
    EXPECT_FALSE(history.save_file());
    EXPECT_EQ(history.theme(), QStringLiteral("dark"));
    // One from the constructor and one from save_file, which logs as well as returning false.
    EXPECT_EQ(log.lines_starting_with(QStringLiteral("ERROR:root:Configuration saving error")).size(), 2);
}

TEST(ConfigFiles, TextsRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    // Written bare, null and ~ would be read back as null, 42 as a number, "- a: b # c" as a list
    // with a comment, and the outer spaces would be trimmed. The first text mixes both kinds of
    // quotes with Cyrillic. The writer has to quote such texts so that they come back as they
    // were.
    const QStringList awkward = {QStringLiteral("/home/u/Проекты/завод 'А' \"Б\".tvp"), QStringLiteral("null"),
                                 QStringLiteral("~"), QStringLiteral("42"), QStringLiteral("- a: b # c"),
                                 QStringLiteral(" spaced ")};
    {
        HistoryConfig history(dir.path());
        for (const QString& path : awkward)
            history.add_project_history(path);
        history.set_import_path(awkward[0]);
        history.set_window_state(-1);
        ASSERT_TRUE(history.save_file());
    }
    testing::LogCapture log;
    const HistoryConfig history(dir.path());
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(history.projects_history(), awkward);
    EXPECT_EQ(history.import_path(), awkward[0]);
    EXPECT_EQ(history.window_state(), -1);
}

struct FirstRunCase {
    const char* name;
    QStringList present;   // example projects present, relative to HOME
    QString expected;      // expected last project, relative to HOME; empty for none
    friend void PrintTo(const FirstRunCase& c, std::ostream* os) { *os << c.name; }
};

class HistoryFirstRun : public ::testing::TestWithParam<FirstRunCase> {};

TEST_P(HistoryFirstRun, TakesTheExampleProjectAsLastProject)
{
    const FirstRunCase& c = GetParam();
    const QDir home(testing::test_home());
    for (const QString& path : c.present)
        write_file(home.filePath(path), "x");
    QTemporaryDir parent;
    const QString dir = parent.filePath(QStringLiteral("HALVORN/Tervalis"));  // not there yet

    const HistoryConfig history(dir);
    // Deleted before the second load below, which can then have the path only from the file that
    // the first one wrote.
    for (const QString& path : c.present)
        QFile::remove(home.filePath(path));

    EXPECT_EQ(history.last_project(), c.expected.isEmpty() ? QString() : home.filePath(c.expected));
    EXPECT_TRUE(history.projects_history().isEmpty());
    EXPECT_EQ(HistoryConfig(dir).last_project(), history.last_project());  // written to the new file
}

// With both examples present Documents wins over OneDrive, so the order of the search is fixed,
// not just its places.
INSTANTIATE_TEST_SUITE_P(
    Files, HistoryFirstRun,
    ::testing::Values(
        FirstRunCase{"no_example", {}, {}},
        FirstRunCase{"documents", {QStringLiteral("Documents/example.tvp")}, QStringLiteral("Documents/example.tvp")},
        FirstRunCase{"onedrive", {QStringLiteral("OneDrive/Documents/example.tvp")},
                     QStringLiteral("OneDrive/Documents/example.tvp")},
        FirstRunCase{"documents_first",
                     {QStringLiteral("Documents/example.tvp"), QStringLiteral("OneDrive/Documents/example.tvp")},
                     QStringLiteral("Documents/example.tvp")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HistoryConfig, HistoryKeepsTheTenNewestAndMovesARepeatedPathToTheEnd)
{
    QTemporaryDir dir;
    HistoryConfig history(dir.path());
    QStringList expected;
    for (int i = 0; i < 10; ++i) {
        const QString path = QStringLiteral("/p/%1.tvp").arg(i);
        history.add_project_history(path);
        expected.append(path);
    }
    ASSERT_EQ(history.projects_history(), expected);

    history.add_project_history(QStringLiteral("/p/new.tvp"));  // drops the oldest
    expected.removeFirst();
    expected.append(QStringLiteral("/p/new.tvp"));
    EXPECT_EQ(history.projects_history(), expected);

    // The list is now 1 to 9 and new. Taking 3 out and putting it last gives 1, 2, 4 to 9, new, 3:
    // still ten, so nothing is dropped.
    history.add_project_history(QStringLiteral("/p/3.tvp"));  // moves, keeps ten
    expected.removeOne(QStringLiteral("/p/3.tvp"));
    expected.append(QStringLiteral("/p/3.tvp"));
    EXPECT_EQ(history.projects_history(), expected);

    history.add_project_history(QStringLiteral("/P/3.TVP"));  // another letter case is another path
    // /p/1.tvp goes, the oldest since /p/0.tvp was dropped; /p/3.tvp stays beside its upper-case
    // twin.
    expected.removeFirst();
    expected.append(QStringLiteral("/P/3.TVP"));
    EXPECT_EQ(history.projects_history(), expected);
    EXPECT_EQ(history.projects_history().size(), 10);
}

struct StoreCase {
    const char* name;
    QVariant user;     // invalid for none
    QVariant system;
    QString expected;  // empty: serialization error, nothing written
    friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsFirstRun : public ::testing::TestWithParam<StoreCase> {};

TEST_P(SettingsFirstRun, TakesTheLanguageFromTheNativeStore)
{
    const StoreCase& c = GetParam();
    QTemporaryDir user_dir, system_dir, config_dir;
    // Points the native store at empty temporary folders, so that the machine's own settings
    // neither reach the test nor are changed by it. On Unix the native format is a plain file,
    // which is why a path can be set for it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user_dir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system_dir.path());
    for (const auto& [scope, value] : {std::pair{QSettings::UserScope, c.user}, std::pair{QSettings::SystemScope, c.system}}) {
        QSettings store(QSettings::NativeFormat, scope, QStringLiteral("HALVORN"), QStringLiteral("Tervalis"));
        if (value.isValid())
            store.setValue(QStringLiteral("language"), value);
        store.sync();
    }

    testing::LogCapture log;
    const SettingsConfig settings(config_dir.path());
    if (c.expected.isEmpty()) {
        const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:"));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR:root:Configuration serialization error: (SettingsConfig) ")));
        // Unlike an invalid file, a stored value that is no text does not lead to defaults on
        // disk.
        EXPECT_FALSE(QFile::exists(settings.file_path()));
    } else {
        EXPECT_TRUE(log.lines().isEmpty());
        EXPECT_EQ(settings.language(), c.expected);
        EXPECT_EQ(SettingsConfig(config_dir.path()).language(), c.expected);
    }
}

// The system-wide value wins over the user's, the reverse of QSettings' own fallback order. The
// last case stores a list of two texts, which is no language, and reaches the error branch through
// its empty expected value.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFirstRun,
    ::testing::Values(StoreCase{"none", {}, {}, QStringLiteral("ru_RU")},
                      StoreCase{"user", QStringLiteral("en_US"), {}, QStringLiteral("en_US")},
                      StoreCase{"system_wins", QStringLiteral("en_US"), QStringLiteral("ru_RU"), QStringLiteral("ru_RU")},
                      StoreCase{"system", {}, QStringLiteral("en_US"), QStringLiteral("en_US")},
                      StoreCase{"not_a_text", QStringList{QStringLiteral("a"), QStringLiteral("b")}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervalis
