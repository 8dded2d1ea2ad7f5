// Creating, opening and closing projects through the controller.

#include "api/database/base/fakes.h"
#include "fixtures/controller.h"
#include "fixtures/projects.h"
#include "h5/error.h"
#include "h5/file.h"
#include "h5/journal.h"
#include "models/project.h"
#include "models/setstable.h"
#include "utils/systemtext.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tervalis::testing {
namespace {

// The order is fixed and the entries are plain addresses, so two results compare equal only if the
// same four model objects are still in place. Without an open project the list still has four
// entries, each of them null.
QList<QAbstractItemModel*> models_of(const ProjectControl& control)
{
    return {control.project_model(), control.routes_model(), control.diagrams_model(), control.sets_model()};
}

// The project argument of each emission of project_changed_signal.
QList<BaseProject*> announced_projects(const QSignalSpy& spy)
{
    QList<BaseProject*> projects;
    // Reducing each shared pointer to its address lets a test compare the whole history with a
    // literal list. A null project keeps its entry, so {nullptr} means exactly one announcement
    // that nothing is open, which differs from an empty list, no announcement. The spy's stored
    // arguments keep a project alive, so its address cannot be reused by a later one.
    for (const QList<QVariant>& arguments : spy)
        projects.append(arguments.at(0).value<std::shared_ptr<BaseProject>>().get());
    return projects;
}

using Lifecycle = ControllerTest;

// Closing has two stages: the controller forgets its models at once, but the objects live on until
// deferred deletions run, since views may still hold them. The checks on the old models therefore
// come before drop_deferred(), and the check that they are gone comes after it.
TEST_F(Lifecycle, ClosingDropsTheModelsWhichStayUsableUntilTheEventLoop)
{
    for (QAbstractItemModel* model : models_of(control()))
        ASSERT_NE(model, nullptr);
    EXPECT_EQ(control().project_model()->project(), control().project());
    add_branch();

    // A QPointer turns null when its object is destroyed, so it can be tested after the deletion,
    // where a plain pointer would dangle.
    QList<QPointer<QAbstractItemModel>> old_models;
    for (QAbstractItemModel* model : models_of(control()))
        old_models.append(model);
    // This spy stays connected through the later load as well, which is why two entries are
    // expected at the end: null for the close, then the newly opened project.
    QSignalSpy changed(&control(), &ProjectControl::project_changed_signal);
    control().close_project();

    EXPECT_EQ(control().project(), nullptr);
    for (QAbstractItemModel* model : models_of(control()))
        EXPECT_EQ(model, nullptr);
    EXPECT_EQ(announced_projects(changed), QList<BaseProject*>{nullptr});
    for (const QPointer<QAbstractItemModel>& model : old_models) {
        ASSERT_FALSE(model.isNull());
        EXPECT_EQ(model->rowCount(), 0);  // the closed project shows nothing
    }
    drop_deferred();
    for (const QPointer<QAbstractItemModel>& model : old_models)
        EXPECT_TRUE(model.isNull());

    control().load_project(path());
    EXPECT_EQ(announced_projects(changed).size(), 2);
    EXPECT_EQ(announced_projects(changed).last(), control().project().get());
    // The branch was not saved explicitly before the close, so finding its database here shows
    // that the edit had already reached the file. Row 0 at the top of the tree is the project
    // itself, and the database is its one child.
    EXPECT_EQ(control().project()->databases_list().size(), 1);
    EXPECT_EQ(control().project_model()->rowCount(control().project_model()->index(0, 0)), 1);
}

// Both calls must return quietly, without an exception or a signal, and leave the open project and
// its models as the same objects. A caller has to close the project before it opens or creates
// another.
TEST_F(Lifecycle, CreatingOrOpeningWhileAProjectIsOpenDoesNothing)
{
    const std::shared_ptr<BaseProject> open = control().project();
    const QList<QAbstractItemModel*> models = models_of(control());
    QSignalSpy changed(&control(), &ProjectControl::project_changed_signal);
    // A path that does not exist yet, so that a file found there afterwards could come only from
    // create_project.
    const QString other = path() + QStringLiteral(".other");
    control().create_project(other);
    control().load_project(path());
    EXPECT_EQ(control().project(), open);
    EXPECT_EQ(models_of(control()), models);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(other));
}

