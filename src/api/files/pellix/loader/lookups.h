#pragma once

// Finding a record by its database identifier and id path, level by level. One template
// serves the handler's lookups, which walk the lists as they stand, and loading, which finds
// the same first matches through hash indices.

#include "api/files/pellix/loader/constants.h"
#include "api/files/pellix/loader/database.h"
#include "utils/error.h"

#include <QHash>
#include <QList>

#include <array>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace tervalis::pellix {

// An id path: index 0 the unit (or the global settings), 1 the point, diagram, route (or the
// user settings), 2 the capture specification, field or route link, 3 the data info, 4 the
// scalar data, 5 the array data. A path beginning with dummy_unit_id names the dummy unit;
// its data info id stays at index 3.
using IdPath = std::span<const std::uint16_t>;

// An id path without the element that a lookup needs.
class IdPathError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("IdPathError"); }
};

namespace detail {

std::uint16_t id_at(IdPath ids, std::size_t index);

// Walks the lists in order: the first match, or for fields the last.
struct ListFinder {
    static std::shared_ptr<Database> database(const QList<std::shared_ptr<Database>>& databases,
                                              std::uint64_t glid)
    {
        for (const auto& database : databases) {
            if (database->glid() == glid)
                return database;
        }
        return nullptr;
    }
    template <class C>
    static std::shared_ptr<C> first(const QList<std::shared_ptr<C>>& list, std::uint16_t id)
    {
        for (const auto& entry : list) {
            if (entry->id() == id)
                return entry;
        }
        return nullptr;
    }
    template <class C>
    static std::shared_ptr<C> last(const QList<std::shared_ptr<C>>& list, std::uint16_t id)
    {
        for (auto entry = list.crbegin(); entry != list.crend(); ++entry) {
            if ((*entry)->id() == id)
                return *entry;
        }
        return nullptr;
    }
};

// Finds what ListFinder finds in lists filled only through add(): the position of each list's
// first entry of an id is indexed by the list's address and the id. Consecutive lookups mostly
// walk the same lists with the same ids, so the last answer for a list is kept as well.
class IndexFinder {
public:
    explicit IndexFinder(qsizetype entries = 0) { m_positions.reserve(entries); }

    void add_database(const std::shared_ptr<Database>& database)
    {
        if (auto& held = m_databases[database->glid()]; !held)
            held = database;
    }
    // Appends entry, whose id is id, to list.
    template <class C>
    void add(QList<std::shared_ptr<C>>& list, const std::shared_ptr<C>& entry, std::uint16_t id)
    {
        list.append(entry);
        const Key key(&list, id);
        if (!m_positions.contains(key))
            m_positions.insert(key, list.size() - 1);
        if (Recent& recent = recent_of(&list); recent.list == &list)
            recent = Recent();
    }

    std::shared_ptr<Database> database(const QList<std::shared_ptr<Database>>&, std::uint64_t glid) const
    {
        return m_databases.value(glid);
    }
    template <class C>
    std::shared_ptr<C> first(const QList<std::shared_ptr<C>>& list, std::uint16_t id) const
    {
        Recent& recent = recent_of(&list);
        if (recent.list != &list || recent.id != id)
            recent = {&list, id, m_positions.value(Key(&list, id), -1)};
        return recent.position < 0 ? nullptr : list[recent.position];
    }

private:
    using Key = std::pair<const void*, std::uint16_t>;
    struct Recent {
        const void* list = nullptr;
        std::uint16_t id = 0;
        qsizetype position = -1;
    };

    Recent& recent_of(const void* list) const
    {
        return m_recent[(reinterpret_cast<std::uintptr_t>(list) >> 4) % m_recent.size()];
    }

    QHash<std::uint64_t, std::shared_ptr<Database>> m_databases;
    QHash<Key, qsizetype> m_positions;
    mutable std::array<Recent, 32> m_recent{};
};

template <class Finder>
class Lookups {
public:
    Lookups(const QList<std::shared_ptr<Database>>& databases, const Finder& find)
        : m_databases(databases), m_find(find)
    {
    }

    std::shared_ptr<Database> database(std::uint64_t glid) const { return m_find.database(m_databases, glid); }

