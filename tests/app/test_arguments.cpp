#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
