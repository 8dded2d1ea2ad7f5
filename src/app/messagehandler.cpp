#include "app/messagehandler.h"

#include "utils/log.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <optional>

namespace tervalis {
namespace {

struct Classification {
    const char* mode;
    std::optional<log::Level> level;
};

Classification classify(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg: return {"Info", std::nullopt};
    case QtWarningMsg: return {"Warning", log::Level::WARNING};
    case QtCriticalMsg: return {"critical", log::Level::ERROR};
    case QtFatalMsg: return {"fatal", log::Level::ERROR};
    case QtDebugMsg: break;
    }
    return {"Debug", std::nullopt};
}

// " (file:line, file)", or nothing when Qt gives no file (release builds).
QString location(const QMessageLogContext& context)
{
    if (!context.file || !*context.file)
        return QString();
    const QString file = QString::fromUtf8(context.file);
    return QStringLiteral(" (%1:%2, %1)").arg(file).arg(context.line);
}

QMutex& stdout_mutex()
{
    static QMutex mutex;
    return mutex;
}

// Set while this thread is inside the handler, so a message raised by the logging itself
// cannot come back into it.
thread_local bool handling = false;

}  // namespace

void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const Classification c = classify(type);
    const QString where = location(context);
    const QByteArray line = QString::fromLatin1(c.mode).toUtf8() + ": " + message.toUtf8() + where.toUtf8() + '\n';
    if (handling) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        return;
    }
    handling = true;
    if (c.level)
        log::write(*c.level, QStringLiteral("[QML] ") + message + where);
    {
        QMutexLocker lock(&stdout_mutex());
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
    }
    handling = false;
}

}  // namespace tervalis
