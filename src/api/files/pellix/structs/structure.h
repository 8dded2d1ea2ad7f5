/*
 * Describes eight fixed-length records, from the unit down to the measurements asked for at its
 * points. As in the settings records, each struct pairs default-valued members with a static
 * layout tuple, and that tuple alone fixes the byte order, the widths and the gaps. The records
 * refer to one another by numeric ids held in the header or in id fields. Nothing in these types
 * follows or checks such a reference, so keeping them consistent is up to the code that uses them.
 * Compile-time assertions at the end tie every layout to its record length.
 */
#pragma once

// Units, balancings, diagrams, routes, points, diagram fields, route links and capture
// specifications.

#include "api/files/pellix/structs/common.h"

namespace tervalis::pellix {

// "TRAINS.DAT": a unit (machine) with its speed references and operating parameters; the
// unit with id 65534 holds a database's free measurements.
struct unit_struct {
    header_struct header;
    std::uint16_t nopt = 0;
    std::uint16_t nopl = 0;
    std::uint16_t noad = 0;
    std::uint16_t stationid = 0;
    std::uint16_t modelid = 0;
    std::uint16_t manufacturerid = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    std::uint16_t stattime = 0;
    std::uint16_t nofr = 0;
    std::uint16_t nort = 0;
    std::uint16_t nobl = 0;
    std::uint8_t noky = 0;
    std::uint8_t nopr = 0;
    // The seven bytes end at offset 131, and a pad byte brings units0db to 132. Both arrays have
    // the same widths as unitscall and units0db in user_settings_struct, but this field name has a
    // single l.
    std::array<std::uint8_t, 7> unitscal{};
    std::array<float, 7> units0db{};
    // The three slots are stored column by column: all the keyid texts, then all the keydescr
    // texts, and so on. One slot's data is therefore spread over the record, and a slot is read by
    // using the same index in each array. Empty slots still take up their full width.
    std::array<std::optional<QString>, 3> keyid;
    std::array<std::optional<QString>, 3> keydescr;
    std::array<std::uint8_t, 3> keygrade{};
    // A single number in the middle of the per-slot arrays. It starts at byte 302, after three
    // keygrade bytes and one pad byte.
    std::uint16_t nodad = 0;
    std::array<float, 3> factor{};
    std::array<std::optional<DateTime>, 3> keytstamp;
    std::array<float, 3> keynom{};
    std::array<float, 3> rpm{};
    // Three texts of 241 bytes take 723 bytes and move the offset from 364 to 1087. The text
    // fields after it start wherever the previous one ends, without alignment.
    std::array<std::optional<QString>, 3> keynotes;
    // From here on there are twelve slots, again stored column by column. These texts have 9 bytes
    // each, while the keyid texts have only 5, so a name that fits here may not fit there.
    std::array<std::optional<QString>, 12> prid;
    std::array<std::optional<QString>, 12> prdescr;
    std::array<std::optional<QString>, 12> units;
    std::array<std::uint8_t, 12> prgrade{};
    // Starts at the odd offset 1783, as date-times are not aligned in this record. The twelve of
    // them end at 1879, and the pad byte comes after them, to put prnom at 1880.
    std::array<std::optional<DateTime>, 12> prtstamp;
    std::array<float, 12> prnom{};
    std::array<float, 12> prvalue{};
    // Twelve texts of 241 bytes make 2892 bytes, more than half of the record's 4868.
    std::array<std::optional<QString>, 12> prnotes;

