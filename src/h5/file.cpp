#include "h5/file.h"

#include "h5/compat.h"
#include "h5/driver.h"
#include "h5/journal.h"
#include "utils/log.h"
#include "utils/systemtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace tervalis::h5 {

namespace {
// The metadata cache's ceiling. The cache counts its entries by their size in the file, while the
// object headers it keeps decoded (with every attribute read of every measurement) weigh over ten
// times as much in memory: at the library's ceiling of 32 MB, a report over a large project kept
// half a gigabyte. This one reads as fast; a read over one capture specification's measurements
// raises it for its length (RaisedMetadataCache).
constexpr std::size_t metadata_cache_ceiling = 4 * 1024 * 1024;

// File access: strong close, a smaller metadata cache, the library's defaults otherwise.
detail::PlistId access_properties()
{
    detail::PlistId fapl(
        detail::check(H5Pcreate(H5P_FILE_ACCESS), QT_TRANSLATE_NOOP("Storage", "cannot make file access properties")));
    detail::check(H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG),
                  QT_TRANSLATE_NOOP("Storage", "cannot set the file close degree"));
    H5AC_cache_config_t cache{};
    cache.version = H5AC__CURR_CACHE_CONFIG_VERSION;
    detail::check(H5Pget_mdc_config(fapl.get(), &cache),
                  QT_TRANSLATE_NOOP("Storage", "cannot read the metadata cache settings"));
    cache.max_size = std::min(cache.max_size, metadata_cache_ceiling);
    cache.initial_size = std::min(cache.initial_size, cache.max_size);
    cache.min_size = std::min(cache.min_size, cache.initial_size);
    detail::check(H5Pset_mdc_config(fapl.get(), &cache),
                  QT_TRANSLATE_NOOP("Storage", "cannot set the metadata cache settings"));
    return fapl;
}

// Whether the file has the HDF5 signature where the library looks for it: at its start or at a
// power of two from 512 bytes.
bool has_signature(int fd)
{
    static const char signature[8] = {'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};
    for (off_t at = 0;; at = at == 0 ? 512 : at * 2) {
        char bytes[sizeof signature];
        const ssize_t got = ::pread(fd, bytes, sizeof bytes, at);
        if (got < 0)
            return true;  // unreadable: not for this check to say
        if (got < ssize_t(sizeof bytes))
            return false;
        if (std::memcmp(bytes, signature, sizeof bytes) == 0)
            return true;
    }
}

// Opens the file read-only, without a lock of its own (the journaled handle holds it), and
// runs the checks.
void check_read_only(const QString& path, const File::Check& check, File (*make)(hid_t, const QString&),
                     int fd)
{
    const detail::PlistId fapl = access_properties();
    detail::check(H5Pset_file_locking(fapl.get(), false, true),
                  QT_TRANSLATE_NOOP("Storage", "cannot set the file locking"));
    const hid_t id = H5Fopen(QFile::encodeName(path).constData(), H5F_ACC_RDONLY, fapl.get());
    if (id < 0 && !has_signature(fd)) {
        const std::string stack = detail::take_error_stack();
        throw NotHdf5Error(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\": it is not an HDF5 file"), path) +
            (stack.empty() ? "" : "\n" + stack));
    }
    if (id < 0)
        detail::fail(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\": it is not a readable HDF5 file"), path));
    File read_only = make(id, path);
    read_only.root();
    if (check)
        check(read_only);
    read_only.close();
}

