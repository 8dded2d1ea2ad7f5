#pragma once

// Sizes of files and volumes as the user reads them.

#include <QString>

#include <utility>

namespace tervalis {

// Two sizes in the unit of the larger, with as many decimals as tell them apart and show their
// difference ("1.14 MB", "1.13 MB"; "16.6 MB", "16.4 MB", not "17 MB", "16 MB"), down to whole
// bytes.
std::pair<QString, QString> size_texts(qint64 first, qint64 second);

}  // namespace tervalis