    using self = unit_struct;
    // Only three pad bytes are used, each just before a field that would otherwise start at an odd
    // offset. Since other fields do start at odd offsets, the record cannot be read by laying a
    // naturally aligned C++ struct over its bytes; it has to go through the codecs field by field.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("nopt", &self::nopt, layout::u16),
        layout::field("nopl", &self::nopl, layout::u16),
        layout::field("noad", &self::noad, layout::u16),
        layout::field("stationid", &self::stationid, layout::u16),
        layout::field("modelid", &self::modelid, layout::u16),
        layout::field("manufacturerid", &self::manufacturerid, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("stattime", &self::stattime, layout::u16),
        layout::field("nofr", &self::nofr, layout::u16),
        layout::field("nort", &self::nort, layout::u16),
        layout::field("nobl", &self::nobl, layout::u16),
        layout::field("noky", &self::noky, layout::u8),
        layout::field("nopr", &self::nopr, layout::u8),
        layout::field("unitscal", &self::unitscal, layout::array<7>(layout::u8)),
        layout::pad(1),
        layout::field("units0db", &self::units0db, layout::array<7>(layout::f32)),
        layout::field("keyid", &self::keyid, layout::array<3>(layout::text<5>)),
        layout::field("keydescr", &self::keydescr, layout::array<3>(layout::text<41>)),
        layout::field("keygrade", &self::keygrade, layout::array<3>(layout::u8)),
        layout::pad(1),
        layout::field("nodad", &self::nodad, layout::u16),
        layout::field("factor", &self::factor, layout::array<3>(layout::f32)),
        layout::field("keytstamp", &self::keytstamp, layout::array<3>(layout::datetime)),
        layout::field("keynom", &self::keynom, layout::array<3>(layout::f32)),
        layout::field("rpm", &self::rpm, layout::array<3>(layout::f32)),
        layout::field("keynotes", &self::keynotes, layout::array<3>(layout::text<241>)),
        layout::field("prid", &self::prid, layout::array<12>(layout::text<9>)),
        layout::field("prdescr", &self::prdescr, layout::array<12>(layout::text<41>)),
        layout::field("units", &self::units, layout::array<12>(layout::text<7>)),
        layout::field("prgrade", &self::prgrade, layout::array<12>(layout::u8)),
        layout::field("prtstamp", &self::prtstamp, layout::array<12>(layout::datetime)),
        layout::pad(1),
        layout::field("prnom", &self::prnom, layout::array<12>(layout::f32)),
        layout::field("prvalue", &self::prvalue, layout::array<12>(layout::f32)),
        layout::field("prnotes", &self::prnotes, layout::array<12>(layout::text<241>)),
    };
};

// "BALANCE.DAT": a rotor-balancing job with four point slots and four plane slots. The field
// "new" is the member new_.
struct balancing_struct {
    header_struct header;
    std::optional<QString> ident;
    // Plain stored numbers, separate from planesno and pointsno further down. The slot arrays have
    // four entries whatever these say, so a loop that takes its bound from them has to stay within
    // four.
    std::uint8_t planes = 0;
    std::uint8_t points = 0;
    std::uint8_t bstep = 0;
    // Needs no pad before it: the header, a 41-byte text and three single bytes end exactly at 96.
    float angle = 0.0f;
    std::uint8_t corr = 0;
    std::uint8_t units = 0;
    std::uint8_t calibr = 0;
    std::uint8_t munits = 0;
    std::uint8_t avtype = 0;
    std::uint16_t avno = 0;
    std::uint8_t input = 0;
    std::uint8_t cpointno = 0;
    std::uint8_t cplaneno = 0;
    std::uint8_t crunno = 0;
    // The underscore is needed because new is a C++ keyword. Only the member has it, so a lookup
    // by name uses the plain word.
    std::uint8_t new_ = 0;
    std::uint8_t pointsno = 0;
    std::uint8_t planesno = 0;
    float nomrpm = 0.0f;
    float range = 0.0f;
    // The point slots are spread over parallel arrays from here to syncpoint, and the plane slots
    // over those from planeid to offset. Reordering a slot means moving its entry in each array of
    // its group.
    std::array<std::uint16_t, 4> pointid{};
    std::array<std::uint8_t, 4> ptlident{};
    std::array<std::optional<QString>, 4> ptdescript;
    std::array<std::uint8_t, 4> dir{};
    // One byte per flag, four in a row, not bits packed into one byte.
    std::array<bool, 4> ptused{};
    std::array<bool, 4> ptmeasured{};
    std::array<std::uint8_t, 4> channel{};
    std::array<std::uint8_t, 4> syncpoint{};
    std::array<std::uint16_t, 4> planeid{};
    std::array<std::uint8_t, 4> plident{};
    std::array<std::optional<QString>, 4> pldescript;
    std::array<bool, 4> plused{};
    std::array<std::uint16_t, 4> sectors{};
    std::array<float, 4> offset{};
    // The eight float arrays from here to inst hold 340 numbers, 1360 bytes, and fill the record
    // from byte 524 to its end. They are declared flat, so the layout says nothing of how an index
    // splits into run, point or plane. Code that reads or writes them must agree on that itself,
    // and no check here would show a wrong index order.
    std::array<float, 72> runs{};
    std::array<float, 72> runs2{};
    std::array<float, 36> rpm{};
    std::array<float, 32> twght{};
    std::array<float, 32> ic{};
    std::array<float, 48> corrm{};
    std::array<float, 40> est{};
    std::array<float, 8> inst{};

