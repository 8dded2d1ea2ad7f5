#pragma once

#include "h5/error.h"
#include "h5/journal.h"
#include "h5/object.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tervalis::h5 {

// An open HDF5 file, read-write, closed strongly: closing it closes every group, dataset
// and attribute still open in it. Move-only. It is written through a rollback journal: the
// file on disk keeps the state of the last flush() (closing writes everything out too) or one
// that the next open rolls back to it.
class File {
public:
    enum class Create {
        EXCLUSIVE,  // fails when a file exists at the path
        TRUNCATE,   // replaces a file at the path
    };

    File() = default;

    // Checks what a read-write open needs on a read-only handle; throws to refuse the file.
    using Check = std::function<void(const File& read_only)>;

    // Opens an existing file read-write. A missing path throws NotFoundError and creates
    // nothing; a file that is not HDF5 throws NotHdf5Error; one that cannot be written or is
    // locked by another program throws Error. The file is checked read-only first (HDF5
    // signature, root group, then `check`), so that a refused file keeps every byte (but for what
    // its journal undid first: a failure after that is nested in an OpenRecoveryError). A file
    // this process already has open is shared.
    static File open(const QString& path, const Check& check = {});
    // Creates a new, empty file.
    static File create(const QString& path, Create mode = Create::EXCLUSIVE);

    hid_t id() const { return id_.get(); }
    bool is_open() const { return id_.valid(); }
    const QString& path() const { return path_; }
    // What the open did about a journal an unfinished writer left beside the file; nothing for a
    // file this process had open already.
    const Recovery& recovery() const { return recovery_; }

    Group root() const;
    // Fails with FileGoneError, writing nothing, once the path no longer names the file. A file
    // written no more (the journal froze it) fails every flush too, with the reason it was frozen
    // for, until it goes on in another one (move_to).
    void flush();
    // Closing a closed file does nothing. A file whose last writes fail is closed all the same, as
    // its last flush left it (the next open rolls it back there, or, where a flush that failed may
    // stand, finds either: failed_save_may_stand()), and then this fails (with WriteError where the
    // system refused them); so it does, with FileGoneError, for a file that its path no longer
    // names, which is closed as it is. Where the library fails to write out what
    // it holds, or to close the file, nothing it wrote since the last flush is committed; a file it
    // failed to close is never closed again (nor by the library at exit) and is let go of with its
    // journal, for the next open.
    void close();
    // Closes the file, undoing every change since the last flush (where that fails, as close() says).
    void abandon();
    // Undoes every change since the last flush and goes on from there: the library drops what it
    // holds and opens the file anew through the same journal, so that it keeps its lock and stays
    // the same file also once its path names another one or none. Every group, dataset and
    // attribute open in it is closed. Fails, changing nothing, for a file another handle of this
    // process shares. When the changes cannot be undone, or the file cannot be opened again, it is
    // closed, written no more, and this fails: its next open rolls it back to its last flush, or,
    // where a flush that failed may stand and the way back could not put its journal on disk, finds
    // that one or the last flush (failed_save_may_stand(); the error says which).
    void revert();

    // Whether the path no longer names the open file: it was removed, renamed or replaced by
    // another file while open. Such a file is written no more, and its journal stays.
    bool lost() const;
    // Whether the disk may hold a flush that failed since the last one, whole, for the next open to
    // find in place of it (JournaledFile::failed_save_may_stand()); for a closed file, as it was left.
    bool failed_save_may_stand() const;
    // Whether another program wrote over the open file (lost() found so): move_to then fails,
    // since what the library does not hold in memory reads as that program wrote it.
    bool overwritten() const;
    // Fails with WriteError (ENOMEM), changing nothing, once the changes the file could not take
    // fill the memory held for them: when writing it failed, or it is written no more, every later
    // change waits in memory for a flush that succeeds, up to the bound JournaledFile keeps from what
    // is left of memory; so it fails until revert() or a flush that succeeds. Fails with
    // ChangesLostError once memory failed to hold a change: until revert(), the changes since the
    // last flush can be written to no file.
    void check_held_memory() const;
    // Whether memory failed to hold a change since the last flush (check_held_memory()).
    bool changes_lost() const;
    // Writes the file as it is now, everything the library holds in memory and every change not
    // yet flushed included, to `target` in the same way, and goes on there: every handle opened in
    // the file stays valid and reads and writes the new file, which has a journal of its own and
    // holds the state of a flush. The old file is released as its last flush left it, without a
    // journal (where it cannot be written back, its journal stays and its next open rolls it
    // back, or finds a flush that failed and may stand). Fails, changing nothing, for a file shared
    // with another File of this process or a target that is this file.
    void move_to(const QString& target);

    Object dereference(const Reference& ref) const;
    std::optional<std::string> path_of(const Reference& ref) const;

private:
    // The journal of an open File, counted among the Files of this process that share its file.
    class Held {
    public:
        Held() = default;
        explicit Held(std::shared_ptr<JournaledFile> file);
        Held(Held&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
        Held& operator=(Held&& other) noexcept;
        ~Held() { reset(); }
        void reset();
        JournaledFile* operator->() const { return file_.get(); }
        explicit operator bool() const { return file_ != nullptr; }
        const std::shared_ptr<JournaledFile>& get() const { return file_; }
        // How many Files hold it.
        int holders() const;

    private:
        std::shared_ptr<JournaledFile> file_;
    };

    File(hid_t id, QString path, std::shared_ptr<JournaledFile> journal = nullptr)
        : id_(id), path_(std::move(path)), journal_(std::move(journal))
    {
    }
    // Whether no other File of this process shares the file.
    bool alone() const { return journal_.holders() == 1; }
    // After the library failed to close the file: its identifier is left as it is, and the journal
    // is let go of, written no more and kept beside the file for the next open.
    static void let_go_unclosed(JournaledFile& journal);

    detail::FileId id_;
    QString path_;
    Held journal_;
    Recovery recovery_;
    // What failed_save_may_stand() said as the file was let go.
    bool failed_save_may_stand_ = false;
};

// A failed open after the journal beside the file was applied or set aside (recovery() says
// which). The error that failed the open is nested in it, and its text begins this one's.
class OpenRecoveryError : public Error {
public:
    OpenRecoveryError(const std::string& message, Recovery recovery) : Error(message), recovery_(std::move(recovery)) {}
    QString kind() const override { return QStringLiteral("OpenRecoveryError"); }
    const Recovery& recovery() const { return recovery_; }

private:
    Recovery recovery_;
};

// Inside the handler of a failed open of `path`: throws the failure on, nested in an
// OpenRecoveryError when `recovery` did anything.
[[noreturn]] void rethrow_failed_open(const QString& path, const Recovery& recovery);

// A new file written under a temporary name beside its target ("TARGET.tmp-XXXXXXXX") and put
// in the target's place only when complete. Dropped without commit(), it removes the temporary
// file; one left by a creation that was killed is removed by the next creation of the target.
class NewFile {
public:
    explicit NewFile(const QString& target);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    File& file() { return file_; }
    const QString& temporary_path() const { return temporary_; }

    // Closes the file (every handle opened in it ends), renames it over the target and
    // opens the target read-write.
    File commit();

private:
    QString target_;
    QString temporary_;
    int held_ = -1;  // holds the program's lock on the temporary while it is written
    File file_;
};

// Gives back to the system what the library keeps on its free lists and what the C library's
// allocator holds free: reading a plant's file leaves a few hundred MB there, kept for the life of
// the process otherwise. For after a large file is closed.
void give_back_memory();

}  // namespace tervalis::h5
