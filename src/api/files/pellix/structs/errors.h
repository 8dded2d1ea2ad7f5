#pragma once

#include "utils/error.h"

#include <QString>

#include <cstddef>
#include <string>

namespace tervalis::pellix {

// A record that cannot be parsed or built. path() names the failing field as a path from the
// record ("header.timestamp", "keyid[1]"); it is empty when the record as a whole fails.
class RecordError : public Error {
public:
    RecordError(const QString& path, const QString& reason);

    const char* what() const noexcept override { return m_what.c_str(); }
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }
    QString kind() const override { return QStringLiteral("RecordError"); }

    // Places the error inside the field, or the array element, that holds the failing part.
    void within(const QString& field);
    void within_element(std::size_t index);

private:
    void update();

    QString m_path;
    QString m_reason;
    std::string m_what;
};

// Bytes that do not make a record: too few of them, or a field its codec cannot read.
class DecodeError : public RecordError {
public:
    using RecordError::RecordError;
    QString kind() const override { return QStringLiteral("DecodeError"); }
};

// A value that does not fit its field, so the record cannot be built or set.
class EncodeError : public RecordError {
public:
    using RecordError::RecordError;
    QString kind() const override { return QStringLiteral("EncodeError"); }
};

// A field name that the record's layout does not have.
class UnknownFieldError : public RecordError {
public:
    using RecordError::RecordError;
    QString kind() const override { return QStringLiteral("UnknownFieldError"); }
};

}  // namespace tervalis::pellix