    using self = balancing_struct;
    // The two pads matter for what follows: avtype ends at 105, so avno starts at 106, and
    // planesno ends at 115, so nomrpm starts at 116. From there on the widths add up to aligned
    // offsets without further gaps.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("ident", &self::ident, layout::text<41>),
        layout::field("planes", &self::planes, layout::u8),
        layout::field("points", &self::points, layout::u8),
        layout::field("bstep", &self::bstep, layout::u8),
        layout::field("angle", &self::angle, layout::f32),
        layout::field("corr", &self::corr, layout::u8),
        layout::field("units", &self::units, layout::u8),
        layout::field("calibr", &self::calibr, layout::u8),
        layout::field("munits", &self::munits, layout::u8),
        layout::field("avtype", &self::avtype, layout::u8),
        layout::pad(1),
        layout::field("avno", &self::avno, layout::u16),
        layout::field("input", &self::input, layout::u8),
        layout::field("cpointno", &self::cpointno, layout::u8),
        layout::field("cplaneno", &self::cplaneno, layout::u8),
        layout::field("crunno", &self::crunno, layout::u8),
        layout::field("new", &self::new_, layout::u8),
        layout::field("pointsno", &self::pointsno, layout::u8),
        layout::field("planesno", &self::planesno, layout::u8),
        layout::pad(1),
        layout::field("nomrpm", &self::nomrpm, layout::f32),
        layout::field("range", &self::range, layout::f32),
        layout::field("pointid", &self::pointid, layout::array<4>(layout::u16)),
        layout::field("ptlident", &self::ptlident, layout::array<4>(layout::u8)),
        layout::field("ptdescript", &self::ptdescript, layout::array<4>(layout::text<41>)),
        layout::field("dir", &self::dir, layout::array<4>(layout::u8)),
        layout::field("ptused", &self::ptused, layout::array<4>(layout::boolean)),
        layout::field("ptmeasured", &self::ptmeasured, layout::array<4>(layout::boolean)),
        layout::field("channel", &self::channel, layout::array<4>(layout::u8)),
        layout::field("syncpoint", &self::syncpoint, layout::array<4>(layout::u8)),
        layout::field("planeid", &self::planeid, layout::array<4>(layout::u16)),
        layout::field("plident", &self::plident, layout::array<4>(layout::u8)),
        layout::field("pldescript", &self::pldescript, layout::array<4>(layout::text<41>)),
        layout::field("plused", &self::plused, layout::array<4>(layout::boolean)),
        layout::field("sectors", &self::sectors, layout::array<4>(layout::u16)),
        layout::field("offset", &self::offset, layout::array<4>(layout::f32)),
        layout::field("runs", &self::runs, layout::array<72>(layout::f32)),
        layout::field("runs2", &self::runs2, layout::array<72>(layout::f32)),
        layout::field("rpm", &self::rpm, layout::array<36>(layout::f32)),
        layout::field("twght", &self::twght, layout::array<32>(layout::f32)),
        layout::field("ic", &self::ic, layout::array<32>(layout::f32)),
        layout::field("corrm", &self::corrm, layout::array<48>(layout::f32)),
        layout::field("est", &self::est, layout::array<40>(layout::f32)),
        layout::field("inst", &self::inst, layout::array<8>(layout::f32)),
    };
};

