#pragma once

#include "h5/object.h"

#include <QString>

#include <optional>
#include <string>

namespace tervalis::h5 {

// An open HDF5 file, read-write, closed strongly: closing it closes every group, dataset
// and attribute still open in it. Move-only. Nothing is flushed unless flush() is called
// (closing writes everything out too).
class File {
public:
    enum class Create {
        EXCLUSIVE,  // fails when a file exists at the path
        TRUNCATE,   // replaces a file at the path
    };

    File() = default;

    // Opens an existing file read-write. A missing path throws NotFoundError and creates
    // nothing; a file that is not HDF5 or cannot be written throws Error.
    static File open(const QString& path);
    // Creates a new, empty file.
    static File create(const QString& path, Create mode = Create::EXCLUSIVE);

    hid_t id() const { return id_.get(); }
    bool is_open() const { return id_.valid(); }
    const QString& path() const { return path_; }

    Group root() const;
    void flush();
    // Closing a closed file does nothing.
    void close();

    Object dereference(const Reference& ref) const;
    std::optional<std::string> path_of(const Reference& ref) const;

private:
    File(hid_t id, QString path) : id_(id), path_(std::move(path)) {}

    detail::FileId id_;
    QString path_;
};

// A new file written under a temporary name beside its target and put in the target's place
// only when complete. Dropped without commit(), it removes the temporary file.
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
    File file_;
};

}  // namespace tervalis::h5
