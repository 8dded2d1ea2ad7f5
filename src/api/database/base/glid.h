#pragma once

// Where new database identifiers (BaseProject::generate_database_glid) take their time and
// machine from. An identifier is the byte 0, the first 3 bytes of the MD5 digest of the node
// identifier (6 bytes, most significant first) and the first 4 bytes of the MD5 digest of the
// local time as "yyyyMMddHHmmss", read big-endian.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tervalis {

// The machine's 48-bit node identifier: the hardware address of the first interface that is not
// a loopback and has a universally administered address; where there is none, a random number
// with the multicast bit set, chosen once for the run.
quint64 machine_node_id();

// The clock and the node identifier of new database identifiers. The program uses the defaults;
// a test installs its own with ScopedInstance<GlidSources>.
struct GlidSources {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<quint64()> node = machine_node_id;
};

namespace detail {

// One network interface as the node identifier is chosen from it.
struct InterfaceAddress {
    bool loopback = false;
    QString hardware_address;  // "AA:BB:CC:DD:EE:FF", or another form for other kinds of link
};

// The first address of six octets, not all zero, of an interface that is no loopback, with the
// universally administered and unicast bits; nullopt when there is none.
std::optional<quint64> first_universal_address(const QList<InterfaceAddress>& interfaces);

}  // namespace detail

}  // namespace tervalis