// Temporary files of earlier creations of `target` that nobody writes any more: the library
// holds a lock on the one it writes.
void remove_stale_temporaries(const QString& target)
{
    const QFileInfo info(target);
    const QString prefix = info.fileName() + QStringLiteral(".tmp-");
    const QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix) || name.size() != prefix.size() + 8)
            continue;
        bool hexadecimal = false;
        name.mid(prefix.size()).toUInt(&hexadecimal, 16);
        if (!hexadecimal)
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// A fresh name beside the target ("TARGET.tmp-XXXXXXXX"); the caller creates it exclusively, so
// it never takes another's file.
QString fresh_temporary(const QString& target)
{
    for (int attempt = 0;; ++attempt) {
        const QString name = target + QStringLiteral(".tmp-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                      QLatin1Char('0'));
        if (!QFileInfo::exists(name) || attempt >= 16)
            return name;
    }
}

// Puts the complete temporary file, open as `fd` and locked (so that no other creation takes it
// for a stale one), in place of `target`, on disk first; closes `fd` in any case.
void put_in_place(int fd, const QString& temporary, const QString& target)
{
    if (::fsync(fd) != 0) {
        const int failure = errno;
        ::close(fd);
        throw WriteError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\" to disk: %2"), temporary,
                                      system_error_text(failure)),
                         failure);
    }
    // A file another program holds open is not replaced under it.
    const QByteArray native = QFile::encodeName(temporary);
    const QByteArray replaced_path = QFile::encodeName(target);
    const int replaced = ::open(replaced_path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (replaced >= 0 && ::flock(replaced, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(replaced);
        ::close(fd);
        throw LockedError(storage_text(
            QT_TRANSLATE_NOOP("Storage", "cannot replace \"%1\": it is locked: another program has it open"), target));
    }
    std::error_code error;
    std::filesystem::rename(native.toStdString(), replaced_path.toStdString(), error);
    ::close(fd);
    if (!error)  // the replaced file's journal is none of the new file's
        ::unlink(JournaledFile::journal_path(replaced_path.toStdString()).c_str());
    if (replaced >= 0)
        ::close(replaced);
    if (error) {
        const std::error_condition condition = error.default_error_condition();
        const std::string message = storage_text(
            QT_TRANSLATE_NOOP("Storage", "cannot put the new file in place of \"%1\": %2"), target, error.message());
        if (condition.category() != std::generic_category())
            throw Error(message);
        throw SystemError(message, condition.value());
    }
    if (const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Makes the new file `temporary` for writing; a refusal comes with the system's reason.
int create_temporary(const QString& temporary)
{
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        throw SystemError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot create \"%1\": %2"), temporary, system_error_text(error)),
            error);
    }
    return fd;
}

// Writes a new file at `target` through `write` (given the open file and its name), under a
// temporary name beside it that replaces a file at `target` once complete.
void write_beside(const QString& target, const std::function<void(int fd, const std::string& name)>& write)
{
    remove_stale_temporaries(target);
    const QString temporary = fresh_temporary(target);
    const QByteArray native = QFile::encodeName(temporary);
    const int fd = create_temporary(temporary);
    try {
        ::flock(fd, LOCK_EX | LOCK_NB);
        write(fd, native.toStdString());
    } catch (...) {
        ::close(fd);
        ::unlink(native.constData());
        throw;
    }
    try {
        put_in_place(fd, temporary, target);
    } catch (...) {
        ::unlink(native.constData());
        throw;
    }
}
}  // namespace

File File::open(const QString& path, const Check& check)
{
    detail::init_library();
    if (!QFileInfo::exists(path))
        throw NotFoundError(storage_text(QT_TRANSLATE_NOOP("Storage", "no file \"%1\""), path));
    const std::string native = QFile::encodeName(path).toStdString();
    std::shared_ptr<JournaledFile> journal = JournaledFile::find(native);
    const bool shared = journal != nullptr;
    if (!shared)
        journal = JournaledFile::open(native);  // a file that cannot be read is said so there
    const Recovery recovery = shared ? Recovery{} : journal->recovery();
    try {
        if (!shared)
            check_read_only(
                path, check, [](hid_t id, const QString& p) { return File(id, p); }, journal->handle());
        const detail::PlistId fapl = access_properties();
        detail::check(H5Pset_driver(fapl.get(), detail::journal_driver(), nullptr),
                      QT_TRANSLATE_NOOP("Storage", "cannot set the file driver"));
        // What the library writes while it opens the file (its superblock's flags) waits for the
        // first save, so that a refused file keeps every byte.
        if (!shared)
            journal->defer_commits(true);
        const hid_t id = H5Fopen(native.c_str(), H5F_ACC_RDWR, fapl.get());
        journal->defer_commits(false);
        if (id < 0)
            detail::fail(
                storage_text(QT_TRANSLATE_NOOP("Storage", "cannot open \"%1\" for reading and writing"), path));
        File file(id, path, journal);
        file.recovery_ = recovery;
        // Open here already: the checks read what this process sees of it.
        if (shared && check)
            check(file);
        return file;
    } catch (...) {
        if (!shared) {
            try {
                journal->discard();
                journal->close();
            } catch (const std::exception&) {
                // The first error is the one to report.
            }
        }
        rethrow_failed_open(path, recovery);
    }
}

