#pragma once

// Record entries: each wraps one record of a collector record file, with the entry above it
// in its database tree and the lists of the entries below it.

#include "api/files/pellix/description/description.h"
#include "api/files/pellix/structs/structs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tervalis::pellix {

// The ids that place a record: its database, its own id and the ids of its parents.
struct RecordIds {
    std::uint64_t glid = 0;
    std::uint16_t id = 0;
    std::array<std::uint16_t, 5> parentid{};
};

namespace detail {
// Where the header's ids lie in every record.
inline constexpr qsizetype id_offset = 4;
inline constexpr qsizetype glid_offset = 8;
inline constexpr qsizetype first_parent_offset = 24;
}  // namespace detail

// The ids of the record at the start of bytes, read as the plain numbers they are, as its header
// decodes them, into ids. bytes hold at least the ids.
inline void read_ids(QByteArrayView bytes, RecordIds& ids)
{
    Q_ASSERT(bytes.size() >= detail::first_parent_offset + 10);
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    ids.id = qFromLittleEndian<std::uint16_t>(at + detail::id_offset);
    ids.glid = qFromLittleEndian<std::uint64_t>(at + detail::glid_offset);
    qFromLittleEndian<std::uint16_t>(at + detail::first_parent_offset, qsizetype(ids.parentid.size()),
                                     ids.parentid.data());
}
inline RecordIds ids_in(QByteArrayView bytes)
{
    RecordIds ids;
    read_ids(bytes, ids);
    return ids;
}

// Made, the class of the entries the file itself makes, is E unless given.
template <class E, class Made = E>
class File;

// Anything an entry hangs below: another entry, or the Database of its glid (global settings
// and units).
class Node {
public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;
};

// Makes an entry that its record file decodes at once.
struct ToBeRead {};
inline constexpr ToBeRead to_be_read{};

class Entry : public Node {
public:
    // The record by field path ("ident", "header.id", "capt.mode"); see get_field and
    // set_field. Throws UnknownFieldError for a name the layout lacks, EncodeError for a value
    // that does not fit.
    virtual Value value(std::string_view path) const = 0;
    virtual void set_value(std::string_view path, const Value& value) = 0;
    virtual std::vector<std::string_view> keys() const = 0;
    virtual Value::Map items() const = 0;

    virtual header_struct& header() = 0;
    virtual const header_struct& header() const = 0;

    // Header fields, read afresh on every call.
    bool recorded() const { return header().recorded; }
    int status_number() const { return header().status; }
    // The status of status_number, or none for a code the status table lacks.
    std::optional<description::StatusInfo> status_info() const;
    std::uint16_t id() const { return header().id; }
    std::uint64_t glid() const { return header().glid; }
    const std::array<std::uint16_t, 5>& parent_ids() const { return header().parentid; }
    const std::optional<DateTime>& datetime() const { return header().timestamp; }

    // The entries directly below this one, as a new list.
    virtual QList<std::shared_ptr<Entry>> children() const { return {}; }

    // The entry or Database above this one; none until something links it. Held weakly.
    std::shared_ptr<Node> parent() const { return m_parent.lock(); }
    template <class T>
    std::shared_ptr<T> parent_as() const
    {
        return std::dynamic_pointer_cast<T>(parent());
    }
    template <class P>
    void set_parent(const std::shared_ptr<P>& parent)
    {
        m_parent = parent;
    }

    // The record's size in bytes.
    virtual std::size_t size() const = 0;
    // The bytes the record was read from; empty for a record made in the program.
    QByteArrayView original() const
    {
        return m_offset < 0 ? QByteArrayView() : QByteArrayView(m_bytes, qsizetype(size()));
    }
    // Where the record was read from in its file; -1 for a record made in the program.
    qsizetype source_offset() const { return m_offset; }
    // Whether the record was read from a file and still holds what it was read from.
    virtual bool unchanged() const = 0;
    // Writes the record's size() bytes: the original bytes while unchanged, else the record
    // built afresh. Throws EncodeError for a value that does not fit.
    virtual void encode_into(std::span<std::uint8_t> out) const = 0;
    // Parses the record from source at offset, keeping source for the original bytes. Throws
    // DecodeError; the record is then part written.
    void decode(const QByteArray& source, qsizetype offset)
    {
        decode_held(source, offset);
        m_source = source;
    }

protected:
    // Parses the record from the start of bytes. Throws DecodeError.
    virtual void parse_record(QByteArrayView bytes) = 0;

private:
    template <class E, class Made>
    friend class File;

