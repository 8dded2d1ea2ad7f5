// Creating, opening, saving and closing project files.

#include "store_test.h"

#include "h5/journal.h"
#include "support/filesystems.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tervalis::testing {
namespace {

using hdf5::Project;

std::vector<std::string> member_names(const QString& path, const char* group = "/")
{
    h5::File file = h5::File::open(path);
    return file.root().open_group(group).member_names();
}

// An HDF5 file written by the layer alone: `build` fills its root.
template <class Build>
void write_h5(const QString& path, Build build)
{
    h5::File file = h5::File::create(path, h5::File::Create::TRUNCATE);
    h5::Group root = file.root();
    build(root);
    file.close();
}

TEST(ProjectFile, NewProjectHoldsOnlyTheVersionAndTheTwoEmptyGroups)
{
    TemporaryProject fixture;
    EXPECT_EQ(fixture.project().project_version(), 1);
    EXPECT_TRUE(fixture.project().databases_list().isEmpty());
    fixture.close();

    h5::File file = h5::File::open(fixture.path());
    const h5::Group root = file.root();
    EXPECT_EQ(root.attribute_names(), std::vector<std::string>{"project_version"});
    const h5::AttributeInfo version = root.attribute_info("project_version");
    EXPECT_EQ(version.type, h5::Type::INT64);
    EXPECT_TRUE(version.scalar);
    EXPECT_EQ(root.read_attribute("project_version").to_int(), 1);
    EXPECT_EQ(root.member_names(), (std::vector<std::string>{"DATABASES", "SETS"}));
    for (const char* name : {"DATABASES", "SETS"}) {
        EXPECT_EQ(root.open_group(name).member_count(), 0u) << name;
        EXPECT_TRUE(root.open_group(name).attribute_names().empty()) << name;
    }
}

TEST(ProjectFile, CreatingReplacesAnExistingProjectOnlyWhenTheNewOneIsComplete)
{
    TemporaryProject fixture({2, 1, 1, 1});
    fixture.close();
    auto fresh = Project::create_project(fixture.path());
    EXPECT_TRUE(fresh->databases_list().isEmpty());
    fresh->close();
    EXPECT_EQ(member_names(fixture.path(), "DATABASES"), std::vector<std::string>{});
    EXPECT_EQ(QDir(fixture.folder()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});

    // A target that cannot be replaced (a folder) fails; the folder stays and no temporary
    // file is left beside it.
    const QString folder = QDir(fixture.folder()).filePath(QStringLiteral("folder.tvp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_THROW(Project::create_project(folder), Error);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(fixture.folder()).entryList(QDir::Files), QStringList{QStringLiteral("project.tvp")});
    // A missing folder fails too.
    EXPECT_THROW(Project::create_project(QDir(fixture.folder()).filePath(QStringLiteral("no/such.tvp"))), Error);
}

TEST(ProjectFile, FilePathIsKeptAsGiven)
{
    TemporaryProject fixture;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fixture.folder()));
    const QString relative = QStringLiteral("relative.tvp");
    auto created = Project::create_project(relative);
    EXPECT_EQ(created->file_path(), relative);
    created->close();
    auto opened = Project::load_project(relative);
    EXPECT_EQ(opened->file_path(), relative);
    opened->close();
    QDir::setCurrent(previous);
}

TEST(ProjectFile, OpeningAMissingPathFailsAndCreatesNothing)
{
    TemporaryProject fixture;
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("missing.tvp"));
    EXPECT_THROW(Project::load_project(path), h5::NotFoundError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ProjectFile, OpeningAFileThatIsNoProjectFailsAndLeavesItUnchanged)
{
    TemporaryProject fixture;
    const QString text = QDir(fixture.folder()).filePath(QStringLiteral("notes.tvp"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text\n");
    }
    EXPECT_THROW(Project::load_project(text), h5::Error);
    EXPECT_EQ(file_bytes(text), QByteArray("plain text\n"));

    // An HDF5 file without "DATABASES" is not given "SETS".
    const QString other = QDir(fixture.folder()).filePath(QStringLiteral("other.h5"));
    write_h5(other, [](h5::Group& root) { root.create_group("data"); });
    const QByteArray before = file_bytes(other);
    const ssize_t open_files = open_h5_files();
    EXPECT_THROW(Project::load_project(other), hdf5::NotAProjectError);
    EXPECT_EQ(file_bytes(other), before);
    EXPECT_EQ(open_h5_files(), open_files);
}

// Every failed open leaves the file byte for byte as it was, and nothing beside it.
TEST(ProjectFile, NoFailedOpenChangesAByte)
{
    TemporaryProject fixture({1, 1, 1, 1});
    fixture.close();
    const QByteArray sound = file_bytes(fixture.path());
    const auto rewrite = [](QByteArray bytes, qsizetype from, qsizetype count) {
        for (qsizetype i = from; i < from + count && i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
        return bytes;
    };
    // HDF5 files that the layer writes, without the loader's groups.
    const auto h5_bytes = [&](auto build) {
        const QString scratch = QDir(fixture.folder()).filePath(QStringLiteral("scratch.h5"));
        write_h5(scratch, build);
        const QByteArray bytes = file_bytes(scratch);
        QFile::remove(scratch);
        return bytes;
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("plain text\n")},
        {"half a project", sound.left(sound.size() / 2)},
        {"root group unreadable", rewrite(sound, 96, 600)},
        {"no DATABASES", h5_bytes([](h5::Group& root) { root.create_group("data"); })},
        {"a unit without POINTS", h5_bytes([](h5::Group& root) {
             root.create_group("DATABASES").create_group("0").create_group("UNITS").create_group("0");
         })},
        {"a database that is a dataset", h5_bytes([](h5::Group& root) {
             root.create_group("DATABASES").create_empty_dataset("0");
         })},
        // Found by the loader on the writable handle, after the checks passed.
        {"a point without SPECS", h5_bytes([](h5::Group& root) {
             h5::Group unit = root.create_group("DATABASES").create_group("0");
             unit.create_group("DATA");
             unit = unit.create_group("UNITS").create_group("0");
             for (const char* name : {"DIAGRAMS", "ROUTES"})
                 unit.create_group(name);
             unit.create_group("POINTS").create_group("0").create_group("SPEC_LINKS");
         })},
    };
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("damaged.tvp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        const QByteArray before = QCryptographicHash::hash(file_bytes(path), QCryptographicHash::Sha256);
        const QStringList beside = QDir(fixture.folder()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_THROW(Project::load_project(path), Error);
        EXPECT_EQ(QCryptographicHash::hash(file_bytes(path), QCryptographicHash::Sha256).toHex(), before.toHex());
        EXPECT_EQ(QDir(fixture.folder()).entryList(QDir::Files | QDir::Hidden), beside);
        EXPECT_EQ(open_h5_files(), 0);
    }
}

TEST(ProjectFile, OpeningARefusedFileSaysWhyInTheFirstLine)
{
    TemporaryProject fixture;
    fixture.close();
    const auto first_line = [](const QString& path) {
        try {
            Project::load_project(path)->close();
        } catch (const std::exception& e) {
            const std::string text = e.what();
            return QString::fromStdString(text.substr(0, text.find('\n')));
        }
        return QString();
    };
    // Held by another program.
    QString locked;
    {
        OtherProcess other([&] { return std::shared_ptr<void>(Project::load_project(fixture.path())); });
        ASSERT_TRUE(other.holding());
        locked = first_line(fixture.path());
    }
    EXPECT_TRUE(locked.contains(QStringLiteral("locked"))) << locked.toStdString();

    // Not writable (root writes anything, so not checked there).
    QFile::setPermissions(fixture.path(), QFileDevice::ReadOwner);
    if (QFile file(fixture.path()); !file.open(QIODevice::ReadWrite)) {
        const QString denied = first_line(fixture.path());
        EXPECT_TRUE(denied.contains(QStringLiteral("permission denied"))) << denied.toStdString();
    }
}

// A creation killed before it put its file in place leaves a temporary file; the next creation
// of that target removes it, and keeps one that another creation is writing.
TEST(ProjectFile, TheNextCreationRemovesAStaleTemporaryFile)
{
    TemporaryProject fixture;
    fixture.close();
    const QDir folder(fixture.folder());
    const QString stale = fixture.path() + QStringLiteral(".tmp-0badf00d");
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left by a killed creation");
    }
    const QString other = folder.filePath(QStringLiteral("other.tvp.tmp-12345678"));
    QFile::copy(stale, other);
    {
        // Being written: the library holds its lock.
        h5::NewFile live(fixture.path());
        Project::create_project(fixture.path())->close();
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_TRUE(QFileInfo::exists(live.temporary_path()));
    }
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_EQ(folder.entryList({QStringLiteral("project.tvp*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("project.tvp")});
}

TEST(ProjectFile, OpeningAddsAMissingSetsGroupAndNothingElse)
{
    TemporaryProject fixture;
    fixture.close();
    write_h5(fixture.path(), [](h5::Group& root) {
        root.create_group("DATABASES");
        root.create_attribute("project_version", h5::Type::INT64, 1);
    });
    auto project = Project::load_project(fixture.path());
    project->close();
    h5::File file = h5::File::open(fixture.path());
    EXPECT_EQ(file.root().member_names(), (std::vector<std::string>{"DATABASES", "SETS"}));
    EXPECT_EQ(file.root().open_group("SETS").member_count(), 0u);
    EXPECT_EQ(file.root().attribute_names(), std::vector<std::string>{"project_version"});
    file.close();

    // A file that has "SETS" is not changed by opening and closing it.
    const QByteArray before = file_bytes(fixture.path());
    Project::load_project(fixture.path())->close();
    EXPECT_EQ(file_bytes(fixture.path()), before);
}

TEST(ProjectFile, AnyStoredVersionOpens)
{
    TemporaryProject fixture;
    const struct {
        std::optional<std::int64_t> stored;
        int reported;
    } cases[] = {{std::nullopt, 1}, {1, 1}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        fixture.close();
        write_h5(fixture.path(), [&](h5::Group& root) {
            root.create_group("DATABASES");
            root.create_group("SETS");
            if (c.stored)
                root.create_attribute("project_version", h5::Type::INT64, *c.stored);
        });
        auto& project = fixture.reopen();
        EXPECT_EQ(project.project_version(), c.reported);
        project.close();
        // Opening never writes the version.
        EXPECT_EQ(h5::File::open(fixture.path()).root().has_attribute("project_version"), c.stored.has_value());
    }
}

TEST(ProjectFile, ClosingEndsTheTreeAndAllAccess)
{
    TemporaryProject fixture({1, 1, 1, 1});
    auto project = fixture.shared();
    const auto database = first_database(*project);
    const auto unit = first_unit(*project);
    const auto spec = first_spec(*project);
    project->close();
    EXPECT_EQ(open_h5_files(), 0);
    EXPECT_NO_THROW(project->close());
    EXPECT_TRUE(project->databases_list().isEmpty());
    EXPECT_TRUE(database->units_list().isEmpty());
    EXPECT_THROW(project->save(), hdf5::StoreError);
    EXPECT_THROW(project->project_version(), hdf5::StoreError);
    EXPECT_THROW(project->create_database(), hdf5::StoreError);
    EXPECT_THROW(unit->name(), hdf5::StoreError);
    EXPECT_THROW(spec->capt_type(), hdf5::StoreError);
    // What is held in memory stays readable.
    EXPECT_EQ(unit->parent().get(), database.get());
    EXPECT_EQ(database->parent().get(), project.get());
}

TEST(ProjectFile, SavingWritesToDiskAndKeepsTheProjectOpen)
{
    TemporaryProject fixture;
    auto& project = fixture.project();
    project.create_database({.name = QStringLiteral("Цех")});
    project.save();
    EXPECT_TRUE(project.is_open());
    // Another reader of the saved file sees the database.
    const auto names = member_names(fixture.path(), "DATABASES");
    EXPECT_EQ(names, std::vector<std::string>{"0"});
    EXPECT_EQ(first_database(project)->name(), QStringLiteral("Цех"));
}

TEST(ProjectFile, DatabasesListIsACopy)
{
    TemporaryProject fixture({2, 0, 0, 0});
    QList<std::shared_ptr<BaseDatabase>> list = fixture.project().databases_list();
    list.removeFirst();
    list.append(nullptr);
    EXPECT_EQ(fixture.project().databases_list().size(), 2);
    EXPECT_EQ(fixture.project().databases_list().first().get(), first_database(fixture.project()).get());
}

TEST(ProjectFile, DroppingAProjectClosesItsFile)
{
    TemporaryProject fixture({1, 1, 1, 1});
    fixture.close();
    std::weak_ptr<Project> weak;
    {
        auto project = Project::load_project(fixture.path());
        weak = project;
        EXPECT_EQ(open_h5_files(), 1);
        // Closing breaks the links between parents and children, so the project goes with
        // its last holder.
        project->close();
    }
    EXPECT_TRUE(weak.expired());
    // A project without a tree closes its file when it goes.
    Project::create_project(fixture.path());
    EXPECT_EQ(open_h5_files(), 0);
}

QStringList database_names(const BaseProject& project)
{
    QStringList names;
    for (const std::shared_ptr<BaseDatabase>& database : project.databases_list())
        names.append(database->name());
    return names;
}

// Every write, size change and sync of the file fails, as on a pulled stick, a full disk or a
// read-only share (its journal beside it stays writable).
void fail_writes(const QString& path)
{
    const std::string native = QFile::encodeName(path).toStdString();
    h5::JournaledFile::set_fault(
        [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? EROFS : 0; });
}

// The file's immutable flag, where the file system and the process's rights allow it and it
// stops writes to a file already open; an empty text when it was set so, the reason otherwise.
std::string set_immutable(const QString& path, bool on)
{
#ifdef __linux__
    // Written below to see that the flag holds; an immutable file opens for reading only.
    const int fd = ::open(QFile::encodeName(path).constData(), (on ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    int flags = 0;
    std::string failure;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        failure = std::string("the file system keeps no file flags: ") + std::strerror(errno);
    else if (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL; ::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
        failure = std::string("the immutable flag cannot be set: ") + std::strerror(errno);
    else if (char first = 0; on && ::pread(fd, &first, 1, 0) == 1 && ::pwrite(fd, &first, 1, 0) == 1) {
        failure = "this file system lets an open file be written when it is immutable";
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    return failure;
#else
    (void)path;
    (void)on;
    return "no immutable flag on this system";
#endif
}

TEST(ProjectFile, ASaveThatFailedSucceedsOnceTheFileCanBeWrittenAgain)
{
    // Fault: after one failed flush, HDF5 1.10 could flush the file no more, nor close it.
    TemporaryProject fixture;
    auto& project = fixture.project();
    project.create_database({.name = QStringLiteral("saved")});
    project.save();
    fail_writes(fixture.path());
    for (const char* name : {"first", "second"}) {
        project.create_database({.name = QString::fromLatin1(name)});
        EXPECT_THROW(project.save(), h5::Error);
    }
    h5::JournaledFile::set_fault({});
    project.create_database({.name = QStringLiteral("after")});
    EXPECT_NO_THROW(project.save());
    EXPECT_EQ(database_names(fixture.reopen()), (QStringList{"saved", "first", "second", "after"}));
}

// In a child process: opens the project, saves a database, makes the file unwritable with
// `unwritable` (an empty text, or why it cannot), adds another, whose save fails, closes and
// ends through exit(), whose handlers close the library. Then the project opens at its last save.
void exit_after_a_failed_write(const std::function<std::string(const QString& path)>& unwritable,
                               const std::function<void(const QString& path)>& writable)
{
    TemporaryProject fixture;
    fixture.close();
    const QString path = fixture.path();
    const QString skip = QDir(fixture.folder()).filePath(QStringLiteral("skip.txt"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        try {
            const auto project = Project::load_project(path);
            project->create_database({.name = QStringLiteral("saved")});
            project->save();
            if (const std::string why = unwritable(path); !why.empty()) {
                QFile note(skip);
                note.open(QIODevice::WriteOnly);
                note.write(why.c_str());
                _exit(0);
            }
            project->create_database({.name = QStringLiteral("lost")});
            try {
                project->save();
                code = 3;
            } catch (const Error&) {
            }
            try {
                project->close();
                code = 4;
            } catch (const Error& e) {
                if (!std::string(e.what()).starts_with("cannot close") ||
                    std::string(e.what()).find("its last changes were not saved") == std::string::npos)
                    code = 5;
            }
        } catch (...) {
            code = 6;
        }
        std::exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    writable(path);
    if (QFileInfo::exists(skip))
        GTEST_SKIP() << file_bytes(skip).toStdString();
    ASSERT_FALSE(WIFSIGNALED(status)) << "the child ended by signal " << WTERMSIG(status) << " ("
                                      << strsignal(WTERMSIG(status)) << ")";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The journal was kept; the open rolls the file back to the last save.
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    const auto reopened = Project::load_project(path);
    EXPECT_EQ(database_names(*reopened), QStringList{QStringLiteral("saved")});
    reopened->close();
}

TEST(ProjectFile, ExitAfterAFailedWriteEndsWithoutASignalAndReopensAtTheLastSave)
{
    exit_after_a_failed_write(
        [](const QString& path) {
            fail_writes(path);
            return std::string();
        },
        [](const QString&) {});
}

// The file size limit of a child below. Made before the library registers its exit handlers, so
// it ends after them: the limit holds through the library's own clean-up at exit.
std::optional<FileSizeLimit> child_size_limit;

// A real refusal of the system, which writes part of what it is given first.
TEST(ProjectFile, ExitAfterAWritePastTheFileSizeLimitEndsWithoutASignal)
{
    exit_after_a_failed_write(
        [](const QString& path) {
            child_size_limit.emplace(std::uint64_t(QFileInfo(path).size()));
            return std::string();
        },
        [](const QString&) {});
}

TEST(ProjectFile, ExitAfterAFailedWriteToAnImmutableFileEndsWithoutASignal)
{
    exit_after_a_failed_write([](const QString& path) { return set_immutable(path, true); },
                              [](const QString& path) { set_immutable(path, false); });
}

}  // namespace
}  // namespace tervalis::testing
