#include "api/files/pellix/loader/entries.h"

namespace tervalis::pellix {
namespace {

template <class... Lists>
QList<std::shared_ptr<Entry>> joined(const Lists&... lists)
{
    QList<std::shared_ptr<Entry>> all;
    all.reserve((lists.size() + ... + 0));
    (all.append(QList<std::shared_ptr<Entry>>(lists.begin(), lists.end())), ...);
    return all;
}

// The fields of a diagram record before its picture.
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

constexpr std::size_t picture_offset = record_size<diagram_head_struct>();
static_assert(record_size<diagram_struct>() == picture_offset + PellixImage::size);

diagram_head_struct head_of(const diagram_struct& d)
{
    return {d.header, d.norfl, d.ident, d.description};
}

const std::uint8_t* bytes_of(QByteArrayView view)
{
    return reinterpret_cast<const std::uint8_t*>(view.data());
}

}  // namespace

std::optional<description::StatusInfo> Entry::status_info() const
{
    if (const description::StatusInfo* info = description::statuses_info().find(status_number()))
        return *info;
    return std::nullopt;
}

std::optional<QString> CaptureParametersEntry::mode_name() const
{
    if (const QString* name = description::measure_mods_names().find(mode_number()))
        return *name;
    return std::nullopt;
}

QList<std::shared_ptr<Entry>> GlobalSettingsEntry::children() const
{
    return joined(user_settings, sensors);
}

QList<std::shared_ptr<Entry>> UserSettingsEntry::children() const
{
    return joined(spec_templates);
}

QList<std::shared_ptr<Entry>> DummyUnitEntry::children() const
{
    return joined(detached_data_info);
}

QList<std::shared_ptr<Entry>> NormalUnitEntry::children() const
{
    return joined(balancing_list, points, diagrams, routes);
}

QList<std::shared_ptr<Entry>> PointEntry::children() const
{
    return joined(capture_specs);
}

QList<std::shared_ptr<Entry>> DiagramEntry::children() const
{
    return joined(fields);
}

QList<std::shared_ptr<Entry>> RouteEntry::children() const
{
    return joined(links);
}

QList<std::shared_ptr<Entry>> CaptureSpecEntry::children() const
{
    return joined(data_info);
}

QList<std::shared_ptr<Entry>> DataInfoEntry::children() const
{
    return joined(scalar_data);
}

QList<std::shared_ptr<Entry>> ScalarDataEntry::children() const
{
    return joined(array_data);
}

const Picture& DiagramEntry::picture()
{
    if (picture_pending())
        m_record.array = original_picture();
    return m_record.array;
}

Picture DiagramEntry::original_picture() const
{
    return PellixImage::decode(bytes_of(original()) + picture_offset);
}

Value DiagramEntry::value(std::string_view path) const
{
    if (path == "array" && picture_pending())
        return Value(original_picture());
    return RecordEntry::value(path);
}

Value::Map DiagramEntry::items() const
{
    Value::Map map = RecordEntry::items();
    if (picture_pending()) {
        for (auto& [name, value] : map) {
            if (name == "array")
                value = Value(original_picture());
        }
    }
    return map;
}

bool DiagramEntry::unchanged() const
{
    const QByteArrayView original = this->original();
    if (original.isNull() || !same_record(head_of(m_record), parse<diagram_head_struct>(original)))
        return false;
    return m_record.array.empty() || m_record.array == original_picture();
}

void DiagramEntry::encode_into(std::span<std::uint8_t> out) const
{
    if (unchanged()) {
        std::memcpy(out.data(), original().data(), size());
    } else if (picture_pending()) {
        build_into(head_of(m_record), out);
        std::memcpy(out.data() + picture_offset, bytes_of(original()) + picture_offset, PellixImage::size);
    } else {
        build_into(m_record, out);
    }
}

void DiagramEntry::decode(const QByteArray& source, qsizetype offset)
{
    diagram_head_struct head;
    parse_into(QByteArrayView(source).sliced(offset), head);
    m_record.header = head.header;
    m_record.norfl = head.norfl;
    m_record.ident = std::move(head.ident);
    m_record.description = std::move(head.description);
    m_record.array.clear();
    keep_source(source, offset);
}

}  // namespace tervalis::pellix
