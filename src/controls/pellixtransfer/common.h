#pragma once

// What the collector transfer's upload, download and locks share.

#include "api/converters/dbpellix/dbpellix.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace tervalis {

class TransferProgress;

namespace transfer {

// Unwinds a walk the user cancelled.
struct Cancelled {};

// The first entry of a list by id, as a linear search from the front finds it.
template <class E>
class FirstById {
public:
    explicit FirstById(const QList<std::shared_ptr<E>>& entries)
    {
        m_entries.reserve(entries.size());
        for (const auto& entry : entries)
            add(entry);
    }
    std::shared_ptr<E> find(int id) const { return m_entries.value(id); }
    void add(const std::shared_ptr<E>& entry)
    {
        if (!m_entries.contains(entry->id()))
            m_entries.insert(entry->id(), entry);
    }

private:
    QHash<int, std::shared_ptr<E>> m_entries;
};

// The first project object of a list by collector id.
template <class T>
QHash<int, std::shared_ptr<T>> first_by_pellix_id(const QList<std::shared_ptr<T>>& objects)
{
    QHash<int, std::shared_ptr<T>> found;
    found.reserve(objects.size());
    for (const auto& object : objects)
        if (!found.contains(object->pellix_id()))
            found.insert(object->pellix_id(), object);
    return found;
}

// A count of entries for a 16-bit counter field. Throws ConversionError when it does not fit.
std::uint16_t count_field(qsizetype count, const char* field);

inline QString named(const QString& message, const QString& name)
{
    return message + QStringLiteral(" (") + name + QStringLiteral(")");
}

inline QString error_text(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

inline QString ident_of(const std::optional<QString>& ident)
{
    return ident.value_or(QString());
}

// The bar as the share of the work done: it never goes back, and shows 100 only once the work
// is over.
class WorkBar {
public:
    explicit WorkBar(TransferProgress& progress) : m_progress(progress) {}

    void show(double done, double total);
    void finish();

private:
    TransferProgress& m_progress;
    int m_shown = 0;
};

}  // namespace transfer
}  // namespace tervalis