    // decode, with source kept alive by whoever holds the entry: the entries of a file made in
    // one allocation share the file's bytes through it.
    void decode_held(const QByteArray& source, qsizetype offset)
    {
        parse_record(QByteArrayView(source).sliced(offset));
        m_bytes = source.constData() + offset;
        m_offset = offset;
    }

    std::weak_ptr<Node> m_parent;
    QByteArray m_source;  // the whole file, unless the entry's allocation holds it
    const char* m_bytes = nullptr;
    qsizetype m_offset = -1;
};

// An entry that holds a record of layout R, its container.
template <Record R, class Base = Entry>
class RecordEntry : public Base {
public:
    using record_type = R;

    RecordEntry() = default;
    explicit RecordEntry(R record) : m_record(std::move(record)) {}
    explicit RecordEntry(ToBeRead) {}

    R& container() { return m_record; }
    const R& container() const { return m_record; }

    Value value(std::string_view path) const override { return get_field(m_record, path); }
    void set_value(std::string_view path, const Value& value) override { set_field(m_record, path, value); }
    std::vector<std::string_view> keys() const override { return field_names<R>(); }
    Value::Map items() const override { return to_map(m_record); }

    header_struct& header() override { return m_record.header; }
    const header_struct& header() const override { return m_record.header; }

    std::size_t size() const override { return record_size<R>(); }
    bool unchanged() const override
    {
        const QByteArrayView original = this->original();
        return !original.isNull() && same_record(m_record, parse<R>(original));
    }
    void encode_into(std::span<std::uint8_t> out) const override
    {
        if (unchanged())
            std::memcpy(out.data(), this->original().data(), record_size<R>());
        else
            build_into(m_record, out);
    }

protected:
    void parse_record(QByteArrayView bytes) override { parse_into(bytes, m_record); }

    R m_record;
};

// An entry that decodes only the head of its record, Head (the record's leading fields, among
// them every field that can fail to decode), and that only when it is asked for: reading its file
// checks that the head decodes and keeps nothing of it. The bulk after it (array samples, a diagram
// picture) stays in the file's bytes until the whole record is asked for: through container(), the
// non-const header(), or a field beyond the head by name.
template <Record R, Record Head>
class PartlyReadEntry : public Entry {
public:
    using record_type = R;

    PartlyReadEntry() : m_record(std::make_unique<R>()) {}
    explicit PartlyReadEntry(R record) : m_record(std::make_unique<R>(std::move(record))) {}
    explicit PartlyReadEntry(ToBeRead) {}

    R& container() { return whole(); }
    const R& container() const { return whole(); }
    // Whether the whole record is decoded, or was made in the program.
    bool is_whole() const { return m_record != nullptr; }
    // Whether the head or the whole record is decoded, or the record was made in the program.
    bool is_decoded() const { return m_record || m_head; }

    Value value(std::string_view path) const override
    {
        return !m_record && in_head(path) ? get_field(head(), path) : get_field(whole(), path);
    }
    void set_value(std::string_view path, const Value& value) override
    {
        if (!m_record && in_head(path))
            set_field(head(), path, value);
        else
            set_field(whole(), path, value);
    }
    std::vector<std::string_view> keys() const override { return field_names<R>(); }
    Value::Map items() const override { return to_map(whole()); }

    header_struct& header() override { return whole().header; }
    const header_struct& header() const override { return m_record ? m_record->header : head().header; }
    // The ids header() gives, as the record's bytes hold them while nothing of it is decoded.
    RecordIds record_ids() const
    {
        if (!is_decoded())
            return m_ids;
        const header_struct& h = header();
        return {h.glid, h.id, h.parentid};
    }

    std::size_t size() const override { return record_size<R>(); }
    bool unchanged() const override
    {
        const QByteArrayView original = this->original();
        if (original.isNull())
            return false;
        if (m_record)
            return same_record(*m_record, parse<R>(original));
        // Nothing decoded, nothing changed.
        return !m_head || same_record(*m_head, parse<Head>(original));
    }
    void encode_into(std::span<std::uint8_t> out) const override
    {
        if (unchanged()) {
            std::memcpy(out.data(), original().data(), record_size<R>());
        } else if (m_record) {
            build_into(*m_record, out);
        } else {
            std::memcpy(out.data(), original().data(), record_size<R>());
            build_into(*m_head, out);
        }
    }

protected:
    void parse_record(QByteArrayView bytes) override
    {
        check_record<Head>(bytes);
        // Taken while the bytes are at hand: linking the entries reads them again.
        read_ids(bytes, m_ids);
        m_head.reset();
        m_record.reset();
    }

private:
    static_assert(record_size<Head>() < record_size<R>());

