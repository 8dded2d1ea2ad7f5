#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "widgets/prompts.h"

namespace tervalis {
namespace {

TEST(FileFilters, BecomeQtForm)
{
    struct Case {
        QStringList filters;
        QString expected;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("Tervalis project (*.tvp)")}, QStringLiteral("Tervalis project (*.tvp)")},
        {{QStringLiteral("Pictures (*.png;*.jpg; *.bmp)")}, QStringLiteral("Pictures (*.png *.jpg *.bmp)")},
        {{QStringLiteral("A (*.a)"), QStringLiteral("All files (*)")}, QStringLiteral("A (*.a);;All files (*)")},
        {{QStringLiteral("A (*.a);;B (*.b *.c)")}, QStringLiteral("A (*.a);;B (*.b *.c)")},
        {{}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_filters(c.filters), c.expected) << c.filters.join(QStringLiteral("|")).toStdString();
}

TEST(FilterSuffix, IsTheFirstPatternsExtension)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Project file(*.tvp)"), QStringLiteral("tvp")},
        {QStringLiteral("Word (*.docx)"), QStringLiteral("docx")},
        {QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("png")},
        {QStringLiteral("Pictures (*.png;*.jpg)"), QStringLiteral("png")},
        {QStringLiteral("All files (*)"), QString()},
        {QStringLiteral("Backups (*.tvp.*)"), QString()},
        {QStringLiteral("No patterns"), QString()},
    };
    for (const auto& [filter, suffix] : cases)
        EXPECT_EQ(filter_suffix(filter), suffix) << filter.toStdString();
}

TEST(ScriptedPrompts, AnswersFromItsQueueAndRecords)
{
    testing::ScopedPrompts scripted;
    scripted->answer_button(QMessageBox::Yes);
    scripted->answer_text(QStringLiteral("/tmp/a.tvp"));

    EXPECT_EQ(prompts().question(nullptr, QStringLiteral("T"), QStringLiteral("Sure?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
              QMessageBox::Yes);
    EXPECT_EQ(prompts().save_file(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp"),
                                  {QStringLiteral("P (*.tvp)")}),
              QStringLiteral("/tmp/a.tvp"));
    // An empty queue answers as a person cancelling would.
    EXPECT_EQ(prompts().question(nullptr, QStringLiteral("T"), QStringLiteral("Again?"),
                                 QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes),
              QMessageBox::Cancel);
    EXPECT_FALSE(prompts().text_input(nullptr, QStringLiteral("T"), QStringLiteral("Name")).has_value());
    prompts().warning(nullptr, QStringLiteral("W"), QStringLiteral("Bad"), QStringLiteral("why"));

    ASSERT_EQ(scripted->asked.size(), 5u);
    EXPECT_EQ(scripted->asked[1].detail, QStringLiteral("P (*.tvp)"));
    EXPECT_EQ(scripted->asked[4].detail, QStringLiteral("why"));
    EXPECT_EQ(scripted->count(testing::ScriptedPrompts::Kind::QUESTION), 2);
}

}  // namespace
}  // namespace tervalis