// "DIAGRAMM.DAT": a diagram with its machine picture.
struct diagram_struct {
    header_struct header;
    std::uint16_t norfl = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    // In memory a picture has three bytes per pixel, 496 x 377 x 3 = 560976. The record has room
    // for two bytes per pixel, 373984, so not every colour can survive being written and read
    // back. A default-made diagram has an empty vector here, not a full-sized blank picture.
    Picture array;

    using self = diagram_struct;
    // The picture starts at byte 104, after 52 + 2 + 9 + 41, and makes up nearly all of the 374088
    // bytes. Copying this struct copies the whole picture, so pass it by reference where you can.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("norfl", &self::norfl, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("array", &self::array, layout::picture),
    };
};

// "ROUTES.DAT": a route of a unit.
struct route_struct {
    header_struct header;
    std::uint16_t noms = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    // Stays empty when the route has no date. A set value may also be a time of day alone, so
    // check has_date before using the date part.
    std::optional<DateTime> date;

    using self = route_struct;
    // The two pads stand on either side of the date, which takes bytes 106 to 113. Merging them
    // into one would keep the length at 116 and pass the assertion, yet move the date by two
    // bytes.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("noms", &self::noms, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::pad(2),
        layout::field("date", &self::date, layout::datetime),
        layout::pad(2),
    };
};

// "POINTS.DAT": a measuring point of a unit.
struct point_struct {
    header_struct header;
    std::uint16_t noms = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    std::uint8_t mtype = 0;
    std::uint8_t direction = 0;
    // Seven bytes from offset 106 end at 113, and the pad byte after them puts syncpointid at 114.
    std::optional<QString> units;
    std::uint16_t syncpointid = 0;

    using self = point_struct;
    // The record comes to 116 bytes, the same as a route's, so the length alone cannot tell the
    // two kinds apart.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("noms", &self::noms, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("mtype", &self::mtype, layout::u8),
        layout::field("direction", &self::direction, layout::u8),
        layout::field("units", &self::units, layout::text<7>),
        layout::pad(1),
        layout::field("syncpointid", &self::syncpointid, layout::u16),
    };
};

// "FIELDS.DAT": one point placed on one diagram; the header's id is the point's id.
struct field_struct {
    header_struct header;
    // The position is a nested record of 8 bytes. Seen by name it is a list of name and value
    // pairs under "field", not a set of fields beside the header.
    point_position_struct field;

    using self = field_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("field", &self::field, layout::sub<point_position_struct>),
    };
};

// "ROUTEMES.DAT": one capture specification placed in a route, named by its id path.
struct spec_route_link_struct {
    header_struct header;
    // Starts at byte 52, which is not a multiple of 8, so a C++ struct with 8-byte alignment for
    // this type would place it elsewhere. As a Value it stays unsigned 64-bit.
    std::uint64_t glid = 0;
    // The order of the three ids matters, because together they form one path. They end at byte
    // 66, and the closing pad brings the record to 68.
    std::array<std::uint16_t, 3> measureid{};

    using self = spec_route_link_struct;
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("glid", &self::glid, layout::u64),
        layout::field("measureid", &self::measureid, layout::array<3>(layout::u16)),
        layout::pad(2),
    };
};