    static bool in_head(std::string_view path)
    {
        const std::string_view name = path.substr(0, path.find('.'));
        const std::vector<std::string_view> head = field_names<Head>();
        return std::find(head.begin(), head.end(), name) != head.end();
    }
    // The head, decoded from the record's bytes when first asked for; it decodes, as reading the
    // file checked.
    Head& head() const
    {
        if (!m_head)
            m_head = std::make_unique<Head>(parse<Head>(original()));
        return *m_head;
    }
    // The head as it stands, followed by the rest as it was read.
    R& whole() const
    {
        if (!m_record) {
            QByteArray bytes = original().toByteArray();
            if (m_head)
                build_into(*m_head, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(bytes.size())));
            m_record = std::make_unique<R>(parse<R>(bytes));
        }
        return *m_record;
    }

    mutable std::unique_ptr<Head> m_head;
    mutable std::unique_ptr<R> m_record;
    RecordIds m_ids;  // of the bytes read
};

// The heads of the records read in part: each layout's leading fields.
struct diagram_head_struct {
    header_struct header;
    std::uint16_t norfl = 0;
    std::optional<QString> ident;
    std::optional<QString> description;

    using self = diagram_head_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("norfl", &self::norfl, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
    };
};
static_assert(record_size<diagram_struct>() == record_size<diagram_head_struct>() + PellixImage::size);

struct array_data_head_struct {
    header_struct header;

    using self = array_data_head_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
    };
};
static_assert(record_size<array_data_struct>() == record_size<array_data_head_struct>() + 256 * 2);

// An entry whose record has a capture parameters block, capt.
class CaptureParametersEntry : public Entry {
public:
    virtual data_capture_parameters_struct& capt() = 0;
    virtual const data_capture_parameters_struct& capt() const = 0;

    int mode_number() const { return capt().mode; }
    // The name of the capture mode, or none for a code the mode table lacks.
    std::optional<QString> mode_name() const;
};

template <Record R>
class CaptureRecordEntry : public RecordEntry<R, CaptureParametersEntry> {
public:
    using RecordEntry<R, CaptureParametersEntry>::RecordEntry;
    data_capture_parameters_struct& capt() override { return this->m_record.capt; }
    const data_capture_parameters_struct& capt() const override { return this->m_record.capt; }
};

class UserSettingsEntry;
class SensorEntry;
class SpecTemplateEntry;
class BalancingEntry;
class PointEntry;
class FieldEntry;
class DiagramEntry;
class RouteEntry;
class SpecRouteLinkEntry;
class CaptureSpecEntry;
class DataInfoEntry;
class ScalarDataEntry;
class ArrayDataEntry;

// Child lists hold their entries in file order, then in the order callers added them. Links
// across the tree (a field's point, a route link's capture specification) are held weakly.

class GlobalSettingsEntry : public RecordEntry<global_settings_struct> {
public:
    using RecordEntry::RecordEntry;
    QList<std::shared_ptr<UserSettingsEntry>> user_settings;
    QList<std::shared_ptr<SensorEntry>> sensors;  // stays empty: the sensor file is not read
    // user_settings, then sensors.
    QList<std::shared_ptr<Entry>> children() const override;
};

class UserSettingsEntry : public RecordEntry<user_settings_struct> {
public:
    using RecordEntry::RecordEntry;
    QList<std::shared_ptr<SpecTemplateEntry>> spec_templates;
    QList<std::shared_ptr<Entry>> children() const override;
};

class SpecTemplateEntry : public CaptureRecordEntry<capture_spec_template_struct> {
public:
    using CaptureRecordEntry::CaptureRecordEntry;
};

class SensorEntry : public RecordEntry<sensor_struct> {
public:
    using RecordEntry::RecordEntry;
};

class UnitEntry : public RecordEntry<unit_struct> {
public:
    using RecordEntry::RecordEntry;
};

// The unit with id dummy_unit_id, holder of a database's free measurements.
class DummyUnitEntry : public UnitEntry {
public:
    using UnitEntry::UnitEntry;
    QList<std::shared_ptr<DataInfoEntry>> detached_data_info;
    QList<std::shared_ptr<BalancingEntry>> balancing_list;
    // detached_data_info only.
    QList<std::shared_ptr<Entry>> children() const override;
};