    std::shared_ptr<GlobalSettingsEntry> global_settings(std::uint64_t glid, IdPath ids) const
    {
        const auto database = this->database(glid);
        return database ? child(database->global_settings, ids, 0) : nullptr;
    }
    std::shared_ptr<UserSettingsEntry> user_settings(std::uint64_t glid, IdPath ids) const
    {
        const auto settings = global_settings(glid, ids);
        return settings ? child(settings->user_settings, ids, 1) : nullptr;
    }
    // The dummy unit for dummy_unit_id, else a normal unit.
    std::shared_ptr<UnitEntry> unit(std::uint64_t glid, IdPath ids) const
    {
        const auto database = this->database(glid);
        if (!database)
            return nullptr;
        if (id_at(ids, 0) == dummy_unit_id)
            return database->dummy_unit;
        return m_find.first(database->normal_units, ids[0]);
    }
    // None for dummy_unit_id: the dummy unit has no points, diagrams or routes.
    std::shared_ptr<NormalUnitEntry> normal_unit(std::uint64_t glid, IdPath ids) const
    {
        const auto database = this->database(glid);
        if (!database || id_at(ids, 0) == dummy_unit_id)
            return nullptr;
        return m_find.first(database->normal_units, ids[0]);
    }
    std::shared_ptr<PointEntry> point(std::uint64_t glid, IdPath ids) const
    {
        const auto unit = normal_unit(glid, ids);
        return unit ? child(unit->points, ids, 1) : nullptr;
    }
    std::shared_ptr<CaptureSpecEntry> spec(std::uint64_t glid, IdPath ids) const
    {
        const auto point = this->point(glid, ids);
        return point ? child(point->capture_specs, ids, 2) : nullptr;
    }
    // Below the dummy unit for dummy_unit_id (ids 1 and 2 unread), else below the capture
    // specification.
    std::shared_ptr<DataInfoEntry> data_info(std::uint64_t glid, IdPath ids) const
    {
        if (id_at(ids, 0) == dummy_unit_id) {
            const auto unit = std::static_pointer_cast<DummyUnitEntry>(this->unit(glid, ids));
            return unit ? child(unit->detached_data_info, ids, 3) : nullptr;
        }
        const auto spec = this->spec(glid, ids);
        return spec ? child(spec->data_info, ids, 3) : nullptr;
    }
    std::shared_ptr<ScalarDataEntry> scalar_data(std::uint64_t glid, IdPath ids) const
    {
        const auto info = data_info(glid, ids);
        return info ? child(info->scalar_data, ids, 4) : nullptr;
    }
    std::shared_ptr<ArrayDataEntry> array_data(std::uint64_t glid, IdPath ids) const
    {
        const auto scalar = scalar_data(glid, ids);
        return scalar ? child(scalar->array_data, ids, 5) : nullptr;
    }
    std::shared_ptr<DiagramEntry> diagram(std::uint64_t glid, IdPath ids) const
    {
        const auto unit = normal_unit(glid, ids);
        return unit ? child(unit->diagrams, ids, 1) : nullptr;
    }
    // The last field of the id.
    std::shared_ptr<FieldEntry> field(std::uint64_t glid, IdPath ids) const
    {
        const auto diagram = this->diagram(glid, ids);
        return diagram ? last_child(diagram->fields, ids, 2) : nullptr;
    }
    std::shared_ptr<RouteEntry> route(std::uint64_t glid, IdPath ids) const
    {
        const auto unit = normal_unit(glid, ids);
        return unit ? child(unit->routes, ids, 1) : nullptr;
    }
    std::shared_ptr<SpecRouteLinkEntry> route_link(std::uint64_t glid, IdPath ids) const
    {
        const auto route = this->route(glid, ids);
        return route ? child(route->links, ids, 2) : nullptr;
    }

private:
    // The child of the list with the id at index of the path; the index is read only when
    // there is a child to compare with it.
    template <class C>
    std::shared_ptr<C> child(const QList<std::shared_ptr<C>>& list, IdPath ids, std::size_t index) const
    {
        return list.isEmpty() ? nullptr : m_find.first(list, id_at(ids, index));
    }
    template <class C>
    std::shared_ptr<C> last_child(const QList<std::shared_ptr<C>>& list, IdPath ids, std::size_t index) const
    {
        return list.isEmpty() ? nullptr : m_find.last(list, id_at(ids, index));
    }

    const QList<std::shared_ptr<Database>>& m_databases;
    const Finder& m_find;
};

}  // namespace detail
}  // namespace tervalis::pellix
