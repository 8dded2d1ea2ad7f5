/*
 * Formats log messages into lines and sends them to one process-wide file, or to stderr while no
 * file is open. exception() builds its text and hands it to write(), which drops records below
 * INFO. write(), open() and close() take the same mutex around the shared file pointer, so the
 * file is not replaced or freed in the middle of a record.
 */
#include "utils/log.h"

#include "utils/error.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <memory>

namespace tervalis::log {
namespace {

QMutex& log_mutex()
{
    static QMutex mutex;
    return mutex;
}

std::unique_ptr<QFile>& log_file()
{
    static std::unique_ptr<QFile> file;
    return file;
}

QString level_name(Level level)
{
    switch (level) {
    case Level::DEBUG: return QStringLiteral("DEBUG");
    case Level::INFO: return QStringLiteral("INFO");
    case Level::WARNING: return QStringLiteral("WARNING");
    case Level::ERROR: return QStringLiteral("ERROR");
    }
    return QStringLiteral("INFO");
}

}  // namespace

QString format_record(Level level, const QString& message)
{
    return level_name(level) + QStringLiteral(":root:") + message;
}

void write(Level level, const QString& message)
{
    if (level < Level::INFO)
        return;
    // Formatted before the lock is taken, so other threads wait only for the output itself.
    const QByteArray line = format_record(level, message).toUtf8() + '\n';
    QMutexLocker lock(&log_mutex());
    auto& file = log_file();
    if (file && file->isOpen()) {
        file->write(line);
        file->flush();
    } else {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
}

void exception(const std::exception& e, const QString& context)
{
    QString kind = QStringLiteral("exception");
    if (const auto* error = dynamic_cast<const Error*>(&e))
        kind = error->kind();
    QString text = QStringLiteral("(") + kind + QStringLiteral(") ") + QString::fromUtf8(e.what());
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    write(Level::ERROR, text);
}

bool open(const QString& file_path)
{
    // Opened aside first: on failure the file already in use, if any, stays in place.
    auto file = std::make_unique<QFile>(file_path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QMutexLocker lock(&log_mutex());
    log_file() = std::move(file);
    return true;
}

void close()
{
    QMutexLocker lock(&log_mutex());
    log_file().reset();
}

}  // namespace tervalis::log
