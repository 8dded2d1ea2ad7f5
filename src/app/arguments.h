#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervalis {

// The project named on the command line, from the arguments the application leaves once it has
// taken out its own options: the first argument after the program's own path,
// resolved against start_dir, when something exists there and its extension is ".tvp" in any
// letter case. Returns the absolute, cleaned path, or nothing.
std::optional<QString> project_argument(const QStringList& args, const QDir& start_dir);

// The argument list as the log shows it: "['tervalis', 'plant.tvp']".
QString format_arguments(const QStringList& args);

}  // namespace tervalis
