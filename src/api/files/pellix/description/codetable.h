#pragma once

#include "utils/error.h"

#include <QCoreApplication>
#include <QString>

#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace tervalis::pellix::description {

// A code with no entry in its table.
class UnknownCodeError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("UnknownCodeError"); }
};

// A table from the codes of one enumeration to their values, one entry per member, kept in
// member order. It is looked up with a member or with the raw code read from a record.
template <class E, class V>
class CodeTable {
public:
    static_assert(std::is_enum_v<E>);
    using Entry = std::pair<E, V>;

    CodeTable(std::initializer_list<Entry> entries) : m_entries(entries) {}
    explicit CodeTable(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

    // The value of a code, or nullptr when the code has no entry.
    const V* find(int code) const
    {
        for (const Entry& entry : m_entries) {
            if (static_cast<int>(entry.first) == code)
                return &entry.second;
        }
        return nullptr;
    }
    const V* find(E member) const { return find(static_cast<int>(member)); }
    bool contains(int code) const { return find(code) != nullptr; }
    bool contains(E member) const { return find(member) != nullptr; }

    // The value of a code; throws UnknownCodeError when the code has no entry.
    const V& at(int code) const
    {
        if (const V* value = find(code))
            return *value;
        throw UnknownCodeError(QCoreApplication::translate("Records", "the code %1 has no entry").arg(code));
    }
    const V& at(E member) const { return at(static_cast<int>(member)); }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<Entry> m_entries;
};

}  // namespace tervalis::pellix::description