// "MEASURES.DAT": what to measure at a point and how, with validity limits and alarm levels.
struct capture_spec_struct {
    header_struct header;
    std::uint16_t nodth = 0;
    std::optional<QString> ident;
    // Named descript here but description in capture_spec_template_struct. Code that copies
    // between the two by name has to map this one by hand.
    std::optional<QString> descript;
    std::array<bool, 2> channels{};
    std::optional<QString> units;
    std::array<std::uint16_t, 2> smeasureid{};
    // Takes bytes 118 and 119, which are padding in the template record. It therefore has no
    // counterpart there, and capt still starts at 120 in both.
    std::uint16_t noddth = 0;
    data_capture_parameters_struct capt;
    std::uint8_t avtype = 0;
    std::uint16_t avno = 0;
    std::uint8_t trtype = 0;
    std::uint8_t trlevel = 0;
    std::uint8_t trmode = 0;
    std::uint8_t trslope = 0;
    std::array<float, 2> inrange{};
    std::uint32_t trdelay = 0;
    // The template's plan ends at byte 180 and the fields from here on belong to the specification
    // alone. They keep their defaults when one is filled from a template: the limits and levels
    // are then zero, and prevts is unset.
    float minvalid = 0.0f;
    float maxvalid = 0.0f;
    std::uint8_t altype = 0;
    // Four separate fields, not an array, so each is reached under its own name and there is no
    // list value to loop over.
    float level1 = 0.0f;
    float level2 = 0.0f;
    float level3 = 0.0f;
    float level4 = 0.0f;
    float rellevel1 = 0.0f;
    float rellevel2 = 0.0f;
    // Unset when no date-time is stored, while the numbers in prevval have no such state and are
    // zero by default. A zero there does not by itself say that a value was recorded.
    std::optional<DateTime> prevts;
    std::array<float, 2> prevval{};
    std::uint8_t masktype = 0;
    std::uint16_t nomb = 0;

    using self = capture_spec_struct;
    // altype ends at byte 189, and three pad bytes bring level1 to 192. Near the end masktype
    // takes byte 232, and one pad byte puts nomb at 234, which closes the record at 236.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("nodth", &self::nodth, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("descript", &self::descript, layout::text<41>),
        layout::field("channels", &self::channels, layout::array<2>(layout::boolean)),
        layout::field("units", &self::units, layout::text<7>),
        layout::pad(1),
        layout::field("smeasureid", &self::smeasureid, layout::array<2>(layout::u16)),
        layout::field("noddth", &self::noddth, layout::u16),
        layout::field("capt", &self::capt, layout::sub<data_capture_parameters_struct>),
        layout::field("avtype", &self::avtype, layout::u8),
        layout::pad(1),
        layout::field("avno", &self::avno, layout::u16),
        layout::field("trtype", &self::trtype, layout::u8),
        layout::field("trlevel", &self::trlevel, layout::u8),
        layout::field("trmode", &self::trmode, layout::u8),
        layout::field("trslope", &self::trslope, layout::u8),
        layout::field("inrange", &self::inrange, layout::array<2>(layout::f32)),
        layout::field("trdelay", &self::trdelay, layout::u32),
        layout::field("minvalid", &self::minvalid, layout::f32),
        layout::field("maxvalid", &self::maxvalid, layout::f32),
        layout::field("altype", &self::altype, layout::u8),
        layout::pad(3),
        layout::field("level1", &self::level1, layout::f32),
        layout::field("level2", &self::level2, layout::f32),
        layout::field("level3", &self::level3, layout::f32),
        layout::field("level4", &self::level4, layout::f32),
        layout::field("rellevel1", &self::rellevel1, layout::f32),
        layout::field("rellevel2", &self::rellevel2, layout::f32),
        layout::field("prevts", &self::prevts, layout::datetime),
        layout::field("prevval", &self::prevval, layout::array<2>(layout::f32)),
        layout::field("masktype", &self::masktype, layout::u8),
        layout::pad(1),
        layout::field("nomb", &self::nomb, layout::u16),
    };
};

// A failed assertion here means that a width, a count or a pad no longer adds up to the record
// length, possibly in a nested record: a change to the header breaks all eight at once. Work out
// the new offsets before touching the number, since existing records keep the old length.
static_assert(record_size<unit_struct>() == 4868);
static_assert(record_size<balancing_struct>() == 1884);
static_assert(record_size<diagram_struct>() == 374088);
static_assert(record_size<route_struct>() == 116);
static_assert(record_size<point_struct>() == 116);
static_assert(record_size<field_struct>() == 60);
static_assert(record_size<spec_route_link_struct>() == 68);
static_assert(record_size<capture_spec_struct>() == 236);

}  // namespace tervalis::pellix
