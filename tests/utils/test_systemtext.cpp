// The system's reasons in the interface's language.

#include "utils/systemtext.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tervalis::testing {
namespace {

class SystemTextTest : public ::testing::Test {
protected:
    // The variable would put its languages before the interface's.
    void SetUp() override { qunsetenv("LANGUAGE"); }
};

TEST_F(SystemTextTest, ReasonsOfTheSystemFollowTheInterfacesLanguage)
{
    struct Case {
        QString given;
        QString english;
        QString russian;
    };
    const Case cases[] = {
        {"Operation not permitted", "Operation not permitted", "Операция не позволена"},
        {"No space left on device", "No space left on device", "На устройстве не осталось свободного места"},
        {"Permission denied", "Permission denied", "Отказано в доступе"},
        {"Input/output error", "Input/output error", "Ошибка ввода/вывода"},
        // Not a message of the system: as it is.
        {"the file opened is not the one in the collector's folder",
         "the file opened is not the one in the collector's folder",
         "the file opened is not the one in the collector's folder"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(system_reason(c.given), c.english);
    EXPECT_EQ(system_error_text(EPERM), QStringLiteral("Operation not permitted"));

    const RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    for (const Case& c : cases)
        EXPECT_EQ(system_reason(c.given), c.russian);
    EXPECT_EQ(system_error_text(ENOSPC), QStringLiteral("На устройстве не осталось свободного места"));
    // A reason already in the interface's language stays.
    EXPECT_EQ(system_reason(QStringLiteral("Операция не позволена")), QStringLiteral("Операция не позволена"));
}

TEST_F(SystemTextTest, OnlyTheReasonThatEndsALineIsTranslated)
{
    const RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    struct Case {
        QString line;
        QString shown;
    };
    const Case cases[] = {
        {"Файл TRAINS.DAT на приборе не удаётся заменить: Operation not permitted",
         "Файл TRAINS.DAT на приборе не удаётся заменить: Операция не позволена"},
        {"A: Permission denied: Input/output error", "A: Permission denied: Ошибка ввода/вывода"},
        {"Permission denied", "Permission denied"},
        {"Unit created (Permission denied)", "Unit created (Permission denied)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(with_system_reason(c.line), c.shown);
}

}  // namespace
}  // namespace tervalis::testing