// The three cases fail at different stages: no file, a file with the wrong content, and a project
// that opens before its models fail. The last one needs a rollback, because a project already
// exists when the error arises. All three must end in the same state.
TEST(ProjectLifecycle, AFailureToOpenLeavesNoProjectAndPassesTheErrorOn)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.tvp"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.tvp"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    // A project that opens but whose saved sets cannot be listed: the models cannot be built.
    const auto unreadable = std::make_shared<FakeProject>();
    unreadable->sets_unreadable = true;
    // Only create is replaced, so the two load cases still go through the real store while the
    // third receives the fake project.
    ProjectFiles files = ProjectFiles::store();
    files.create = [&](const QString&) -> std::shared_ptr<BaseProject> { return unreadable; };

    const struct {
        const char* label;
        std::function<void(ProjectControl&)> open;
    } cases[] = {
        {"missing file", [&](ProjectControl& control) { control.load_project(missing); }},
        {"foreign file", [&](ProjectControl& control) { control.load_project(foreign); }},
        {"models fail", [&](ProjectControl& control) { control.create_project(dir.filePath("new.tvp")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new controller for each case keeps a state left by one failure from hiding or causing
        // the next.
        ProjectControl control(files);
        QSignalSpy changed(&control, &ProjectControl::project_changed_signal);
        EXPECT_THROW(c.open(control), Error);
        EXPECT_EQ(control.project(), nullptr);
        for (QAbstractItemModel* model : models_of(control))
            EXPECT_EQ(model, nullptr);
        // One null announcement is expected although nothing was open before, so listeners hear of
        // a failed open just as they hear of a close.
        EXPECT_EQ(announced_projects(changed), QList<BaseProject*>{nullptr});
    }
    EXPECT_FALSE(QFile::exists(missing));
}

// A project whose file could not take its last writes: the store closes it all the same.
class UnwritableProject final : public FakeProject {
public:
    void close() override
    {
        FakeProject::close();
        throw Error(QStringLiteral("cannot close: its last changes were not saved"));
    }
};

// The error from close() must not stop the controller's own cleanup: project and models are
// dropped and the close is announced, and the caller still receives the exception. The spy is made
// after the load so that it records the close alone.
TEST(ProjectLifecycle, AFailedCloseLeavesNoProjectAndPassesTheErrorOn)
{
    ProjectFiles files = ProjectFiles::store();
    files.load = [](const QString&) -> std::shared_ptr<BaseProject> { return std::make_shared<UnwritableProject>(); };
    ProjectControl control(files);
    control.load_project(QStringLiteral("unwritable.tvp"));
    QSignalSpy changed(&control, &ProjectControl::project_changed_signal);
    EXPECT_THROW(control.close_project(), Error);
    EXPECT_EQ(control.project(), nullptr);
    for (QAbstractItemModel* model : models_of(control))
        EXPECT_EQ(model, nullptr);
    EXPECT_EQ(announced_projects(changed), QList<BaseProject*>{nullptr});
    // The models of the closed project still wait for their deferred deletion, and this test does
    // not run on the controller fixture, so it drains them itself.
    ControllerTest::drop_deferred();
}

QStringList database_names(const BaseProject& project)
{
    // The names keep the order of databases_list(), so comparing with a literal list checks the
    // order of the databases as well as their presence.
    QStringList names;
    for (const auto& database : project.databases_list())
        names << database->name();
    return names;
}

// The only way on after a failed save once wrote the project as it was last saved: what the open
// project held since was lost with the file, and the open tabs with it.
TEST_F(Lifecycle, AfterAFailedSaveTheProjectGoesOnInAnotherFileWithEveryChangeItHolds)
{
    const struct {
        const char* name;
        bool removed;  // else every write is refused
    } cases[] = {{"removed", true}, {"read-only volume", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a new file at the same path. The second round arrives here with
        // nothing open, because the first one ended with a close, so close_project() has to accept
        // having no project.
        control().close_project();
        QFile::remove(path());
        control().create_project(path());
        add_branch();
        const std::shared_ptr<BaseProject> project = control().project();
        const std::string native = QFile::encodeName(path()).toStdString();
        // The fault hook answers an errno to make an operation fail, or 0 to let it proceed. It
        // matches this one path only, so the project can still be written elsewhere, which the
        // later move depends on.
        if (c.removed)
            ASSERT_TRUE(QFile::remove(path()));
        else
            h5::JournaledFile::set_fault(
                [native](const std::string& at, h5::JournaledFile::Io) { return at == native ? EROFS : 0; });
        QSignalSpy lost(&control(), &ProjectControl::project_file_lost_signal);
        QSignalSpy failed(&control(), &ProjectControl::project_save_failed_signal);
        EXPECT_THROW(control().create_database({.name = QStringLiteral("unsaved")}), Error);
        // A removed file is reported as lost in addition to the failed save. A refused write
        // leaves the file in place, so there only the save failure is announced.
        EXPECT_EQ(lost.count(), c.removed ? 1 : 0);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).value<std::shared_ptr<BaseProject>>(), project);
        EXPECT_TRUE(control().save_failed());

        // A move that cannot be made leaves the project where it is.
        EXPECT_THROW(control().move_project(path() + QStringLiteral(".missing/moved.tvp")), Error);
        // The target's folder does not exist, so the move fails. The failed state must survive it,
        // because the changes are still held only in memory.
        EXPECT_TRUE(control().save_failed());

        const QString moved = path() + QStringLiteral(".moved.tvp");
        QSignalSpy announced(&control(), &ProjectControl::project_moved_signal);
        control().move_project(moved);
        ASSERT_EQ(announced.count(), 1);
        EXPECT_EQ(announced.at(0).at(0).value<std::shared_ptr<BaseProject>>(), project);
        // It is the same object, not a reopened copy, so whatever refers to the project or its
        // databases stays valid across the move.
        EXPECT_EQ(control().project(), project);
        EXPECT_EQ(project->file_path(), moved);
        EXPECT_FALSE(control().save_failed());
        // The root row shows the file name, so the move has to change what the model displays. The
        // new path is the old one with a suffix, hence "project.tvp" followed by ".moved.tvp".
        EXPECT_EQ(control().project_model()->data(*control().project_model()->item_index(*project)).toString(),
                  QStringLiteral("Project (project.tvp.moved.tvp)"));
        // In the second case the old path still refuses everything here, so this save can succeed
        // only if it goes to the new file. The failure count staying at 1 confirms it.
        control().create_database({.name = QStringLiteral("after")});
        EXPECT_EQ(failed.count(), 1);
        control().close_project();
        // The fault has to be lifted before the old path is opened again below.
        h5::JournaledFile::set_fault({});

        control().load_project(moved);
        // "unsaved" is present although its own save failed: the move wrote what the project held
        // in memory, not what the old file contained. The old file, where it still exists, has "d"
        // alone.
        EXPECT_EQ(database_names(*control().project()), (QStringList{"d", "unsaved", "after"}));
        control().close_project();
        // A removed file must not be created again by the move or by the close.
        EXPECT_EQ(QFile::exists(path()), !c.removed);
        if (!c.removed) {
            control().load_project(path());
            EXPECT_EQ(database_names(*control().project()), QStringList{"d"});
        }
    }
}

// Fault: once the project's file was frozen (written no more: a failing medium), every later save
// was announced as done, so that what showed the project took it as saved. Each fails as the first
// did, with the system's reason and the failure announced, until the project goes on in another file.
TEST_F(Lifecycle, EverySaveOfAFrozenFileFailsAsTheFirstDidUntilTheProjectGoesOnInAnotherFile)
{
    add_branch();
    const std::string native = QFile::encodeName(path()).toStdString();
    // The freeze acts on the open file object found by its native path, so it applies to this file
    // only and the move to another path can still write.
    h5::JournaledFile::find(native)->freeze("cannot read the medium", EIO);
    // The bytes are taken after the freeze and before the first attempt, then compared after each
    // failed save, so even a partial write would show. The lambda closes the file as soon as it
    // has been read.
    const QByteArray saved = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QSignalSpy failed(&control(), &ProjectControl::project_save_failed_signal);
    QSignalSpy over(&control(), &ProjectControl::save_failure_over_signal);
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        try {
            control().create_database({.name = QString::fromLatin1(name)});
            ADD_FAILURE() << "the save was announced as done";
        } catch (const std::exception& e) {
            // Both rounds expect the same text with the EIO reason, so the second failure has to
            // repeat the original cause and not report merely that the file is frozen.
            EXPECT_EQ(control().write_failure_text(e),
                      QStringLiteral("The project file %1 could not be written: %2")
                          .arg(QDir::toNativeSeparators(path()), system_error_text(EIO)));
        }
        EXPECT_TRUE(control().save_failed());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), saved);
    }
    EXPECT_EQ(failed.count(), 2);
    // Failing again does not count as recovery. The end of the failure is announced once, by the
    // successful move below, and not by the attempts before it.
    EXPECT_EQ(over.count(), 0);

    const QString moved = path() + QStringLiteral(".moved.tvp");
    control().move_project(moved);
    EXPECT_FALSE(control().save_failed());
    EXPECT_EQ(over.count(), 1);
    control().create_database({.name = QStringLiteral("after")});
    EXPECT_EQ(failed.count(), 2);
    control().close_project();
    control().load_project(moved);
    // Both databases whose saves failed are carried into the new file in the order they were made,
    // followed by the one saved normally. The frozen file still opens and holds only "d".
    EXPECT_EQ(database_names(*control().project()), (QStringList{"d", "first", "second", "after"}));
    control().close_project();
    control().load_project(path());
    EXPECT_EQ(database_names(*control().project()), QStringList{"d"});
}

