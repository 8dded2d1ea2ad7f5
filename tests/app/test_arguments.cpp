/*
 * Checks how the program finds the project on its command line and how it writes that line to the
 * log. The first test calls project_argument and named_project directly, with lists that begin
 * with the program's name. The CommandLine tests start the probe as a separate process, so that a
 * real application first takes out its own options, and then read back what it prints. Tests that
 * need files make empty ones in a temporary folder, which is also the folder relative paths are
 * resolved against.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include "app/arguments.h"
#include "support/testing.h"

namespace tervalis {
namespace {

// What the probe prints of its command line, started in `start` with `args`.
QHash<QString, QString> probe(const QDir& start, const QStringList& args)
{
    QProcess probe;
    // Relative arguments are resolved against the folder the process runs in, so this must be set
    // before the start.
    probe.setWorkingDirectory(start.path());
    probe.start(QStringLiteral(TERVALIS_COMMAND_LINE_PROBE), args);
    QHash<QString, QString> printed;
    // False after 30 seconds, and also when the probe could not be started. The empty result then
    // fails the callers' comparisons too, as none of them expects an empty text. ASSERT_TRUE
    // cannot stand here, because it needs a function that returns void.
    if (!probe.waitForFinished(30000)) {
        ADD_FAILURE() << "the probe did not end";
        return printed;
    }
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    // Only the first ": " divides a line, so a later one stays in the value: "project: /a/b.tvp"
    // has it at 7 and gives "project" and "/a/b.tvp". Lines without one, such as the empty piece
    // after the last line break, are skipped.
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const qsizetype colon = line.indexOf(QStringLiteral(": ")); colon > 0)
            printed.insert(line.left(colon), line.mid(colon + 2));
    return printed;
}

TEST(ProjectArgument, TakesAnExistingTvpPathResolvedAgainstTheStartFolder)
{
    QTemporaryDir dir;
    const QDir start(dir.path());
    for (const char* file : {"plant.tvp", "PLANT.TVP", "plant.tvp.bak", ".tvp", "sub/inner.Tvp", "-dash.tvp"}) {
        // sub/inner.Tvp needs its folder before the file can be opened; for the other names the
        // folder is already there.
        start.mkpath(QFileInfo(start.filePath(QLatin1String(file))).path());
        QFile f(start.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start.mkdir(QStringLiteral("x.tvp"));  // a folder: only existence is checked

    struct Case {
        QStringList args;
        std::optional<QString> taken;  // relative to the start folder
        std::optional<QString> named;  // the same where taken
    };
    const QString program = QStringLiteral("tervalis");
    const QString end = QStringLiteral("--");
    // The first argument after the program's name decides alone, apart from a leading "--": in
    // "missing.tvp plant.tvp" the second is not tried, though it exists. An argument that is not
    // taken is still named. The file .tvp exists but is not taken, as its name has nothing before
    // the suffix.
    const Case cases[] = {
        {{program}, std::nullopt, std::nullopt},
        {{program, QStringLiteral("plant.tvp")}, QStringLiteral("plant.tvp"), QStringLiteral("plant.tvp")},
        {{program, QStringLiteral("PLANT.TVP")}, QStringLiteral("PLANT.TVP"), QStringLiteral("PLANT.TVP")},
        {{program, QStringLiteral("./sub/../sub/inner.Tvp")}, QStringLiteral("sub/inner.Tvp"),
         QStringLiteral("sub/inner.Tvp")},
        {{program, start.filePath(QStringLiteral("plant.tvp"))}, QStringLiteral("plant.tvp"),
         QStringLiteral("plant.tvp")},
        {{program, QStringLiteral("x.tvp")}, QStringLiteral("x.tvp"), QStringLiteral("x.tvp")},
        {{program, QStringLiteral("x.tvp/")}, QStringLiteral("x.tvp"), QStringLiteral("x.tvp")},
        {{program, QStringLiteral("plant.tvp.bak")}, std::nullopt, QStringLiteral("plant.tvp.bak")},
        {{program, QStringLiteral(".tvp")}, std::nullopt, QStringLiteral(".tvp")},
        {{program, QStringLiteral("missing.tvp")}, std::nullopt, QStringLiteral("missing.tvp")},
        {{program, QString()}, std::nullopt, std::nullopt},
        {{program, QStringLiteral("missing.tvp"), QStringLiteral("plant.tvp")}, std::nullopt,
         QStringLiteral("missing.tvp")},
        {{program, QStringLiteral("plant.tvp"), QStringLiteral("anything")}, QStringLiteral("plant.tvp"),
         QStringLiteral("plant.tvp")},
        // "--" ends the options: the project is the argument after it, whatever it begins with.
        {{program, end, QStringLiteral("plant.tvp")}, QStringLiteral("plant.tvp"), QStringLiteral("plant.tvp")},
        {{program, end, QStringLiteral("-dash.tvp")}, QStringLiteral("-dash.tvp"), QStringLiteral("-dash.tvp")},
        {{program, end}, std::nullopt, std::nullopt},
        {{program, end, end}, std::nullopt, end},
        {{program, QStringLiteral("plant.tvp"), end, QStringLiteral("other.tvp")}, QStringLiteral("plant.tvp"),
         QStringLiteral("plant.tvp")},
    };
    // The rows give names relative to the folder, while the functions are expected to return full
    // paths without "./", "../" or a closing slash. An absent path stays absent.
    const auto in_start = [&start](const std::optional<QString>& path) {
        return path ? std::optional(QDir::cleanPath(start.filePath(*path))) : std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(project_argument(c.args, start), in_start(c.taken));
        EXPECT_EQ(named_project(c.args, start), in_start(c.named));
    }
}

// Fault: "tervalis -display :1 plant.tvp" opened the history's last project: the project was
// taken from the arguments as given, before the application took out its own options, and
// "-display" stood where the project stands. It is taken from what the application leaves; the
// log still gives the whole line. The options here are the application's on every platform;
// -display, the X server's, is tried on one (tests/screen/command_line_display.sh).
TEST(CommandLine, AProjectNamedAfterQtsOwnOptionsIsTheOneOpenedQtOptionsFault)
{
    QTemporaryDir dir;
    const QDir start(dir.path());
    // look.qss is the value of -stylesheet. If it were left among the arguments it would stand
    // first, and plant.tvp would not be taken.
    for (const char* file : {"plant.tvp", "look.qss"}) {
        QFile f(start.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString plant = start.filePath(QStringLiteral("plant.tvp"));
    struct Case {
        QStringList args;
        QString project;  // "-" for none
    };
    // The rows cover options with a separate value, with a value joined by "=", and with none,
    // before and after the project. Rows without -platform run on the platform chosen by the
    // environment, which the probe inherits from the test.
    const Case cases[] = {
        {{QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("-style=Fusion"), QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("-stylesheet"), QStringLiteral("look.qss"), QStringLiteral("plant.tvp")}, plant},
        {{QStringLiteral("-reverse"), QStringLiteral("-qwindowtitle"), QStringLiteral("Plant"),
          QStringLiteral("plant.tvp")},
         plant},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"), QStringLiteral("Fusion"),
          QStringLiteral("-reverse"), QStringLiteral("plant.tvp")},
         plant},
        {{QStringLiteral("plant.tvp"), QStringLiteral("-style"), QStringLiteral("Fusion")}, plant},
        {{QStringLiteral("-style"), QStringLiteral("Fusion")}, QStringLiteral("-")},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("missing.tvp")}, QStringLiteral("-")},
        // An option of no one's stands where the project stands, as before.
        {{QStringLiteral("-unknown"), QStringLiteral("plant.tvp")}, QStringLiteral("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QHash<QString, QString> printed = probe(start, c.args);
        // The log also holds the options the application took out, and begins with the path the
        // probe was started by, which c.args does not contain.
        EXPECT_EQ(printed.value(QStringLiteral("logged")),
                  format_arguments(QStringList{QStringLiteral(TERVALIS_COMMAND_LINE_PROBE)} + c.args));
        EXPECT_EQ(printed.value(QStringLiteral("project")), c.project);
    }
}

// Fault: "tervalis -- plant.tvp" opened the history's last project: "--", which ends the options,
// stood where the project stands. The project is the argument after it; one named and not taken
// is kept for the window to tell.
TEST(CommandLine, TheArgumentAfterADoubleDashIsTheProjectEndOfOptionsFault)
{
    QTemporaryDir dir;
    const QDir start(dir.path());
    // notes.txt exists, so its row shows a refusal for the suffix alone, while missing.tvp is
    // refused for not existing.
    for (const char* file : {"plant.tvp", "notes.txt"}) {
        QFile f(start.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString plant = start.filePath(QStringLiteral("plant.tvp"));
    const QString none = QStringLiteral("-");
    // Both texts are as the probe prints them, a full path or "-". No row has two paths, since a
    // named project is either taken or refused.
    struct Case {
        QStringList args;
        QString project;
        QString refused;
    };
    const Case cases[] = {
        {{QStringLiteral("--"), QStringLiteral("plant.tvp")}, plant, none},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--"), QStringLiteral("plant.tvp")},
         plant, none},
        {{QStringLiteral("--")}, none, none},
        {{QStringLiteral("--"), QStringLiteral("missing.tvp")}, none, start.filePath(QStringLiteral("missing.tvp"))},
        {{QStringLiteral("notes.txt")}, none, start.filePath(QStringLiteral("notes.txt"))},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("missing.tvp")}, none,
         start.filePath(QStringLiteral("missing.tvp"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const QHash<QString, QString> printed = probe(start, c.args);
        EXPECT_EQ(printed.value(QStringLiteral("project")), c.project);
        EXPECT_EQ(printed.value(QStringLiteral("refused")), c.refused);
    }
}

TEST(FormatArguments, QuotesEachArgumentInBrackets)
{
    // The form is that of a Python list of strings. Single quotes are the rule; a text with a
    // single quote and no double one gets double quotes; a text with both keeps single quotes and
    // escapes the inner one, giving ['\'"'] once the C++ escapes are read. A backslash is doubled,
    // and a line break becomes a backslash and an n, so the log entry stays on one line.
    const std::pair<QStringList, QString> cases[] = {
        {{QStringLiteral("tervalis")}, QStringLiteral("['tervalis']")},
        {{QStringLiteral("a"), QStringLiteral("b c")}, QStringLiteral("['a', 'b c']")},
        {{QStringLiteral("it's")}, QStringLiteral("[\"it's\"]")},
        {{QStringLiteral("'\"")}, QStringLiteral("['\\'\"']")},
        {{QStringLiteral("C:\\p\n")}, QStringLiteral("['C:\\\\p\\n']")},
        {{}, QStringLiteral("[]")},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(format_arguments(args), expected);
}

}  // namespace
}  // namespace tervalis
