#pragma once

// The drag and clipboard data of measurements of one capture specification.

#include "api/database/base/forward.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QMimeData;

namespace tervalis {

inline constexpr char structure_data_list_mime_str[] = "tervalis/structure-data-list";

// A new mime data object holding the data-list document of `spec` of `project` and the keys, in
// their order with duplicates kept; Error when the capture specification is not in the project.
std::unique_ptr<QMimeData> data_list_mime_data(const BaseProject& project,
                                               const std::shared_ptr<BaseCaptureSpecification>& spec,
                                               const QStringList& data_indices);

// Position of an object in a list, by identity; nullopt when it is not there.
template <class T, class U>
std::optional<qsizetype> position_in(const QList<std::shared_ptr<T>>& list, const U* object)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].get() == object)
            return i;
    return std::nullopt;
}

}  // namespace tervalis
