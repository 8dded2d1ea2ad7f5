/*
 * Decides whether bytes found in a collector's folder could come from a known version of a record
 * file, by the collector's own writing or by an upload. The file's name picks a CollectorWrites,
 * whose byte mask marks what the collector may change in a record. given_version stores checksums
 * taken under that mask, and not_made_by_collector later takes them again over the same length of
 * the new bytes, so both calls need the same mask. Records after that length are judged by their
 * database and id. not_put_by_upload works from a full copy instead and compares keys record by
 * record.
 */
#include "api/files/pellix/loader/collectorwrites.h"

#include "api/files/pellix/loader/files.h"

#include <QCryptographicHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace tervalis::pellix {
namespace {

using How = CollectorWrites::How;

// The keys of every record: its database, its place below its parents, and its id.
constexpr std::string_view keys[] = {"header.id", "header.glid", "header.parentid"};
// The header fields no part of the program manages, which the collector keeps.
constexpr std::string_view own_header[] = {"header.recorded", "header.status", "header.aux",
                                                                "header.auxid",    "header.nont",   "header.nocm"};

// Sets the bytes of one field in the mask to value: 0xFF lets the collector write them, 0 keeps
// them fixed. The mask must be record_size<R>() long, as the field's offset and size are applied
// to it directly.
template <Record R>
void mark(QByteArray& mask, std::string_view path, char value)
{
    const std::optional<FieldPlace> place = field_place<R>(path);
    Q_ASSERT(place);
    if (place)
        std::fill_n(mask.data() + place->offset, place->size, value);
}

// The fields named, and the header's own, of records of layout R.
template <Record R>
CollectorWrites fields(std::initializer_list<std::string_view> names, bool with_own_header = true)
{
    // The mask starts at zero, so a field that is not named counts as fixed and a change of it is
    // refused.
    CollectorWrites writes{How::FIELDS, qsizetype(record_size<R>()), QByteArray(qsizetype(record_size<R>()), 0)};
    for (const std::string_view name : names)
        mark<R>(writes.fields, name, char(0xFF));
    if (with_own_header)
        for (const std::string_view name : own_header)
            mark<R>(writes.fields, name, char(0xFF));
    return writes;
}

// Every field of records of layout R but their keys.
template <Record R>
CollectorWrites all_but_keys()
{
    const qsizetype length = qsizetype(record_size<R>());
    // The other way round from fields(): everything is writable until cleared, so a field added to
    // the layout becomes writable without a change here.
    CollectorWrites writes{How::FIELDS, length, QByteArray(length, char(0xFF))};
    for (const std::string_view key : keys)
        mark<R>(writes.fields, key, 0);
    return writes;
}

template <Record R>
CollectorWrites appended()
{
    return {How::APPENDS, qsizetype(record_size<R>()), {}};
}

template <Record R>
CollectorWrites never()
{
    return {How::NONE, qsizetype(record_size<R>()), {}};
}

// The places of a record's keys: every record begins with its header.
const std::array<FieldPlace, 3>& key_places()
{
    static const std::array<FieldPlace, 3> places = [] {
        std::array<FieldPlace, 3> found{};
        // The part before the dot is cut off, so "header.id" is looked up as "id" in the header's
        // own layout. The offset found there holds for a whole record because the header lies at
        // its start.
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = field_place<header_struct>(keys[i].substr(keys[i].find('.') + 1)).value();
        return found;
    }();
    return places;
}

// A record's keys, their bytes back to back, and of them its database and its id.
struct RecordKeys {
    QByteArray bytes;
    std::uint64_t glid = 0;
    std::uint16_t id = 0;
};

RecordKeys keys_of(const char* record)
{
    const std::array<FieldPlace, 3>& places = key_places();
    RecordKeys keys;
    for (const FieldPlace& place : places)
        keys.bytes.append(record + place.offset, qsizetype(place.size));
    // The places follow the order of the keys array, so 0 is the id and 1 the glid; reordering
    // that array would break these two reads.
    keys.id = qFromLittleEndian<std::uint16_t>(record + places[0].offset);
    keys.glid = qFromLittleEndian<std::uint64_t>(record + places[1].offset);
    return keys;
}

// The id of the unit that holds a database's free measurements; the glids of the databases made
// on the collector begin at own_glids.
constexpr std::uint16_t holder_id = 65534;
constexpr std::uint64_t own_glids = std::uint64_t(1) << 63;

template <class File>
bool is(const QString& name)
{
    return name.compare(QLatin1String(File::default_name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Tests the names one after another. A name that matches none gets the default, NONE with a record
// length of 0, which the functions below must not divide by.
CollectorWrites collector_writes(const QString& name)
{
    if (is<GlobalSettings>(name)) {
        CollectorWrites writes = all_but_keys<global_settings_struct>();
        // Its software, model and the count of units loaded from projects are not its use's.
        for (const std::string_view fixed : {"version", "subversion", "no_tl", "sdram", "vdate", "device"})
            mark<global_settings_struct>(writes.fields, fixed, 0);
        // An appended settings record need not name a known database, since it is what makes that
        // database.
        writes.makes_databases = true;
        return writes;
    }
    if (is<UserSettings>(name))
        return all_but_keys<user_settings_struct>();
    if (is<SpecTemplates>(name))
        return all_but_keys<capture_spec_template_struct>();
    if (is<Balancing>(name))
        return all_but_keys<balancing_struct>();
    if (is<Units>(name)) {
        CollectorWrites writes =
            fields<unit_struct>({"nopl",     "noad",      "stationid", "modelid",  "manufacturerid", "nobl",
                                 "noky",     "nopr",      "keyid",     "keydescr", "keygrade",       "nodad",
                                 "factor",   "keytstamp", "keynom",    "rpm",      "keynotes",       "prid",
                                 "prdescr",  "units",     "prgrade",   "prtstamp", "prnom",          "prvalue",
                                 "prnotes"});
        // Lets a unit with id 65534 be appended even for a project's database, whose glid lies
        // below own_glids.
        writes.holders = true;
        return writes;
    }
    if (is<Points>(name))
        return fields<point_struct>({});
    if (is<Routes>(name))
        return fields<route_struct>({"date"});
    if (is<SpecRouteLinks>(name))
        return fields<spec_route_link_struct>({"glid"});
    if (is<CaptureSpecs>(name))
        return fields<capture_spec_struct>({"header.channel", "header.number", "nodth", "channels", "units", "noddth",
                                            "trlevel", "inrange", "trdelay", "prevts", "prevval", "masktype", "nomb"});
    if (is<Diagrams>(name))
        return never<diagram_struct>();
    if (is<Fields>(name))
        return never<field_struct>();
    if (is<DataInfo>(name))
        return appended<data_info_struct>();
    if (is<ScalarData>(name))
        return appended<scalar_data_struct>();
    if (is<ArrayData>(name))
        return appended<array_data_struct>();
    return {};
}

std::optional<HeldByCollector> held_by_collector(const CollectorWrites& writes, const QByteArray& bytes)
{
    const qsizetype length = writes.record_length;
    // A length of 0 must be turned away before the remainder is taken. Empty bytes pass and give
    // the checksums of no data.
    if (writes.how != How::FIELDS || length <= 0 || bytes.size() % length != 0)
        return std::nullopt;
    QCryptographicHash keys_sum(QCryptographicHash::Sha256);
    QCryptographicHash fixed_sum(QCryptographicHash::Sha256);
    QByteArray fixed(length, Qt::Uninitialized);
    for (qsizetype offset = 0; offset < bytes.size(); offset += length) {
        const char* record = bytes.constData() + offset;
        for (const FieldPlace& place : key_places())
            keys_sum.addData(QByteArrayView(record + place.offset, qsizetype(place.size)));
        // Clears the writable bytes and keeps the rest: 0x5A under mask 0xFF becomes 0, under mask
        // 0 it stays 0x5A. Versions that differ just in writable fields therefore give the same
        // checksum.
        for (qsizetype i = 0; i < length; ++i)
            fixed[i] = char(record[i] & ~writes.fields[i]);
        fixed_sum.addData(fixed);
    }
    return HeldByCollector{keys_sum.result().toHex(), fixed_sum.result().toHex()};
}

GivenVersion given_version(const CollectorWrites& writes, const QByteArray& bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
            held_by_collector(writes, bytes)};
}

QSet<std::uint64_t> record_databases(const CollectorWrites& writes, const QByteArray& bytes)
{
    const qsizetype length = writes.record_length;
    QSet<std::uint64_t> databases;
    // An incomplete record at the end is passed over: with a length of 100, 250 bytes give the
    // glids of two records. A length of 0 gives an empty set.
    for (qsizetype offset = 0; length > 0 && offset + length <= bytes.size(); offset += length)
        databases.insert(keys_of(bytes.constData() + offset).glid);
    return databases;
}

std::optional<NotMade> not_put_by_upload(const CollectorWrites& writes,
                                         const std::function<bool(const QByteArray& bytes)>& reads_whole,
                                         const QByteArray& copy, bool removes, const QByteArray& bytes,
                                         const QSet<std::uint64_t>& databases)
{
    const qsizetype length = writes.record_length;
    // Without whole records nothing can be compared, so the answer is none, which here means not
    // refused rather than proved.
    if (length <= 0 || copy.size() % length != 0 || !reads_whole || !reads_whole(bytes))
        return std::nullopt;
    const NotMade not_made{NotMade::Why::KEYS, bytes.size() / length, copy.size() / length};
    if (!removes && bytes.size() < copy.size())
        return NotMade{NotMade::Why::FEWER, not_made.records, not_made.given};
    // Of a file it removes none of, every record of the copy stays in its place.
    QSet<QByteArray> kept;
    for (qsizetype offset = 0; offset < copy.size(); offset += length) {
        const QByteArray keys = keys_of(copy.constData() + offset).bytes;
        // removes is tested first, as the bytes may then be shorter than the copy and have nothing
        // at this offset; otherwise the size check above ensures there is a record to read.
        if (!removes && keys_of(bytes.constData() + offset).bytes != keys)
            return not_made;
        kept.insert(keys);
    }
    // A copy without records asks for nothing to be kept. Otherwise one surviving record is
    // enough: of A, B and C in a file that may lose records, bytes holding C and a new D pass,
    // bytes holding D alone do not.
    bool any_kept = kept.isEmpty();
    for (qsizetype offset = 0; offset < bytes.size(); offset += length) {
        const RecordKeys of = keys_of(bytes.constData() + offset);
        if (!databases.contains(of.glid))
            return not_made;
        any_kept = any_kept || kept.contains(of.bytes);
    }
    return any_kept ? std::nullopt : std::optional(not_made);
}

std::optional<NotMade> not_made_by_collector(const CollectorWrites& writes,
                                             const std::function<bool(const QByteArray& bytes)>& reads_whole,
                                             const GivenVersion& given, const QByteArray& bytes,
                                             const QSet<std::uint64_t>& databases)
{
    // At least 1, since a file of unknown kind has length 0 and the counts divide by it; they are
    // then counts of bytes.
    const qsizetype length = std::max<qsizetype>(writes.record_length, 1);
    const auto not_made = [&](NotMade::Why why) {
        return NotMade{why, bytes.size() / length, qsizetype(given.size / length)};
    };
    const auto prefix_is_given = [&] {
        return bytes.size() >= given.size &&
               QCryptographicHash::hash(QByteArrayView(bytes).first(given.size), QCryptographicHash::Sha256).toHex() ==
                   given.sum;
    };
    // Unchanged bytes pass before any rule is asked, even of a file the collector never writes.
    if (bytes.size() == given.size && prefix_is_given())
        return std::nullopt;
    if (writes.how == How::NONE)
        return not_made(NotMade::Why::NEVER);
    if (is_zeros(bytes))
        return not_made(NotMade::Why::ZEROS);
    if (!reads_whole || !reads_whole(bytes))
        return not_made(NotMade::Why::NOT_WHOLE);
    // A file cut short is reported as PREFIX here, since the FEWER test below is reached by FIELDS
    // alone.
    if (writes.how == How::APPENDS)
        return prefix_is_given() ? std::nullopt : std::optional(not_made(NotMade::Why::PREFIX));
    if (bytes.size() < given.size)
        return not_made(NotMade::Why::FEWER);
    if (!given.held)
        return not_made(NotMade::Why::UNTOLD);
    // Appended records are left out, so that the checksums cover the same length as the stored
    // ones. Keys are compared first because the fixed checksum covers them too: a moved record is
    // thus reported as KEYS and not as FIXED.
    const std::optional<HeldByCollector> held = held_by_collector(writes, bytes.first(given.size));
    if (!held || held->keys != given.held->keys)
        return not_made(NotMade::Why::KEYS);
    if (held->fixed != given.held->fixed)
        return not_made(NotMade::Why::FIXED);
    if (bytes.size() == given.size)
        return std::nullopt;
    // What it appends is its own, each in a place no record holds: records of the databases made
    // on it that it holds or makes, and holders of free measurements where a database it holds has
    // none.
    QSet<QByteArray> keys;
    QSet<std::uint64_t> holding;
    QSet<std::uint64_t> given_databases;
    // Walks from the start, so that the keys, databases and holders of the given records are all
    // collected before the first appended one is judged.
    for (qsizetype offset = 0; offset + length <= bytes.size(); offset += length) {
        const char* record = bytes.constData() + offset;
        const RecordKeys of = keys_of(record);
        const bool holder = writes.holders && of.id == holder_id;
        if (offset < given.size) {
            given_databases.insert(of.glid);
        } else {
            const bool held = databases.contains(of.glid) || (holder && given_databases.contains(of.glid));
            // A holder needs a known database that has none: if the given version has a unit of
            // glid 5 and no holder, the first holder for 5 passes and a second is refused. Any
            // other appended record with glid 5 is refused, as 5 is below own_glids.
            const bool own = holder ? held && !holding.contains(of.glid)
                                    : of.glid >= own_glids && (held || writes.makes_databases);
            if (keys.contains(of.bytes) || !own)
                return not_made(NotMade::Why::ADDED);
        }
        keys.insert(of.bytes);
        // Noted for given and appended records alike, so that neither can be followed by a second
        // holder of the same database.
        if (holder)
            holding.insert(of.glid);
    }
    return std::nullopt;
}

}  // namespace tervalis::pellix