void rethrow_failed_open(const QString& path, const Recovery& recovery)
{
    if (recovery.kind == Recovery::Kind::NONE)
        throw;
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    }
    if (recovery.kind == Recovery::Kind::ROLLED_BACK)
        text += "\n" +
                storage_text(
                    QT_TRANSLATE_NOOP("Storage", "\"%1\" had been rolled back to its last save by its journal"), path);
    else if (recovery.maybe_in_use)
        text += "\n" + storage_text(QT_TRANSLATE_NOOP("Storage", "the journal beside \"%1\" may be another "
                                                                  "program's that has it open (its volume does not "
                                                                  "lock files): it was kept as \"%2\""),
                                     path, recovery.set_aside);
    else if (recovery.unreadable)
        text += "\n" + storage_text(QT_TRANSLATE_NOOP("Storage", "the journal beside \"%1\" cannot be read (of a later "
                                                                  "form, or damaged): it was kept as \"%2\""),
                                     path, recovery.set_aside);
    else
        text += "\n" +
                storage_text(QT_TRANSLATE_NOOP(
                                 "Storage", "the journal beside \"%1\" is not the file's own: it was kept as \"%2\""),
                             path, recovery.set_aside);
    std::throw_with_nested(OpenRecoveryError(text, recovery));
}

File File::create(const QString& path, Create mode)
{
    detail::init_library();
    const detail::PlistId fapl = access_properties();
    // A new file is one no other program knows yet (the program's own lock comes with its journal),
    // and a volume that takes no locks must not refuse it.
    detail::check(H5Pset_file_locking(fapl.get(), false, true),
                  QT_TRANSLATE_NOOP("Storage", "cannot set the file locking"));
    const unsigned flags = mode == Create::EXCLUSIVE ? H5F_ACC_EXCL : H5F_ACC_TRUNC;
    const hid_t id = H5Fcreate(QFile::encodeName(path).constData(), flags, H5P_DEFAULT, fapl.get());
    if (id < 0)
        detail::fail(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot create \"%1\""), path));
    return File(id, path);
}

Group File::root() const
{
    return Group(
        detail::check(H5Gopen2(id(), "/", H5P_DEFAULT), QT_TRANSLATE_NOOP("Storage", "cannot open the root group")));
}

void File::flush()
{
    if (lost())
        throw FileGoneError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\": %2"), path_, journal_->frozen()));
    if (H5Fflush(id(), H5F_SCOPE_LOCAL) < 0)
        detail::fail(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\" to disk"), path_));
}

