#pragma once

#include "api/files/pellix/loader/entries.h"

#include <QList>

#include <cstdint>
#include <memory>

namespace tervalis::pellix {

class PellixHandler;

// The records of one collector database, the ones whose header carries its glid: global
// settings and units below it, everything else below those.
class Database : public Node {
public:
    Database(std::uint64_t glid, PellixHandler* handler) : m_glid(glid), m_handler(handler) {}

    std::uint64_t glid() const { return m_glid; }
    PellixHandler* handler() const { return m_handler; }

    // A database the project made: the top bit of glid is clear. The collector's own
    // databases have it set.
    bool is_external() const { return (m_glid >> 63) == 0; }

    // normal_units, then the dummy unit (a null element when there is none), then
    // global_settings and user_settings.
    QList<std::shared_ptr<Entry>> children() const;

    QList<std::shared_ptr<NormalUnitEntry>> normal_units;
    std::shared_ptr<DummyUnitEntry> dummy_unit;
    // The first one holds the database's user settings.
    QList<std::shared_ptr<GlobalSettingsEntry>> global_settings;
    // Left empty by loading: user settings hang below the first global settings.
    QList<std::shared_ptr<UserSettingsEntry>> user_settings;

private:
    std::uint64_t m_glid;
    PellixHandler* m_handler;
};

}  // namespace tervalis::pellix