class NormalUnitEntry : public UnitEntry {
public:
    using UnitEntry::UnitEntry;
    QList<std::shared_ptr<BalancingEntry>> balancing_list;
    QList<std::shared_ptr<PointEntry>> points;
    QList<std::shared_ptr<DiagramEntry>> diagrams;
    QList<std::shared_ptr<RouteEntry>> routes;
    // balancing_list, then points, diagrams and routes.
    QList<std::shared_ptr<Entry>> children() const override;
};

class BalancingEntry : public RecordEntry<balancing_struct> {
public:
    using RecordEntry::RecordEntry;
    // Four slots for the points of the record's pointid; nothing fills them yet.
    std::array<std::weak_ptr<PointEntry>, 4> points;
};

class PointEntry : public RecordEntry<point_struct> {
public:
    using RecordEntry::RecordEntry;
    QList<std::shared_ptr<CaptureSpecEntry>> capture_specs;
    QList<std::shared_ptr<BalancingEntry>> balancing_list;  // nothing fills it yet
    // The fields that place this point on a diagram; their parent is the diagram.
    QList<std::shared_ptr<FieldEntry>> fields;
    // capture_specs only.
    QList<std::shared_ptr<Entry>> children() const override;
};

class FieldEntry : public RecordEntry<field_struct> {
public:
    using RecordEntry::RecordEntry;
    // The point the field places: the one of its unit whose id is the field's id.
    std::shared_ptr<PointEntry> point_link() const { return m_point_link.lock(); }
    void set_point_link(const std::shared_ptr<PointEntry>& point) { m_point_link = point; }

private:
    std::weak_ptr<PointEntry> m_point_link;
};

// Its picture is decoded only when the whole record is asked for.
class DiagramEntry : public PartlyReadEntry<diagram_struct, diagram_head_struct> {
public:
    using PartlyReadEntry::PartlyReadEntry;
    QList<std::shared_ptr<FieldEntry>> fields;
    QList<std::shared_ptr<Entry>> children() const override;
};

class RouteEntry : public RecordEntry<route_struct> {
public:
    using RecordEntry::RecordEntry;
    // In file order; a link's place in the route is its header's number.
    QList<std::shared_ptr<SpecRouteLinkEntry>> links;
    QList<std::shared_ptr<Entry>> children() const override;
};

class SpecRouteLinkEntry : public RecordEntry<spec_route_link_struct> {
public:
    using RecordEntry::RecordEntry;
    // The capture specification that the record's measureid names.
    std::shared_ptr<CaptureSpecEntry> spec_link() const { return m_spec_link.lock(); }
    void set_spec_link(const std::shared_ptr<CaptureSpecEntry>& spec) { m_spec_link = spec; }

private:
    std::weak_ptr<CaptureSpecEntry> m_spec_link;
};

class CaptureSpecEntry : public CaptureRecordEntry<capture_spec_struct> {
public:
    using CaptureRecordEntry::CaptureRecordEntry;
    QList<std::shared_ptr<DataInfoEntry>> data_info;
    // The route links that name this capture specification; their parent is the route.
    QList<std::shared_ptr<SpecRouteLinkEntry>> route_links;
    // data_info only.
    QList<std::shared_ptr<Entry>> children() const override;
};

// A measurement. Read from a file it is a DetachedInfoEntry (first parent id dummy_unit_id,
// below the dummy unit) or a NormalInfoEntry (below its capture specification).
class DataInfoEntry : public CaptureRecordEntry<data_info_struct> {
public:
    using CaptureRecordEntry::CaptureRecordEntry;
    QList<std::shared_ptr<ScalarDataEntry>> scalar_data;
    QList<std::shared_ptr<Entry>> children() const override;
};

class DetachedInfoEntry : public DataInfoEntry {
public:
    using DataInfoEntry::DataInfoEntry;
};

class NormalInfoEntry : public DataInfoEntry {
public:
    using DataInfoEntry::DataInfoEntry;
};

class ScalarDataEntry : public RecordEntry<scalar_data_struct> {
public:
    using RecordEntry::RecordEntry;
    QList<std::shared_ptr<ArrayDataEntry>> array_data;
    QList<std::shared_ptr<Entry>> children() const override;
};

// Its samples are decoded only when the whole record is asked for.
class ArrayDataEntry : public PartlyReadEntry<array_data_struct, array_data_head_struct> {
public:
    using PartlyReadEntry::PartlyReadEntry;
};

}  // namespace tervalis::pellix
