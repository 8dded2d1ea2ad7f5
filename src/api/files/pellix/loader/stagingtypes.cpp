/*
 * Supplies the default file operations behind the seams and makes and recognises the names kept
 * beside a record file, where recognising tests the extension alone.
 */
#include "api/files/pellix/loader/stagingtypes.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tervalis::pellix {
namespace {

const QLatin1String staged_extension(".TVS");
const QLatin1String replaced_extension(".TVR");
const QLatin1String mark_extension(".TVA");

}  // namespace

OpenForWrite default_open_for_write()
{
    return [](const QString& path) { return std::make_unique<QFile>(path); };
}

OpenForRead default_open_for_read()
{
    return [](const QString& path) { return std::make_unique<QFile>(path); };
}

MoveFile default_move_file()
{
    return [](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        std::error_code error;
        // Replaces a file already at the target, which QFile::rename would refuse to do; the
        // error_code overload reports failure without throwing.
        std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                                error);
        if (error) {
            // Maps the system's number to its portable errno value, so Windows error 5 (access
            // denied) gives 13; one without a counterpart gives 0.
            const std::error_condition condition = error.default_error_condition();
            return SystemRefusal(condition.category() == std::generic_category() ? condition.value() : 0,
                                 QString::fromLocal8Bit(error.message()));
        }
        return std::nullopt;
    };
}

QString staged_name(const QString& file_name)
{
    // Drops the folder and the last extension only: "data/Trains.old.dat" gives "TRAINS.OLD.TVS".
    // Files differing only in extension share one staged name.
    return QFileInfo(file_name).completeBaseName().toUpper() + staged_extension;
}

QString replaced_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + replaced_extension;
}

bool is_staged_name(const QString& name)
{
    return name.endsWith(staged_extension, Qt::CaseInsensitive);
}

bool is_replaced_name(const QString& name)
{
    return name.endsWith(replaced_extension, Qt::CaseInsensitive);
}

QString mark_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + mark_extension;
}

bool is_mark_name(const QString& name)
{
    // Matches "trains.tva" too, though mark_name gives capitals.
    return name.endsWith(mark_extension, Qt::CaseInsensitive);
}

}  // namespace tervalis::pellix
