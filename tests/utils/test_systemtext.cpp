// The system's reasons in the interface's language, read from the error number.

#include "utils/systemtext.h"

#include "support/testing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace tervalis::testing {
namespace {

class SystemTextTest : public ::testing::Test {
protected:
    // The variable would put its languages before the interface's.
    void SetUp() override { qunsetenv("LANGUAGE"); }
};

// A device that fails as a device of the program's own does: with a text and no error number.
class RefusingDevice : public QFile {
public:
    using QFile::QFile;
    bool open(OpenMode) override
    {
        errno = EIO;  // left over from an earlier call: no reason of this refusal
        setErrorString(QStringLiteral("the file opened is not the one in the collector's folder"));
        errno = 0;
        return false;
    }
};

TEST_F(SystemTextTest, TheReasonIsReadFromTheNumberInTheInterfacesLanguage)
{
    struct Case {
        int code;
        QString english;
        QString russian;
    };
    const Case cases[] = {
        {EPERM, "Operation not permitted", "Операция не позволена"},
        {ENOSPC, "No space left on device", "На устройстве не осталось свободного места"},
        {EACCES, "Permission denied", "Отказано в доступе"},
        {EIO, "Input/output error", "Ошибка ввода/вывода"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(system_error_text(c.code), c.english);
        EXPECT_EQ(SystemRefusal(c.code, QStringLiteral("ignored")).text(), c.english);
    }
    const SystemRefusal own(QStringLiteral("the file opened is not the one in the collector's folder"));
    EXPECT_EQ(own.code(), 0);
    EXPECT_EQ(own.text(), QStringLiteral("the file opened is not the one in the collector's folder"));

    const RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    for (const Case& c : cases) {
        EXPECT_EQ(system_error_text(c.code), c.russian);
        EXPECT_EQ(SystemRefusal(c.code).text(), c.russian);
    }
    // A text of the program's own stays as it is.
    EXPECT_EQ(own.text(), QStringLiteral("the file opened is not the one in the collector's folder"));
}

TEST_F(SystemTextTest, AFailedFileCallGivesTheNumberTheSystemLeftElseTheFilesText)
{
    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("no/such/file")));
    const std::optional<SystemRefusal> refused =
        refusal_of(missing, [&] { return missing.open(QIODevice::WriteOnly); });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code(), ENOENT);
    EXPECT_EQ(refused->text(), QStringLiteral("No such file or directory"));

    QFile present(dir.filePath(QStringLiteral("present")));
    EXPECT_FALSE(refusal_of(present, [&] { return present.open(QIODevice::WriteOnly); }));

    RefusingDevice own(dir.filePath(QStringLiteral("own")));
    const std::optional<SystemRefusal> own_refusal = refusal_of(own, [&] { return own.open(QIODevice::ReadOnly); });
    ASSERT_TRUE(own_refusal);
    EXPECT_EQ(own_refusal->code(), 0);
    EXPECT_EQ(own_refusal->text(), QStringLiteral("the file opened is not the one in the collector's folder"));
}

}  // namespace
}  // namespace tervalis::testing
