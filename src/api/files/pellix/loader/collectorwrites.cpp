#include "api/files/pellix/loader/collectorwrites.h"

#include "api/files/pellix/loader/files.h"

#include <QCryptographicHash>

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

template <class File>
bool is(const QString& name)
{
    return name.compare(QLatin1String(File::default_name), Qt::CaseInsensitive) == 0;
}

}  // namespace

CollectorWrites collector_writes(const QString& name)
{
    if (is<GlobalSettings>(name)) {
        CollectorWrites writes = all_but_keys<global_settings_struct>();
        // Its software, model and the count of units loaded from projects are not its use's.
        for (const std::string_view fixed : {"version", "subversion", "no_tl", "sdram", "vdate", "device"})
            mark<global_settings_struct>(writes.fields, fixed, 0);
        return writes;
    }
    if (is<UserSettings>(name))
        return all_but_keys<user_settings_struct>();
    if (is<SpecTemplates>(name))
        return all_but_keys<capture_spec_template_struct>();
    if (is<Balancing>(name))
        return all_but_keys<balancing_struct>();
    if (is<Units>(name))
        return fields<unit_struct>({"nopl",     "noad",     "stationid", "modelid",   "manufacturerid", "nobl",
                                    "noky",     "nopr",     "keyid",     "keydescr",  "keygrade",       "nodad",
                                    "factor",   "keytstamp", "keynom",   "rpm",       "keynotes",       "prid",
                                    "prdescr",  "units",    "prgrade",   "prtstamp",  "prnom",          "prvalue",
                                    "prnotes"});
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
    if (writes.how != How::FIELDS || length <= 0 || bytes.size() % length != 0)
        return std::nullopt;
    // Every record begins with its header.
    static const std::array<FieldPlace, 3> key_places = [] {
        std::array<FieldPlace, 3> places{};
        for (std::size_t i = 0; i < places.size(); ++i)
            places[i] = field_place<header_struct>(keys[i].substr(keys[i].find('.') + 1)).value();
        return places;
    }();
    QCryptographicHash keys_sum(QCryptographicHash::Sha256);
    QCryptographicHash fixed_sum(QCryptographicHash::Sha256);
    QByteArray fixed(length, Qt::Uninitialized);
    for (qsizetype offset = 0; offset < bytes.size(); offset += length) {
        const char* record = bytes.constData() + offset;
        for (const FieldPlace& place : key_places)
            keys_sum.addData(QByteArrayView(record + place.offset, qsizetype(place.size)));
        for (qsizetype i = 0; i < length; ++i)
            fixed[i] = char(record[i] & ~writes.fields[i]);
        fixed_sum.addData(fixed);
    }
    return HeldByCollector{keys_sum.result().toHex(), fixed_sum.result().toHex()};
}

}  // namespace tervalis::pellix
