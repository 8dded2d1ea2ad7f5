#pragma once

#include <QtGlobal>
#include <QString>

namespace tervalis {

// Qt's message handler: warnings go to the log as WARNING, critical and fatal messages as
// ERROR, each as "[QML] message (file:line, file)"; debug and info messages are not logged.
// Every message is also printed on the standard output. Safe to call from any thread; the log
// is flushed before Qt aborts on a fatal message.
void qt_message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace tervalis
