#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace tervalis {

// The path the command line names as the project, from the arguments the application leaves once
// it has taken out its own options: the first argument after the program's own path, or the one
// after "--" where that comes first (it ends the options: a name may begin with "-"), resolved
// against start_dir; absolute and cleaned. None where no argument, or an empty one, stands there.
std::optional<QString> named_project(const QStringList& args, const QDir& start_dir);

// The project named, when something exists there and its extension is ".tvp" in any letter case.
std::optional<QString> project_argument(const QStringList& args, const QDir& start_dir);

// The argument list as the log shows it: "['tervalis', 'plant.tvp']".
QString format_arguments(const QStringList& args);

}  // namespace tervalis
