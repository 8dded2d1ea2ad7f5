#pragma once

// Sends the program log to a temporary file for the lifetime of the object, so a test can
// read back the records written meanwhile. Needs tervalis_core.

#include "utils/log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace tervalis::testing {

class LogCapture {
public:
    LogCapture() { log::open(path()); }
    ~LogCapture() { log::close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString path() const { return dir_.filePath(QStringLiteral("log.txt")); }

    // Every record written so far, one per line.
    QStringList lines() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The records that start with `prefix`.
    QStringList lines_starting_with(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : lines())
            if (line.startsWith(prefix))
                found.append(line);
        return found;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace tervalis::testing