void File::close()
{
    if (!id_.valid())
        return;
    const hid_t id = id_.get();
    // The last handle of the file writes out what the library holds. The library cannot close a
    // file whose last writes fail (it keeps a broken file behind, which fails at exit): the
    // journal keeps those writes in memory then, and the file stays as its last flush left it.
    const std::shared_ptr<JournaledFile> journal = journal_ && alone() ? journal_.get() : nullptr;
    // What the system refused of a flush before the close, which then cannot write either.
    std::optional<SystemError> refused;
    if (journal) {
        // Written out to the journal's memory only, so that the journal's own close commits once:
        // a file only read is left as it was (the library marks it open for writing, and closed).
        journal->defer_commits(true);
        if (!journal->lost() && H5Fflush(id, H5F_SCOPE_LOCAL) < 0) {
            // Nothing the library writes from then on is committed: it could not write out all it holds.
            const std::string stack = detail::take_error_stack(&refused);
            journal->freeze(refused ? refused->what()
                                    : storage_text(QT_TRANSLATE_NOOP("Storage", "the library could not write out "
                                                                                "what it holds: %1"),
                                                   stack),
                            refused ? refused->code() : 0);
        }
    }
    id_.release();
    herr_t status = 0;
    {
        // The journal commits once the library has let go of the file: what a close it failed
        // wrote is never committed.
        std::optional<detail::JournalKeptOpen> kept;
        if (journal)
            kept.emplace(journal, QFile::encodeName(path_).toStdString());
        status = detail::close_file_id(id);
    }
    journal_.reset();
    detail::forget_closed_members();
    if (status < 0) {
        const std::string stack = detail::take_error_stack();
        if (journal) {
            let_go_unclosed(*journal);
            failed_save_may_stand_ = journal->failed_save_may_stand();
        }
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot close \"%1\""), path_) +
                    (stack.empty() ? "" : "\n" + stack));
    }
    if (!journal)
        return;
    journal->defer_commits(false);
    journal->set_closing(true);
    try {
        journal->close();
    } catch (const std::exception& e) {
        // Closing, it freezes instead; what is left is its last commit, and its journal.
        log::exception(e);
    }
    journal->set_closing(false);
    failed_save_may_stand_ = journal->failed_save_may_stand();
    if (journal->lost())
        throw FileGoneError(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot close \"%1\": %2; its last changes were not saved"),
                         path_, journal->frozen()));
    const auto fail_closing = [&](const std::string& message) {
        if (journal->changes_lost())
            throw ChangesLostError(message, ENOMEM);
        if (refused)
            throw WriteError(message, refused->code());
        // Refused while closing, after the flush went through.
        if (journal->frozen_code() != 0)
            throw WriteError(message, journal->frozen_code());
        throw Error(message);
    };
    if (!journal->frozen().empty())
        fail_closing(failed_save_may_stand_
                         ? storage_text(QT_TRANSLATE_NOOP("Storage", "cannot close \"%1\": its last changes were not "
                                                                     "saved, and its next open finds either its last "
                                                                     "save or the whole of a later save that failed: %2"),
                                        path_, journal->frozen())
                         : storage_text(QT_TRANSLATE_NOOP("Storage", "cannot close \"%1\": its last changes were not "
                                                                     "saved, the next open rolls it back to its last "
                                                                     "save: %2"),
                                        path_, journal->frozen()));
}

bool File::failed_save_may_stand() const
{
    return journal_ ? journal_->failed_save_may_stand() : failed_save_may_stand_;
}

bool File::lost() const
{
    return journal_ && id_.valid() && journal_->lost();
}

bool File::overwritten() const
{
    return lost() && journal_->overwritten_by_another();
}

void File::check_held_memory() const
{
    if (journal_)
        journal_->check_held_memory();
}

bool File::changes_lost() const
{
    return journal_ && journal_->changes_lost();
}

void File::move_to(const QString& target)
{
    if (!journal_ || !id_.valid())
        throw Error(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot move \"%1\": it is not open for writing"), path_));
    if (!alone())
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot move \"%1\": it is open more than once"), path_));
    const QByteArray native = QFile::encodeName(target);
    if (struct stat info {}; ::stat(native.constData(), &info) == 0 && info.st_dev == journal_->device() &&
                             info.st_ino == journal_->inode())
        throw Error(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot move \"%1\" to \"%2\": it is the same file"),
                                 path_, target));
    // Asked before the flush, which may write past the file's end or change its size: a file another
    // program wrote over is frozen, and the flush goes to memory only.
    journal_->lost();
    // The memory kept aside for this is the library's and the copy's now.
    journal_->give_back_kept_aside();
    // What the library keeps in its caches goes to the journal first, held in memory as a flush
    // that commits nothing, so that the copy is the whole file.
    journal_->defer_commits(true);
    const herr_t flushed = H5Fflush(id(), H5F_SCOPE_LOCAL);
    journal_->defer_commits(false);
    if (flushed < 0)
        detail::fail(
            storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write out what the library holds of \"%1\""), path_));
    write_beside(target, [&](int fd, const std::string& name) { journal_->write_current(fd, name); });
    const std::shared_ptr<JournaledFile> next = JournaledFile::open(native.toStdString());
    detail::replace_driver_file(*journal_.get(), next);
    const std::shared_ptr<JournaledFile> left = journal_.get();
    journal_ = Held(next);
    path_ = target;
    // Left as its last flush left it: what was written since is undone, and its journal goes once
    // nothing is left for it to undo.
    try {
        left->discard();
        left->close();
    } catch (const std::exception& e) {
        // Its journal stays: the next open rolls it back.
        log::exception(e);
    }
}

