#pragma once

#include <QIcon>
#include <QString>

#include <optional>

namespace tervalis {

// The icon of a reference as nodes and contents give it: an empty icon for none, and for a file
// that cannot be found (logged once per reference).
QIcon tab_icon(const std::optional<QString>& reference);

}  // namespace tervalis