// A failed open other than of a locked file used to say only "Project file loading error".
TEST(ProjectLifecycle, AFailedOpenSaysWhyInWords)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("project.tvp"));
    hdf5::Project::create_project(project)->close();
    const QString junk = dir.filePath(QStringLiteral("junk.tvp"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    const QString plain = dir.filePath(QStringLiteral("plain.h5"));  // HDF5, but no project
    h5::File::create(plain).close();
    const QString missing = dir.filePath(QStringLiteral("missing.tvp"));
    const std::string native = QFile::encodeName(project).toStdString();
    // The opening of the file or of its journal fails with `error`.
    const auto refuse = [&](const std::string& what, int error) {
        // The returned function copies the path and the error, because it outlives this call's
        // arguments. It refuses opening alone, and for one exact path, so the project file and its
        // journal can be made to fail separately.
        return [=](const std::string& at, h5::JournaledFile::Io io) {
            return at == what && io == h5::JournaledFile::Io::OPEN ? error : 0;
        };
    };
    const QString shown = QDir::toNativeSeparators(project);
    // The two rows for the missing file differ only in last_project, which selects the wording for
    // start-up. The last four rows use the same intact project, so their messages depend solely on
    // the injected error and on whether it hits the file or its journal.
    const struct {
        const char* label;
        QString path;
        h5::JournaledFile::Fault fault;
        bool last_project;
        QString said;
    } cases[] = {
        {"missing", missing, {}, false, QStringLiteral("The project file \"%1\" does not exist").arg(missing)},
        {"the last project missing at start-up", missing, {}, true,
         QStringLiteral("The last project, \"%1\", is not there any more: it was moved, renamed or removed").arg(missing)},
        {"not HDF5", junk, {}, false, QStringLiteral("The file \"%1\" is not a project file").arg(junk)},
        {"HDF5 but no project", plain, {}, false, QStringLiteral("The file \"%1\" is not a project file").arg(plain)},
        {"a read-only volume", project, refuse(native, EROFS), false,
         QStringLiteral("The project file \"%1\" is on a read-only volume: it opens only where it can be written").arg(shown)},
        {"permission denied", project, refuse(native, EACCES), false,
         QStringLiteral("The project file \"%1\" cannot be opened: permission to write it or its folder is denied")
             .arg(shown)},
        {"no room for the journal", project, refuse(h5::JournaledFile::journal_path(native), ENOSPC), false,
         QStringLiteral("The project's disk is full (%1): opening the project needs room for its journal").arg(shown)},
        {"another refusal", project, refuse(native, EIO), false,
         QStringLiteral("The project file \"%1\" could not be opened: %2").arg(shown, QString::fromLocal8Bit(std::strerror(EIO)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The fault is set before the controller exists and cleared after each attempt, so one
        // row's refusal cannot reach the next.
        h5::JournaledFile::set_fault(c.fault);
        ProjectControl control;
        try {
            control.load_project(c.path);
            ADD_FAILURE() << "opened";
        } catch (const std::exception& e) {
            EXPECT_EQ(control.open_failure_text(e, c.path, c.last_project), c.said);
        }
        h5::JournaledFile::set_fault({});
    }
    EXPECT_FALSE(QFile::exists(missing));
}

// What a user who is not the superuser is told of an open of path, found in a child process
// that gives up the superuser's rights where it has them.
QString failed_open_text_for_a_user(const QString& path)
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("no pipe");
    // Giving up the user id cannot be undone within a process, so it happens in a child and the
    // test itself keeps its rights.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        QByteArray text = "opened";
        // The group goes first, because after setuid the process would no longer be allowed to
        // change it. An ordinary user skips both calls, as the conditions are tested from left to
        // right.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            text = "the rights cannot be given up";
        else
            try {
                // The inner handler turns a refused open into the text shown to the user. The
                // outer one catches an error from anywhere else, such as building the controller,
                // so that no exception leaves the child and lets it run on into the test program.
                ProjectControl control;
                try {
                    control.load_project(path);
                } catch (const std::exception& e) {
                    text = control.open_failure_text(e, path, false).toUtf8();
                }
            } catch (const std::exception& e) {
                text = e.what();
            }
        const ssize_t written = ::write(out[1], text.constData(), size_t(text.size()));
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the test program, which would otherwise act twice.
        _exit(written == text.size() ? 0 : 1);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[512];
    // The loop ends when no write end of the pipe is left open, so the parent has to close its own
    // copy first or it would wait for ever. Reading before waitpid also keeps the child from
    // blocking on a full pipe.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(text);
}

// A file the user could not even read was refused as one whose writing is denied.
TEST(ProjectLifecycle, AFileThatCannotBeReadIsRefusedForReadingNotForWriting)
{
    QTemporaryDir dir(QStringLiteral("/tmp/tervalis-rights-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // A temporary directory is private to its owner. The child may run as another user, so
    // everyone is given access here, and a refusal can then come only from the mode of the file.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    // The expected text follows the read permission first: 0000 and 0200 give no reading to the
    // owner or to others, so both are refused for reading although 0200 lets the owner write. 0444
    // can be read by all, so what is denied is writing.
    const struct {
        const char* name;
        mode_t mode;
        const char* said;
    } cases[] = {
        {"no rights.tvp", 0000, "The project file \"%1\" cannot be opened: permission to read it is denied"},
        {"write only.tvp", 0200, "The project file \"%1\" cannot be opened: permission to read it is denied"},
        {"read only.tvp", 0444,
         "The project file \"%1\" cannot be opened: permission to write it or its folder is denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // The project is created and closed before its mode changes, since creating it needs the
        // very rights that are then taken away.
        hdf5::Project::create_project(path)->close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        EXPECT_EQ(failed_open_text_for_a_user(path), QString::fromLatin1(c.said).arg(path));
    }
}

// A save cut off half way, and then the file copied, replaced by another project or by a file
// that is no project: the open says what it did about the journal.
TEST(ProjectLifecycle, AnOpenAfterAnUnfinishedSaveSaysWhatItsJournalDid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.tvp"));
    const QString journal = path + QStringLiteral("-journal");
    const QString aside = journal + QStringLiteral(".stale");
    {
        const auto project = hdf5::Project::create_project(path);
        project->create_database({.name = QStringLiteral("kept")});
        project->close();
    }
    // The torn file and its journal are copied as a pair, because an open uses up or moves the
    // journal. Each round below can then start from the same unfinished save.
    ASSERT_TRUE(tear_a_save(path, QStringLiteral("torn")));
    ASSERT_TRUE(QFile::copy(path, dir.filePath(QStringLiteral("torn.tvp"))));
    ASSERT_TRUE(QFile::copy(journal, dir.filePath(QStringLiteral("torn.tvp-journal"))));
    const QString other = dir.filePath(QStringLiteral("other.tvp"));
    {
        const auto project = hdf5::Project::create_project(other);
        for (const char* name : {"other", "more"})
            project->create_database({.name = QString::fromLatin1(name)});
        project->close();
    }
    const QString junk = dir.filePath(QStringLiteral("junk.tvp"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(70000, 'j'));
    file.close();
    const QString rolled_back = QStringLiteral("The project \"%1\" was left unfinished by the program that last wrote "
                                               "it, in the middle of writing a change: that change was undone, and the "
                                               "file holds what it held at its last complete save.")
                                    .arg(path);
    const QString set_aside = QStringLiteral("A journal of an unfinished save was found beside the project \"%1\", "
                                             "but it is not this file's own: it was not applied, the file was left as "
                                             "it is, and the journal was kept as \"%2\".")
                                  .arg(path, aside);
    const QString unreadable = QStringLiteral("A journal of an unfinished save was found beside the project \"%1\", "
                                              "but this program cannot read it (it is of a later form, or damaged): it "
                                              "was not applied, and the file may still hold that save unfinished. The "
                                              "file was left as it is, and the journal was kept as \"%2\".")
                                   .arg(path, aside);
    // A journal is applied only to the file it belongs to, and a copy of the torn file still
    // counts as that file despite its new inode. Other content at the path gets the journal set
    // aside. With a damaged journal its owner cannot be told, so the text warns that the file may
    // be unfinished.
    const struct {
        const char* label;
        QString at_path;  // copied over the path (a new inode)
        QStringList databases;
        QString said;  // on opening, or after why it failed
        bool damaged = false;  // a bit of the journal's header flipped
    } cases[] = {
        {"the torn file copied", dir.filePath(QStringLiteral("torn.tvp")), {QStringLiteral("kept")}, rolled_back},
        {"another project", other, {QStringLiteral("other"), QStringLiteral("more")}, set_aside},
        {"a file that is no project", junk, {},
         QStringLiteral("The file \"%1\" is not a project file\n\n").arg(path) + set_aside},
        {"another project, the journal damaged", other, {QStringLiteral("other"), QStringLiteral("more")}, unreadable,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The leftovers are removed first because QFile::copy does not overwrite an existing file,
        // and because a set-aside journal from an earlier round would falsify the check at the
        // end.
        QFile::remove(aside);
        QFile::remove(path + QStringLiteral(".new"));
        ASSERT_TRUE(QFile::copy(c.at_path, path + QStringLiteral(".new")));
        // The rename replaces the file at the path in one step, which QFile::rename would refuse
        // to do while a file is there.
        ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData()), 0);
        QFile::remove(journal);
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("torn.tvp-journal")), journal));
        if (c.damaged) {
            QFile damaged(journal);
            ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
            QByteArray bytes = damaged.readAll();
            // The exclusive or flips exactly one bit and leaves the length alone: a byte 0x00
            // becomes 0x10, and 0x10 becomes 0x00. Reading moved the position to the end, hence
            // the seek before writing back.
            bytes[9] = char(bytes[9] ^ 0x10);
            ASSERT_TRUE(damaged.seek(0) && damaged.write(bytes) == bytes.size());
        }
        ProjectControl control;
        try {
            control.load_project(path);
            EXPECT_EQ(database_names(*control.project()), c.databases);
            EXPECT_EQ(control.open_notice(), std::optional<QString>(c.said));
            control.close_project();
        } catch (const std::exception& e) {
            // Only the file that is no project may fail to open, and its row is the one with no
            // databases. Its text joins the reason, an empty line and the fate of the journal, so
            // the notice is not lost when the open fails.
            EXPECT_TRUE(c.databases.isEmpty()) << e.what();
            EXPECT_EQ(control.open_failure_text(e, path), c.said);
        }
        // No journal may remain under its usual name, even after a failed open. It is kept under
        // the other name unless it was applied, in which case it has served its purpose.
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(QFile::exists(aside), c.said != rolled_back);
    }
    // Nothing to tell at an open that found no journal.
    ProjectControl control;
    control.load_project(other);
    EXPECT_EQ(control.open_notice(), std::nullopt);
}

// Two programs with one project open on a volume that does not lock files: the second one's open
// says another program may have the project open and where the journal it found went; the first
// one's next edit fails, said as a write over its file by another program, and leaves the file as
// the second one had it. Fault: the second removed the first one's journal, and the first went on
// saving into a journal no open looks for.
TEST(ProjectLifecycle, OnAVolumeWithoutLocksEachOfTwoProgramsIsToldOfTheOtherTakenJournalFault)
{
    h5::JournaledFile::set_lock_refused(ENOLCK);
    // The guard restores locking even when an assertion leaves the test early. Being declared
    // before the controllers it is destroyed after them, so they are still closed under the
    // setting they were opened with.
    const auto locks = qScopeGuard([] { h5::JournaledFile::set_lock_refused(0); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant.tvp"));
    const QString aside = path + QStringLiteral("-journal.stale");
    {
        const auto project = hdf5::Project::create_project(path);
        project->create_database({.name = QStringLiteral("kept")});
        project->close();
    }
    // The second program opens and closes the project within a single step and hands back the
    // notice as its result. It is stepped only after `first` has the project open, so the journal
    // it finds is the one `first` is using.
    OtherProgram second({[&] {
        ProjectControl control;
        control.load_project(path);
        const std::string said = control.open_notice().value_or(QStringLiteral("nothing said")).toStdString();
        control.close_project();
        return said;
    }});
    ProjectControl first;
    first.load_project(path);
    EXPECT_EQ(QString::fromStdString(second.step()),
              QStringLiteral("The project \"%1\" is on a volume that does not lock files, and a journal was found "
                             "beside it: another program may have the project open. The file was "
                             "opened as it is, and the journal was kept as \"%2\". If another program has the "
                             "project open, it can save it no more: close it there.")
                  .arg(path, aside));
    // The edit is the first moment at which `first` can notice what happened. It has to fail here,
    // since saving would overwrite the file as the second program left it.
    try {
        first.create_database({.name = QStringLiteral("unsaved")});
        ADD_FAILURE() << "saved";
    } catch (const std::exception& e) {
        EXPECT_EQ(first.write_failure_text(e),
                  QStringLiteral("Another program wrote over the project file %1 while it was open").arg(path));
    }
    EXPECT_TRUE(first.project()->file_overwritten());
    // Closing fails too, because "unsaved" is still held in memory and has no file to go to. The
    // specific error type tells this apart from an ordinary write error.
    EXPECT_THROW(first.close_project(), h5::FileGoneError);
    ProjectControl again;
    again.load_project(path);
    EXPECT_EQ(database_names(*again.project()), QStringList{"kept"});
    // Neither program left a journal under the usual name, so a new open has nothing to report.
    // The file holds "kept" alone, and the journal set aside earlier is still there.
    EXPECT_EQ(again.open_notice(), std::nullopt);
    again.close_project();
    EXPECT_TRUE(QFile::exists(aside));
}

}  // namespace
}  // namespace tervalis::testing
