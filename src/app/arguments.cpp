/*
 * Turns the argument list into at most one project path and into one printable line.
 * project_argument builds on named_project and adds only the checks for existence and extension,
 * so a path the first rejects and the second returns was named but cannot be taken. No function
 * here keeps state between calls.
 */
#include "app/arguments.h"

#include <QFileInfo>

namespace tervalis {
namespace {

// The final component's part from its last dot; leading dots do not start an extension.
QString extension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    qsizetype first = 0;
    while (first < name.size() && name[first] == QLatin1Char('.'))
        ++first;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For "plant.tvp" first is 0 and dot 5, giving ".tvp". For ".tvp" first is 1 but dot 0, so
    // there is no extension; a name without a dot gives -1 and fails the same test.
    return dot >= first && first < name.size() ? name.mid(dot) : QString();
}

QString quoted(const QString& text)
{
    // Double quotes are used only for a text with an apostrophe and no double quote; with both
    // present, the apostrophe is escaped instead.
    const QChar quote = text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')) ? QLatin1Char('"')
                                                                                            : QLatin1Char('\'');
    QString out = quote;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == quote)
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + quote;
}

}  // namespace

std::optional<QString> named_project(const QStringList& args, const QDir& start_dir)
{
    const qsizetype at = args.size() > 1 && args[1] == QLatin1String("--") ? 2 : 1;
    if (args.size() <= at || args[at].isEmpty())
        return std::nullopt;
    return QDir::cleanPath(start_dir.absoluteFilePath(args[at]));
}

std::optional<QString> project_argument(const QStringList& args, const QDir& start_dir)
{
    const std::optional<QString> path = named_project(args, start_dir);
    if (!path || !QFileInfo::exists(*path) ||
        extension(*path).compare(QLatin1String(".tvp"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return path;
}

QString format_arguments(const QStringList& args)
{
    QStringList items;
    for (const QString& arg : args)
        items.append(quoted(arg));
    return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace tervalis
