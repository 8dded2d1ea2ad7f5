/*
 * Describes four fixed-length records so that one engine can treat them all alike. Each struct
 * holds plain members with default values, plus a static layout tuple that pairs a field name and
 * a member pointer with the codec for its bytes. The tuple, not the order of the members, sets the
 * order of the fields in the record, and pad entries hold the gaps between them. Nested records
 * such as the header come in through their own layouts. The assertions at the end add up the
 * tuples at compile time and hold them to the record lengths.
 */
#pragma once

// Device settings, user settings, capture specification templates and sensors.

#include "api/files/pellix/structs/common.h"

namespace tervalis::pellix {

// "GLOBALS.DAT": the collector's model, software level and memory.
struct global_settings_struct {
    // The header takes 52 bytes of the record, so the fields that follow start at byte 52 in this
    // struct.
    header_struct header;
    std::uint16_t version = 0;
    std::uint16_t subversion = 0;
    std::uint16_t no_tr = 0;
    std::uint16_t no_tl = 0;
    std::uint32_t sdram = 0;
    std::uint32_t free = 0;
    // A real number here, while user_settings_struct has a one-byte integer under the same name.
    // Code that looks fields up by name gets a different kind of value from the two records.
    float trlevel = 0.0f;
    // Takes 8 bytes in the record whether or not it is set. Seen as a Value, an unset date-time is
    // the empty alternative, not a zero date.
    std::optional<DateTime> vdate;
    std::uint8_t setupno = 0;
    std::uint8_t device = 0;

    using self = global_settings_struct;
    // The members must be declared above the tuple, because the initializer of a static member
    // sees only the names declared before it. The tuple may share its name with the layout
    // namespace, since lookup of a name before :: ignores variables. The closing pad counts too:
    // 52 + 8 + 12 + 8 + 2 gives 82 bytes, and the pad makes it 84.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("version", &self::version, layout::u16),
        layout::field("subversion", &self::subversion, layout::u16),
        layout::field("no_tr", &self::no_tr, layout::u16),
        layout::field("no_tl", &self::no_tl, layout::u16),
        layout::field("sdram", &self::sdram, layout::u32),
        layout::field("free", &self::free, layout::u32),
        layout::field("trlevel", &self::trlevel, layout::f32),
        layout::field("vdate", &self::vdate, layout::datetime),
        layout::field("setupno", &self::setupno, layout::u8),
        layout::field("device", &self::device, layout::u8),
        layout::pad(2),
    };
};

// "USER.DAT": one set of the collector user's settings.
struct user_settings_struct {
    // The numbers are what the record stores, in one byte. Renumbering an enumerator would change
    // the meaning of existing records.
    enum class Lang : std::uint8_t { rus = 0, eng = 1 };
    enum class System : std::uint8_t { metric = 0, imperial = 1 };

    header_struct header;
    std::optional<QString> ident;
    std::optional<QString> description;
    Lang lang = Lang::rus;
    System system = System::metric;
    std::uint8_t rotunits = 0;
    std::uint8_t frequnits = 0;
    std::uint16_t instroff = 0;
    std::uint16_t dispoff = 0;
    std::uint16_t histtime = 0;
    // Stored as one truth byte per entry. capture_spec_template_struct keeps its channels as
    // integers, and a Value holding true does not compare equal to one holding 1, so the two need
    // converting before they are compared.
    std::array<bool, 2> channels{};
    std::array<std::uint8_t, 2> pickups{};
    std::array<float, 2> pksens{};
    std::uint16_t trhistory = 0;
    std::uint16_t trexpect = 0;
    std::uint16_t trsamp = 0;
    bool autorange = false;
    bool autostore = false;
    bool autoadvance = false;
    bool dual = false;
    std::uint8_t accuracy = 0;
    std::uint8_t bright = 0;
    bool synchronize = false;
    std::uint8_t bno = 0;
    bool savemeasures = false;
    std::uint8_t surface = 0;
    std::uint8_t trlevel = 0;
    bool tsync = false;
    bool val = false;
    std::array<float, 2> inrange{};
    float emcoeff = 0.0f;
    std::uint8_t trmode = 0;
    std::uint8_t trslope = 0;
    std::uint32_t trdelay = 0;
    // Seven single bytes end at offset 211, so a one-byte pad follows to put the floats of
    // units0db at 212. The field name here has a double l, while unit_struct calls its own array
    // unitscal.
    std::array<std::uint8_t, 7> unitscall{};
    std::array<float, 7> units0db{};
    // As a Value this stays an unsigned 64-bit integer, while the narrower integers become signed
    // 64-bit ones. Ask for std::uint64_t when reading it by name, as get_if<std::int64_t> gives
    // nullptr.
    std::uint64_t dbid = 0;
    std::uint16_t currtrain = 0;
    std::uint16_t currroute = 0;
    std::uint16_t currpoint = 0;
    std::uint32_t currframe = 0;
    // The two ends of the range are stored apart from the flags timeoriginon and timeendon.
    // Setting or clearing a date does not touch its flag, so code that changes one has to decide
    // about the other.
    std::optional<DateTime> timerangeorig;
    std::optional<DateTime> timerangeend;
    // Twenty one-byte flags run from here to gridy, at bytes 276 to 295. Swapping two of them in
    // the layout keeps the record length, so the size assertion would not notice it.
    bool datafilteron = false;
    bool mdata = false;
    bool oldata = false;
    bool pfdata = false;
    bool exdata = false;
    bool apdata = false;
    bool sdata = false;
    bool tdata = false;
    bool wdata = false;
    bool chdata = false;
    bool ssdata = false;
    bool btdata = false;
    bool ccdata = false;
    bool micdata = false;
    bool temdata = false;
    bool timeoriginon = false;
    bool timeendon = false;
    bool plot = false;
    bool gridx = false;
    bool gridy = false;
    // The text fills bytes 296 to 336 and the two counters after it end at 339, hence the single
    // pad byte that puts bangle at 340.
    std::optional<QString> bident;
    std::uint8_t bplanes = 0;
    std::uint8_t bpoints = 0;
    float bangle = 0.0f;
    bool bcorr = false;
    std::uint8_t bunits = 0;
    std::uint8_t munits = 0;
    std::uint8_t bavtype = 0;
    std::uint16_t bavno = 0;
    std::uint8_t binput = 0;
    std::uint8_t alevel = 0;