void File::abandon()
{
    // Only when no other handle of this process shares the file.
    if (journal_ && id_.valid() && alone())
        journal_->discard();
    close();
}

void File::revert()
{
    if (!journal_ || !id_.valid())
        throw Error(storage_text(
            QT_TRANSLATE_NOOP("Storage", "cannot undo the changes of \"%1\": it is not open for writing"), path_));
    if (!alone())
        throw Error(storage_text(
            QT_TRANSLATE_NOOP("Storage", "cannot undo the changes of \"%1\": it is open more than once"), path_));
    const std::shared_ptr<JournaledFile> journal = journal_.get();
    const std::string native = QFile::encodeName(path_).toStdString();
    const detail::PlistId fapl = access_properties();
    detail::check(H5Pset_driver(fapl.get(), detail::journal_driver(), nullptr),
                  QT_TRANSLATE_NOOP("Storage", "cannot set the file driver"));
    // What is left of the file then is written no more, and closed with its journal: its last flush,
    // or, where a flush that failed may stand and the way back could not put its journal on disk
    // first, either.
    const auto give_up = [&](const std::string& reason) {
        journal->freeze(storage_text(QT_TRANSLATE_NOOP("Storage", "its changes could not be undone: %1"), reason));
        failed_save_may_stand_ = journal->failed_save_may_stand();
        // Closed once at most: a close the library failed is never tried again.
        if (id_.valid()) {
            const hid_t id = id_.get();
            id_.release();
            detail::close_file_id(id);
            detail::take_error_stack();
        }
        id_.release();
        journal_.reset();
        detail::forget_closed_members();
        let_go_unclosed(*journal);
        throw Error(
            failed_save_may_stand_
                ? storage_text(QT_TRANSLATE_NOOP("Storage", "cannot undo the changes of \"%1\": %2; it was closed, and "
                                                            "its next open finds either its last save or the whole of "
                                                            "a later save that failed"),
                               path_, reason)
                : storage_text(QT_TRANSLATE_NOOP("Storage",
                                                 "cannot undo the changes of \"%1\": %2; it was closed as it was last saved"),
                               path_, reason));
    };
    // A file that cannot be written back is frozen by discard(), its journal kept.
    const bool frozen_before = !journal->frozen().empty();
    journal->discard();
    if (!frozen_before && !journal->frozen().empty())
        give_up(journal->frozen());
    const detail::JournalKeptOpen kept(journal, native);
    {
        const hid_t id = id_.get();
        id_.release();
        const herr_t closed = detail::close_file_id(id);
        detail::forget_closed_members();
        if (closed < 0)
            give_up(storage_text(QT_TRANSLATE_NOOP("Storage", "the library could not let it go: %1"),
                                 detail::take_error_stack()));
    }
    journal->resume();
    journal->defer_commits(true);
    const hid_t id = H5Fopen(native.c_str(), H5F_ACC_RDWR, fapl.get());
    journal->defer_commits(false);
    if (id < 0)
        give_up(
            storage_text(QT_TRANSLATE_NOOP("Storage", "it could not be opened again: %1"), detail::take_error_stack()));
    id_ = detail::FileId(id);
}

