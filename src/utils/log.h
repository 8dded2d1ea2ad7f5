#pragma once

#include <QString>

#include <exception>

namespace tervalis::log {

enum class Level { DEBUG, INFO, WARNING, ERROR };

// One logger for the whole program. Until open() is called records go to stderr.
// Safe to call from any thread.
void write(Level level, const QString& message);
inline void info(const QString& message) { write(Level::INFO, message); }
inline void warning(const QString& message) { write(Level::WARNING, message); }
inline void error(const QString& message) { write(Level::ERROR, message); }

// Logs an error that is not shown to the user (its kind and text) so the caller can carry on.
void exception(const std::exception& e, const QString& context = QString());

// Opens the log file (append, UTF-8). Returns false when the file cannot be opened.
bool open(const QString& file_path);
void close();

// Formats one record as the log file holds it: "LEVEL:root:message".
QString format_record(Level level, const QString& message);

}  // namespace tervalis::log