    using self = user_settings_struct;
    // Ties the stored number to a label and to the enumerator. The labels repeat the enumerators'
    // numbers by hand, so a new language has to be added in both places. It must stand above the
    // tuple that uses it.
    static constexpr auto lang_type = layout::enumeration<Lang>(layout::Label{"rus", 0}, layout::Label{"eng", 1});
    static constexpr auto system_type =
        layout::enumeration<System>(layout::Label{"metric", 0}, layout::Label{"imperial", 1});
    // Seven pads, 15 bytes in all, keep the later fields in place. For example, the header ends at
    // 52 and ident starts at 54, and pickups ends at 150 and pksens starts at 152. The five bytes
    // after val are more than a float needs for alignment: they move inrange from 179 to 184, so
    // they cannot be cut down to one.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::pad(2),
        layout::field("ident", &self::ident, layout::text<41>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("lang", &self::lang, lang_type),
        layout::field("system", &self::system, system_type),
        layout::field("rotunits", &self::rotunits, layout::u8),
        layout::field("frequnits", &self::frequnits, layout::u8),
        layout::field("instroff", &self::instroff, layout::u16),
        layout::field("dispoff", &self::dispoff, layout::u16),
        layout::field("histtime", &self::histtime, layout::u16),
        layout::field("channels", &self::channels, layout::array<2>(layout::boolean)),
        layout::field("pickups", &self::pickups, layout::array<2>(layout::u8)),
        layout::pad(2),
        layout::field("pksens", &self::pksens, layout::array<2>(layout::f32)),
        layout::field("trhistory", &self::trhistory, layout::u16),
        layout::field("trexpect", &self::trexpect, layout::u16),
        layout::field("trsamp", &self::trsamp, layout::u16),
        layout::field("autorange", &self::autorange, layout::boolean),
        layout::field("autostore", &self::autostore, layout::boolean),
        layout::field("autoadvance", &self::autoadvance, layout::boolean),
        layout::field("dual", &self::dual, layout::boolean),
        layout::field("accuracy", &self::accuracy, layout::u8),
        layout::field("bright", &self::bright, layout::u8),
        layout::field("synchronize", &self::synchronize, layout::boolean),
        layout::field("bno", &self::bno, layout::u8),
        layout::field("savemeasures", &self::savemeasures, layout::boolean),
        layout::field("surface", &self::surface, layout::u8),
        layout::field("trlevel", &self::trlevel, layout::u8),
        layout::field("tsync", &self::tsync, layout::boolean),
        layout::field("val", &self::val, layout::boolean),
        layout::pad(5),
        layout::field("inrange", &self::inrange, layout::array<2>(layout::f32)),
        layout::field("emcoeff", &self::emcoeff, layout::f32),
        layout::field("trmode", &self::trmode, layout::u8),
        layout::field("trslope", &self::trslope, layout::u8),
        layout::pad(2),
        layout::field("trdelay", &self::trdelay, layout::u32),
        layout::field("unitscall", &self::unitscall, layout::array<7>(layout::u8)),
        layout::pad(1),
        layout::field("units0db", &self::units0db, layout::array<7>(layout::f32)),
        layout::field("dbid", &self::dbid, layout::u64),
        layout::field("currtrain", &self::currtrain, layout::u16),
        layout::field("currroute", &self::currroute, layout::u16),
        layout::field("currpoint", &self::currpoint, layout::u16),
        layout::pad(2),
        layout::field("currframe", &self::currframe, layout::u32),
        layout::field("timerangeorig", &self::timerangeorig, layout::datetime),
        layout::field("timerangeend", &self::timerangeend, layout::datetime),
        layout::field("datafilteron", &self::datafilteron, layout::boolean),
        layout::field("mdata", &self::mdata, layout::boolean),
        layout::field("oldata", &self::oldata, layout::boolean),
        layout::field("pfdata", &self::pfdata, layout::boolean),
        layout::field("exdata", &self::exdata, layout::boolean),
        layout::field("apdata", &self::apdata, layout::boolean),
        layout::field("sdata", &self::sdata, layout::boolean),
        layout::field("tdata", &self::tdata, layout::boolean),
        layout::field("wdata", &self::wdata, layout::boolean),
        layout::field("chdata", &self::chdata, layout::boolean),
        layout::field("ssdata", &self::ssdata, layout::boolean),
        layout::field("btdata", &self::btdata, layout::boolean),
        layout::field("ccdata", &self::ccdata, layout::boolean),
        layout::field("micdata", &self::micdata, layout::boolean),
        layout::field("temdata", &self::temdata, layout::boolean),
        layout::field("timeoriginon", &self::timeoriginon, layout::boolean),
        layout::field("timeendon", &self::timeendon, layout::boolean),
        layout::field("plot", &self::plot, layout::boolean),
        layout::field("gridx", &self::gridx, layout::boolean),
        layout::field("gridy", &self::gridy, layout::boolean),
        layout::field("bident", &self::bident, layout::text<41>),
        layout::field("bplanes", &self::bplanes, layout::u8),
        layout::field("bpoints", &self::bpoints, layout::u8),
        layout::pad(1),
        layout::field("bangle", &self::bangle, layout::f32),
        layout::field("bcorr", &self::bcorr, layout::boolean),
        layout::field("bunits", &self::bunits, layout::u8),
        layout::field("munits", &self::munits, layout::u8),
        layout::field("bavtype", &self::bavtype, layout::u8),
        layout::field("bavno", &self::bavno, layout::u16),
        layout::field("binput", &self::binput, layout::u8),
        layout::field("alevel", &self::alevel, layout::u8),
    };
};