void File::let_go_unclosed(JournaledFile& journal)
{
    journal.freeze(storage_text(QT_TRANSLATE_NOOP("Storage", "the library could not close it")));
    try {
        journal.close();
    } catch (const std::exception& e) {
        // Frozen: closing writes nothing.
        log::exception(e);
    }
}

namespace {
// How many Files of this process hold each journal.
std::mutex holders_mutex;
std::map<const JournaledFile*, int>& journal_holders()
{
    static auto* counts = new std::map<const JournaledFile*, int>;
    return *counts;
}
}  // namespace

File::Held::Held(std::shared_ptr<JournaledFile> file) : file_(std::move(file))
{
    if (!file_)
        return;
    const std::lock_guard<std::mutex> guard(holders_mutex);
    ++journal_holders()[file_.get()];
}

File::Held& File::Held::operator=(Held&& other) noexcept
{
    if (this != &other) {
        reset();
        file_ = std::exchange(other.file_, nullptr);
    }
    return *this;
}

void File::Held::reset()
{
    if (!file_)
        return;
    {
        const std::lock_guard<std::mutex> guard(holders_mutex);
        const auto found = journal_holders().find(file_.get());
        if (found != journal_holders().end() && --found->second <= 0)
            journal_holders().erase(found);
    }
    file_.reset();
}

int File::Held::holders() const
{
    if (!file_)
        return 0;
    const std::lock_guard<std::mutex> guard(holders_mutex);
    const auto found = journal_holders().find(file_.get());
    return found == journal_holders().end() ? 0 : found->second;
}

Object File::dereference(const Reference& ref) const
{
    return root().dereference(ref);
}

std::optional<std::string> File::path_of(const Reference& ref) const
{
    return detail::reference_path(id(), ref);
}

// NewFile

NewFile::NewFile(const QString& target) : target_(target)
{
    remove_stale_temporaries(target);
    const QString temporary = fresh_temporary(target);
    // Made here first, so that a refusal comes with the system's reason, and locked while it is
    // written, so that another creation of the target does not take it for a killed one's (a volume
    // without locks keeps every temporary).
    held_ = create_temporary(temporary);
    JournaledFile::take_lock(held_);
    try {
        file_ = File::create(temporary, File::Create::TRUNCATE);
    } catch (...) {
        ::close(held_);
        QFile::remove(temporary);
        throw;
    }
    temporary_ = temporary;
}

NewFile::~NewFile()
{
    if (held_ >= 0)
        ::close(held_);
    if (temporary_.isEmpty())
        return;
    try {
        file_.close();
    } catch (const std::exception&) {
        // The file is removed anyway.
    }
    QFile::remove(temporary_);
}

File NewFile::commit()
{
    file_.close();
    // The lock goes on with the descriptor opened here.
    ::close(held_);
    held_ = -1;
    const QByteArray native = QFile::encodeName(temporary_);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || JournaledFile::take_lock(fd) == JournaledFile::Lock::FAILED) {
        const int failure = errno;
        if (fd >= 0)
            ::close(fd);
        throw SystemError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\" to disk: %2"), temporary_,
                                       system_error_text(failure)),
                          failure);
    }
    // Ended with a stamp of its own, as every save ends it, so that its first save needs no room more.
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int failure = errno;
        ::close(fd);
        throw SystemError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot read the size of \"%1\": %2"), temporary_,
                                       system_error_text(failure)),
                          failure);
    }
    const std::string tail = journal::new_tail(std::uint64_t(info.st_size));
    const ssize_t written = ::pwrite(fd, tail.data(), tail.size(), info.st_size);
    if (written != ssize_t(tail.size())) {
        const int failure = written < 0 ? errno : ENOSPC;
        ::close(fd);
        throw SystemError(storage_text(QT_TRANSLATE_NOOP("Storage", "cannot write \"%1\": %2"), temporary_,
                                       system_error_text(failure)),
                          failure);
    }
    put_in_place(fd, temporary_, target_);
    temporary_.clear();
    return File::open(target_);
}

void give_back_memory()
{
    H5garbage_collect();
    malloc_trim(0);
}

}  // namespace tervalis::h5
