/*
 * Builds one filled-in template per record kind and hands it out by const reference. Each make_
 * function fills a local struct, and the matching default_ function keeps the result in a
 * function-local static, so the work is done on the first call and runs once even if several
 * threads arrive together. The other templates copy default_header(), so a change in make_header
 * reaches them all. Enumerated fields take their codes from the description enumerations.
 */
#include "api/files/pellix/default/defaults.h"

#include "api/files/pellix/description/description.h"

#include <limits>

namespace tervalis::pellix {
namespace {

namespace d = description;

// NaN compares unequal to everything, itself included, so a field left at it must be tested with
// std::isnan and not with ==.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint16_t no_id = 65535;
// The launch mode and launch front tables have no entry for 255: find gives nullptr for it and at
// throws.
constexpr std::uint8_t unset_u8 = 255;

// N cannot be deduced from the argument, so callers spell out both the element type and the
// length.
template <class T, std::size_t N>
std::array<T, N> filled(T value)
{
    std::array<T, N> a;
    a.fill(value);
    return a;
}

// The description enumerations are based on std::uint8_t, so the cast loses nothing:
// SignalizationType::UNKNOWN gives 255.
template <class E>
constexpr std::uint8_t code(E member)
{
    return static_cast<std::uint8_t>(member);
}

header_struct make_header()
{
    header_struct h;
    h.recorded = true;
    h.status = code(d::StatusesEnum::NO);
    h.channel = code(d::ChannelsEnum::NONE);
    h.aux = 0;
    h.id = no_id;
    h.glid = 0;
    h.auxid = 0;
    h.parentid = filled<std::uint16_t, 5>(no_id);
    h.number = 0;
    h.timestamp = DateTime{QDate(2000, 1, 1), QTime(0, 0, 0)};
    h.nont = 0;
    h.nocm = 0;
    return h;
}

unit_struct make_unit()
{
    unit_struct u;
    u.header = default_header();
    u.stationid = no_id;
    u.modelid = no_id;
    u.manufacturerid = no_id;
    // A visible text, unlike the other templates that set ident, which start with a null QString.
    u.ident = QStringLiteral("НЕОПРЕД.");
    u.description = QString();
    u.stattime = 3;
    u.keygrade = filled<std::uint8_t, 3>(unset_u8);
    u.factor = filled<float, 3>(nan);
    u.keynom = filled<float, 3>(nan);
    u.rpm = filled<float, 3>(nan);
    u.prgrade = filled<std::uint8_t, 12>(unset_u8);
    u.prnom = filled<float, 12>(nan);
    u.prvalue = filled<float, 12>(nan);
    // The speed reference and parameter texts and times stay unset.
    return u;
}

point_struct make_point()
{
    point_struct p;
    p.header = default_header();
    p.ident = QString();
    p.description = QString();
    p.mtype = code(d::PointTypes::VIBRATION);
    p.direction = code(d::MeasureDirections::RANDOM);
    p.units = QString();
    p.syncpointid = no_id;
    return p;
}

capture_spec_struct make_capture_spec()
{
    capture_spec_struct c;
    c.header = default_header();
    c.ident = QString();
    c.descript = QString();
    c.units = std::nullopt;
    c.smeasureid = filled<std::uint16_t, 2>(no_id);
    c.noddth = no_id;
    c.capt.mode = code(d::MeasureMods::GENERAL);
    c.capt.surface = unset_u8;
    // The description in range_types() ties the STANDARD range to manual input, so this type and
    // the range below belong together.
    c.capt.type = code(d::MeasureTypes::MANUAL_INPUT);
    c.capt.range = code(d::RangeTypes::STANDARD);
    c.capt.wind = code(d::WindowTypes::RECTANGULAR);
    c.trtype = code(d::LaunchType::FREE);
    c.trlevel = unset_u8;
    c.trmode = unset_u8;
    c.trslope = unset_u8;
    c.inrange = filled<float, 2>(nan);
    c.trdelay = std::numeric_limits<std::uint32_t>::max();
    c.minvalid = nan;
    c.maxvalid = nan;
    // UNKNOWN is 255, not 0. A zeroed field would read as HIGH, the alarm for exceeding the
    // levels.
    c.altype = code(d::SignalizationType::UNKNOWN);
    // With NaN in a level, every <, > and == comparison against it is false.
    c.level1 = nan;
    c.level2 = nan;
    c.level3 = nan;
    c.level4 = nan;
    c.rellevel1 = nan;
    c.rellevel2 = nan;
    c.prevts = std::nullopt;
    c.prevval = filled<float, 2>(nan);
    c.masktype = unset_u8;
    c.nomb = 0;
    return c;
}

diagram_struct make_diagram()
{
    diagram_struct g;
    g.header = default_header();
    g.ident = QString();
    g.description = QString();
    return g;
}

field_struct make_field()
{
    field_struct f;
    f.header = default_header();
    return f;
}

route_struct make_route()
{
    route_struct r;
    r.header = default_header();
    r.ident = QString();
    r.description = QString();
    r.date = std::nullopt;
    return r;
}

spec_route_link_struct make_route_link()
{
    spec_route_link_struct l;
    l.header = default_header();
    return l;
}

balancing_struct make_balancing()
{
    balancing_struct b;
    b.header = default_header();
    b.ident = QString();
    // The element type is given as std::optional<QString>, so each slot holds a null string and
    // has_value() is true; std::nullopt would mean an absent text instead.
    b.ptdescript = filled<std::optional<QString>, 4>(QString());
    b.pldescript = filled<std::optional<QString>, 4>(QString());
    return b;
}

}  // namespace

// A static inside the function exists by the time any caller gets the reference, even when the
// caller is itself a static initialiser in another source file.
const header_struct& default_header()
{
    static const header_struct header = make_header();
    return header;
}

const unit_struct& default_unit()
{
    static const unit_struct record = make_unit();
    return record;
}

const point_struct& default_point()
{
    static const point_struct record = make_point();
    return record;
}

const capture_spec_struct& default_capture_spec()
{
    static const capture_spec_struct record = make_capture_spec();
    return record;
}

const diagram_struct& default_diagram()
{
    static const diagram_struct record = make_diagram();
    return record;
}

const field_struct& default_field()
{
    static const field_struct record = make_field();
    return record;
}

const route_struct& default_route()
{
    static const route_struct record = make_route();
    return record;
}

const spec_route_link_struct& default_route_link()
{
    static const spec_route_link_struct record = make_route_link();
    return record;
}

const balancing_struct& default_balancing()
{
    static const balancing_struct record = make_balancing();
    return record;
}

}  // namespace tervalis::pellix
