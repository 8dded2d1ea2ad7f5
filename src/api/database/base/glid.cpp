// Database identifiers: node identifier, digest layout and the search for a free identifier.

#include "api/database/base/glid.h"

#include "api/database/base/database.h"
#include "api/database/base/project.h"
#include "utils/instance.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QSet>

namespace tervalis {

namespace {

constexpr quint64 node_mask = (quint64(1) << 48) - 1;
// The least significant bit of the first octet.
constexpr quint64 multicast_bit = quint64(1) << 40;
// The second least significant bit of the first octet: set in a locally administered address.
constexpr quint64 local_bit = quint64(1) << 41;

std::optional<quint64> parse_hardware_address(const QString& text)
{
    const QStringList octets = text.split(QLatin1Char(':'));
    if (octets.size() != 6)
        return std::nullopt;
    quint64 address = 0;
    for (const QString& octet : octets) {
        bool ok = false;
        const uint value = octet.toUInt(&ok, 16);
        if (!ok || octet.size() != 2)
            return std::nullopt;
        address = (address << 8) | value;
    }
    return address;
}

// The first `count` bytes of the MD5 digest of `bytes`, read big-endian.
quint64 digest_prefix(const QByteArray& bytes, int count)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    quint64 value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | quint8(digest[i]);
    return value;
}

quint64 node_part(quint64 node)
{
    QByteArray bytes(6, '\0');
    for (int i = 0; i < 6; ++i)
        bytes[i] = char((node >> (8 * (5 - i))) & 0xFF);
    return digest_prefix(bytes, 3);
}

quint64 time_part(const QDateTime& time)
{
    return digest_prefix(time.toString(QStringLiteral("yyyyMMddHHmmss")).toUtf8(), 4);
}

quint64 read_machine_node_id()
{
    QList<detail::InterfaceAddress> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces())
        interfaces.append({interface.flags().testFlag(QNetworkInterface::IsLoopBack), interface.hardwareAddress()});
    if (const auto address = detail::first_universal_address(interfaces))
        return *address;
    return (QRandomGenerator::system()->generate64() & node_mask) | multicast_bit;
}

const GlidSources& glid_sources()
{
    static const GlidSources system_sources;
    return SingleInstance<GlidSources>::exists() ? SingleInstance<GlidSources>::get() : system_sources;
}

}  // namespace

namespace detail {

std::optional<quint64> first_universal_address(const QList<InterfaceAddress>& interfaces)
{
    for (const InterfaceAddress& interface : interfaces) {
        if (interface.loopback)
            continue;
        const auto address = parse_hardware_address(interface.hardware_address);
        if (address && *address != 0 && (*address & (local_bit | multicast_bit)) == 0)
            return address;
    }
    return std::nullopt;
}

}  // namespace detail

quint64 machine_node_id()
{
    static const quint64 node = read_machine_node_id();
    return node;
}

quint64 BaseProject::generate_database_glid() const
{
    QSet<quint64> in_use;
    for (const auto& database : databases_list())
        in_use.insert(database->glid());

    const GlidSources& sources = glid_sources();
    const QDateTime now = sources.now();
    // Wall-clock seconds: the next candidate is the next second's text, whatever the time zone does.
    QDateTime time(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
    const quint64 node = node_part(sources.node() & node_mask) << 32;
    quint64 glid = node | time_part(time);
    while (in_use.contains(glid)) {
        time = time.addSecs(1);
        glid = node | time_part(time);
    }
    return glid;
}

}  // namespace tervalis
