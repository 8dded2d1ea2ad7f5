#include "h5/file.h"

#include "h5/compat.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace tervalis::h5 {

namespace {
std::string quoted(const QString& path)
{
    return "\"" + path.toStdString() + "\"";
}

// File access: strong close, the library's defaults otherwise.
detail::PlistId access_properties()
{
    detail::PlistId fapl(detail::check(H5Pcreate(H5P_FILE_ACCESS), "cannot make file access properties"));
    detail::check(H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG), "cannot set the file close degree");
    return fapl;
}
}  // namespace

File File::open(const QString& path)
{
    detail::init_library();
    if (!QFileInfo::exists(path))
        throw NotFoundError("no file " + quoted(path));
    const detail::PlistId fapl = access_properties();
    const hid_t id = H5Fopen(QFile::encodeName(path).constData(), H5F_ACC_RDWR, fapl.get());
    if (id < 0)
        detail::fail("cannot open " + quoted(path) + " for reading and writing");
    return File(id, path);
}

File File::create(const QString& path, Create mode)
{
    detail::init_library();
    const detail::PlistId fapl = access_properties();
    const unsigned flags = mode == Create::EXCLUSIVE ? H5F_ACC_EXCL : H5F_ACC_TRUNC;
    const hid_t id = H5Fcreate(QFile::encodeName(path).constData(), flags, H5P_DEFAULT, fapl.get());
    if (id < 0)
        detail::fail("cannot create " + quoted(path));
    return File(id, path);
}

Group File::root() const
{
    return Group(detail::check(H5Gopen2(id(), "/", H5P_DEFAULT), "cannot open the root group"));
}

void File::flush()
{
    if (H5Fflush(id(), H5F_SCOPE_LOCAL) < 0)
        detail::fail("cannot write " + quoted(path_) + " to disk");
}

void File::close()
{
    if (!id_.valid())
        return;
    const hid_t id = id_.get();
    id_.release();
    const herr_t status = H5Fclose(id);
    detail::forget_closed_members();
    if (status < 0)
        detail::fail("cannot close " + quoted(path_));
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
    // A fresh name beside the target; exclusive creation never reuses another's file.
    for (int attempt = 0;; ++attempt) {
        temporary_ = target + QStringLiteral(".tmp-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                             QLatin1Char('0'));
        if (QFileInfo::exists(temporary_) && attempt < 16)
            continue;
        file_ = File::create(temporary_, File::Create::EXCLUSIVE);
        return;
    }
}

NewFile::~NewFile()
{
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
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary_).toStdString(), QFile::encodeName(target_).toStdString(),
                            error);
    if (error)
        throw Error("cannot put the new file in place of " + quoted(target_) + ": " + error.message());
    temporary_.clear();
    return File::open(target_);
}

}  // namespace tervalis::h5