// "TMEASUR.DAT": a stored set of capture settings under one set of user settings.
struct capture_spec_template_struct {
    header_struct header;
    std::uint16_t nodth = 0;
    std::optional<QString> ident;
    std::optional<QString> description;
    // Integers here, but truth values in capture_spec_struct, though both take the same two bytes
    // at offset 104.
    std::array<std::uint8_t, 2> channels{};
    std::optional<QString> units;
    // Sits at byte 113, which is a pad byte in capture_spec_struct. Copying a template to a
    // specification field by field therefore has no target for it.
    std::uint8_t no = 0;
    std::array<std::uint16_t, 2> smeasureid{};
    // A nested record of 40 bytes with a layout of its own, at bytes 120 to 159. Any change to its
    // length shifts the trigger fields below and breaks the size assertions of both structs that
    // embed it.
    data_capture_parameters_struct capt;
    std::uint8_t avtype = 0;
    std::uint16_t avno = 0;
    std::uint8_t trtype = 0;
    std::uint8_t trlevel = 0;
    std::uint8_t trmode = 0;
    std::uint8_t trslope = 0;
    std::array<float, 2> inrange{};
    std::uint32_t trdelay = 0;

    using self = capture_spec_template_struct;
    // These 180 bytes follow the same plan as the first 180 of capture_spec_struct: the shared
    // fields start at the same offsets. A change to one layout should be checked against the
    // other.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("nodth", &self::nodth, layout::u16),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("channels", &self::channels, layout::array<2>(layout::u8)),
        layout::field("units", &self::units, layout::text<7>),
        layout::field("no", &self::no, layout::u8),
        layout::field("smeasureid", &self::smeasureid, layout::array<2>(layout::u16)),
        layout::pad(2),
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
    };
};

// "PICKUPS.DAT": one sensor of the collector.
struct sensor_struct {
    header_struct header;
    std::uint8_t type = 0;
    bool avail = false;
    std::optional<QString> ident;
    std::optional<QString> description;
    // The spelling is part of the field name in the layout, so lookups by name have to use it as
    // it stands.
    float sensetivity = 0.0f;
    // A date without a time, which takes 4 bytes where a date-time takes 8.
    std::optional<QDate> checked;

    using self = sensor_struct;
    // No pads are needed: 52 + 1 + 1 + 9 + 41 puts the float at byte 104, and the date follows at
    // 108.
    static constexpr auto layout = std::tuple{
        layout::field("header", &self::header, layout::sub<header_struct>),
        layout::field("type", &self::type, layout::u8),
        layout::field("avail", &self::avail, layout::boolean),
        layout::field("ident", &self::ident, layout::text<9>),
        layout::field("description", &self::description, layout::text<41>),
        layout::field("sensetivity", &self::sensetivity, layout::f32),
        layout::field("checked", &self::checked, layout::date),
    };
};

// The lengths are checked while compiling, so a wrong text width, array count or pad stops the
// build. The sum cannot catch two fields of equal width in the wrong order, nor a member that was
// never listed in its layout.
static_assert(record_size<global_settings_struct>() == 84);
static_assert(record_size<user_settings_struct>() == 352);
static_assert(record_size<capture_spec_template_struct>() == 180);
static_assert(record_size<sensor_struct>() == 112);

}  // namespace tervalis::pellix
