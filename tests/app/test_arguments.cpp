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

TEST(ProjectArgument, TakesAnExistingTvpPathResolvedAgainstTheStartFolder)
{
    QTemporaryDir dir;
    const QDir start(dir.path());
    for (const char* file : {"plant.tvp", "PLANT.TVP", "plant.tvp.bak", ".tvp", "sub/inner.Tvp"}) {
        start.mkpath(QFileInfo(start.filePath(QLatin1String(file))).path());
        QFile f(start.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start.mkdir(QStringLiteral("x.tvp"));  // a folder: only existence is checked

    struct Case {
        QStringList args;
        std::optional<QString> expected;  // relative to the start folder
    };
    const QString program = QStringLiteral("tervalis");
    const Case cases[] = {
        {{program}, std::nullopt},
        {{program, QStringLiteral("plant.tvp")}, QStringLiteral("plant.tvp")},
        {{program, QStringLiteral("PLANT.TVP")}, QStringLiteral("PLANT.TVP")},
        {{program, QStringLiteral("./sub/../sub/inner.Tvp")}, QStringLiteral("sub/inner.Tvp")},
        {{program, start.filePath(QStringLiteral("plant.tvp"))}, QStringLiteral("plant.tvp")},
        {{program, QStringLiteral("x.tvp")}, QStringLiteral("x.tvp")},
        {{program, QStringLiteral("x.tvp/")}, QStringLiteral("x.tvp")},
        {{program, QStringLiteral("plant.tvp.bak")}, std::nullopt},
        {{program, QStringLiteral(".tvp")}, std::nullopt},
        {{program, QStringLiteral("missing.tvp")}, std::nullopt},
        {{program, QString()}, std::nullopt},
        {{program, QStringLiteral("missing.tvp"), QStringLiteral("plant.tvp")}, std::nullopt},
        {{program, QStringLiteral("plant.tvp"), QStringLiteral("anything")}, QStringLiteral("plant.tvp")},
    };
    for (const Case& c : cases) {
        const auto expected = c.expected ? std::optional(start.filePath(*c.expected)) : std::nullopt;
        EXPECT_EQ(project_argument(c.args, start), expected) << c.args.join(QLatin1Char(' ')).toStdString();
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
    for (const char* file : {"plant.tvp", "look.qss"}) {
        QFile f(start.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString plant = start.filePath(QStringLiteral("plant.tvp"));
    struct Case {
        QStringList args;
        QString project;  // "-" for none
    };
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
        QProcess probe;
        probe.setWorkingDirectory(start.path());
        probe.start(QStringLiteral(TERVALIS_COMMAND_LINE_PROBE), c.args);
        ASSERT_TRUE(probe.waitForFinished(30000));
        ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        QHash<QString, QString> printed;
        for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (const qsizetype colon = line.indexOf(QStringLiteral(": ")); colon > 0)
                printed.insert(line.left(colon), line.mid(colon + 2));
        EXPECT_EQ(printed.value(QStringLiteral("logged")),
                  format_arguments(QStringList{QStringLiteral(TERVALIS_COMMAND_LINE_PROBE)} + c.args));
        EXPECT_EQ(printed.value(QStringLiteral("project")), c.project);
    }
}

TEST(FormatArguments, QuotesEachArgumentInBrackets)
{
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
