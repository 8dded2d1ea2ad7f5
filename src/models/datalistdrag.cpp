#include "models/datalistdrag.h"

#include "api/database/base/base.h"
#include "utils/json.h"

#include <QCoreApplication>
#include <QMimeData>

namespace tervalis {

std::unique_ptr<QMimeData> data_list_mime_data(const BaseProject& project,
                                               const std::shared_ptr<BaseCaptureSpecification>& spec,
                                               const QStringList& data_indices)
{
    const auto point = spec->parent();
    const auto unit = point ? point->parent() : nullptr;
    const auto database = unit ? unit->parent() : nullptr;
    const auto db_index = position_in(project.databases_list(), database.get());
    const auto unit_index = database ? position_in(database->units_list(), unit.get()) : std::nullopt;
    const auto point_index = unit ? position_in(unit->points_list(), point.get()) : std::nullopt;
    const auto spec_index = point ? position_in(point->capture_specifications_list(), spec.get()) : std::nullopt;
    if (!db_index || !unit_index || !point_index || !spec_index)
        throw Error(QCoreApplication::translate("Program", "The capture specification \"%1\" is not in the project")
                        .arg(spec->name()));
    const json::Object document{{QStringLiteral("db_index"), *db_index},
                                {QStringLiteral("unit_index"), *unit_index},
                                {QStringLiteral("point_index"), *point_index},
                                {QStringLiteral("spec_index"), *spec_index},
                                {QStringLiteral("data_indices"), json::Array(data_indices.begin(), data_indices.end())}};
    auto mime_data = std::make_unique<QMimeData>();
    mime_data->setData(QString::fromLatin1(structure_data_list_mime_str), json::write(document));
    return mime_data;
}

}  // namespace tervalis
