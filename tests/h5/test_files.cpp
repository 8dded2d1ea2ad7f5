#include "h5_fixture.h"

#include "h5/journal.h"
#include "support/filesystems.h"
#include "support/testing.h"

#include <hdf5.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

namespace tervalis::testing {
namespace {

using FileTest = H5FileTest;

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(File, OpeningAMissingPathFailsAndCreatesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.tvp"));
    EXPECT_THROW(h5::File::open(path), h5::NotFoundError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(File, OpeningAFileThatIsNotHdf5FailsAndLeavesItUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.tvp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text\n");
    }
    EXPECT_THROW(h5::File::open(path), h5::Error);
    EXPECT_EQ(contents(path), QByteArray("plain text\n"));
}

TEST_F(FileTest, LibraryErrorBecomesAnExceptionWithTheErrorStack)
{
    root.create_group("DATABASES");
    try {
        root.create_group("DATABASES");
        FAIL() << "creating an existing group succeeded";
    } catch (const h5::Error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("cannot create group \"DATABASES\" in \"/\""), std::string::npos) << text;
        EXPECT_NE(text.find("H5Gcreate2()"), std::string::npos) << text;
        EXPECT_NE(text.find("name already exists"), std::string::npos) << text;
        EXPECT_EQ(e.kind(), QStringLiteral("HDF5Error"));
    }
    // The stack was taken over by the exception, and nothing prints it.
    EXPECT_EQ(H5Eget_num(H5E_DEFAULT), 0);
    H5E_auto2_t print = nullptr;
    void* data = nullptr;
    H5Eget_auto2(H5E_DEFAULT, &print, &data);
    EXPECT_EQ(print, nullptr);
}

TEST_F(FileTest, AWriteTheSystemRefusesIsAWriteErrorWithTheSystemsReason)
{
    reopen();
    const std::vector<double> values(200000, 1.5);
    try {
        const FileSizeLimit limit(std::uint64_t(QFileInfo(path).size()) + 4096);
        root.create_dataset("big", h5::Type::FLOAT64, {values.size()}).write(values);
        file.flush();
        FAIL() << "the file grew past its limit";
    } catch (const h5::WriteError& e) {
        EXPECT_EQ(e.code(), EFBIG);
        EXPECT_EQ(e.reason(), std::strerror(EFBIG));
        EXPECT_FALSE(e.disk_full());
        EXPECT_NE(std::string(e.what()).find(std::strerror(EFBIG)), std::string::npos) << e.what();
    }
    // A later failure of another kind is no refused write.
    try {
        root.create_group("g");
        root.create_group("g");
        FAIL() << "creating an existing group succeeded";
    } catch (const h5::WriteError& e) {
        FAIL() << "a refused write: " << e.what();
    } catch (const h5::Error&) {
    }
}

TEST_F(FileTest, ClosingTheFileClosesEveryHandleInIt)
{
    h5::Group group = root.create_group("g");
    h5::Dataset dataset = group.create_empty_dataset("d");
    file.close();
    EXPECT_FALSE(group.is_open());
    EXPECT_FALSE(dataset.is_open());
    EXPECT_THROW(group.create_group("x"), h5::Error);
    EXPECT_THROW(dataset.read_attribute("a"), h5::Error);
    EXPECT_THROW(file.flush(), h5::Error);
    EXPECT_NO_THROW(file.close());
}

TEST_F(FileTest, CreationModes)
{
    root.create_group("old");
    file.close();
    EXPECT_THROW(h5::File::create(path, h5::File::Create::EXCLUSIVE), h5::Error);
    file = h5::File::create(path, h5::File::Create::TRUNCATE);
    EXPECT_EQ(file.root().member_count(), 0u);
}

TEST(NewFile, CommitPutsTheCompleteFileInPlaceOfTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");

    h5::File committed;
    {
        h5::NewFile pending(target);
        EXPECT_TRUE(QFileInfo::exists(pending.temporary_path()));
        EXPECT_EQ(QFileInfo(pending.temporary_path()).absolutePath(), QFileInfo(target).absolutePath());
        pending.file().root().create_group("DATABASES");
        committed = pending.commit();
    }
    EXPECT_EQ(committed.path(), target);
    EXPECT_EQ(committed.root().member_names(), std::vector<std::string>{"DATABASES"});
    committed.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
}

TEST(NewFile, TheReplacedFilesJournalGoesWithIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    // As a killed program left it: its journal would cut any file here to 16 bytes.
    const std::string journal = h5::JournaledFile::journal_path(QFile::encodeName(target).toStdString());
    {
        QFile f(QString::fromStdString(journal));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(h5::journal::header(3, 16)));
    }
    {
        h5::NewFile pending(target);
        pending.file().root().create_group("DATABASES");
        pending.commit().close();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
    EXPECT_EQ(h5::File::open(target).root().member_names(), std::vector<std::string>{"DATABASES"});
}

TEST(NewFile, AFileAnotherProgramHoldsIsNotReplaced)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    const QByteArray before = contents(target);
    {
        OtherProcess other([&] {
            return std::shared_ptr<void>(h5::JournaledFile::open(QFile::encodeName(target).toStdString()));
        });
        ASSERT_TRUE(other.holding());
        h5::NewFile pending(target);
        pending.file().root().create_group("DATABASES");
        try {
            pending.commit();
            ADD_FAILURE() << "a held file was replaced";
        } catch (const h5::Error& e) {
            EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(contents(target), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
}

TEST(NewFile, DroppedWithoutCommitLeavesTheTargetAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("project.tvp"));
    h5::File::create(target).root().create_group("old");
    {
        h5::NewFile pending(target);
        pending.file().root().create_group("half");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
    EXPECT_EQ(h5::File::open(target).root().member_names(), std::vector<std::string>{"old"});
}

}  // namespace
}  // namespace tervalis::testing
