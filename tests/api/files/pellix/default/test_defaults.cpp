/*
 * Checks the bytes that build makes of the default records and what parse reads back from them.
 * The expected bytes are spelled out through hex and nans, so a changed field order, width or
 * unset marker shows up as a mismatch at a fixed offset. The tests go from the header to record
 * sizes, then to single stored fields and their reading back. The last one changes records made
 * from the defaults and then asks for fresh ones.
 */
#include "api/files/pellix/default/defaults.h"

#include <gtest/gtest.h>

#include "support/testing.h"

namespace tervalis::pellix {
namespace {

// QByteArray::fromHex skips characters that are not hex digits, so expected strings can be spaced
// at field borders.
QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

// One repeat is a 32-bit quiet NaN in little-endian order, so nans(6) covers 24 bytes.
QByteArray nans(int count)
{
    return hex("0000c07f").repeated(count);
}

TEST(DefaultRecords, HeaderOfANewRecord)
{
    const QByteArray bytes = build(default_header());
    EXPECT_EQ(bytes, hex("0100ff00 ffff ffff 0000000000000000 0000000000000000 ffffffffffffffffffff ffff 00000000"
                         "010100ff000000ff 0000 0000"));
    EXPECT_EQ(parse<header_struct>(bytes).timestamp, DateTime::time_of_day(QTime(0, 0, 0)));
}

TEST(DefaultRecords, EveryDefaultButTheDiagramBuilds)
{
    const struct {
        const char* name;
        QByteArray bytes;
        std::size_t size;
    } cases[] = {
        {"unit", build(default_unit()), 4868},
        {"point", build(default_point()), 116},
        {"capture spec", build(default_capture_spec()), 236},
        {"field", build(default_field()), 60},
        {"route", build(default_route()), 116},
        {"route link", build(default_route_link()), 68},
        {"balancing", build(default_balancing()), 1884},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::size_t(c.bytes.size()), c.size) << c.name;
        // The header fills the first 52 bytes of these records, so the offsets tested below start
        // after it.
        EXPECT_EQ(c.bytes.left(52), build(default_header())) << c.name;
    }
    try {
        build(default_diagram());
        // A build that throws nothing would skip the catch block and its check, and the test would
        // pass unnoticed.
        ADD_FAILURE() << "a diagram without a picture was built";
    } catch (const EncodeError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("array"));
    }
    diagram_struct diagram = default_diagram();
    diagram.array.assign(picture_values, 0);
    // mid(104) runs to the end of the record, so this also fixes its length: 104 + 373984 = 374088
    // bytes.
    EXPECT_EQ(build(diagram).mid(104), QByteArray(373984, '\0'));
}

TEST(DefaultRecords, StoredBytes)
{
    const QByteArray unit = build(default_unit());
    const QByteArray spec = build(default_capture_spec());
    const QByteArray point = build(default_point());
    const QByteArray route = build(default_route());
    // Offsets count from the start of the record. The unit ident takes eight one-byte characters
    // and a zero, 9 bytes from 64, which is why the description is looked for at 73.
    const struct {
        const char* what;
        const QByteArray& record;
        qsizetype offset;
        QByteArray bytes;
    } cases[] = {
        {"unit ident", unit, 64, hex("cdc5cecfd0c5c42e00")},
        {"unit description", unit, 73, QByteArray(41, '\0')},
        {"unit station, model, maker", unit, 58, QByteArray(6, '\xff')},
        {"unit stationary time", unit, 114, hex("0300")},
        {"unit references and grades", unit, 160, QByteArray(302 - 160, '\xff')},
        {"unit deleted records", unit, 302, hex("0000")},
        {"unit ratios", unit, 304, nans(3)},
        {"unit reference times", unit, 316, QByteArray(24, '\xff')},
        {"unit speeds", unit, 340, nans(6)},
        {"unit notes and parameters", unit, 364, QByteArray(1880 - 364, '\xff')},
        {"unit parameter values", unit, 1880, nans(24)},
        {"unit parameter notes", unit, 1976, QByteArray(4868 - 1976, '\xff')},
        {"spec units", spec, 106, QByteArray(7, '\xff')},
        {"spec synchronous ids", spec, 114, QByteArray(6, '\xff')},
        {"spec surface", spec, 122, hex("ff")},
        {"spec trigger", spec, 164, hex("00ffffff") + nans(2) + hex("ffffffff") + nans(2) + hex("ffffffff")},
        {"spec levels", spec, 192, nans(6)},
        {"spec previous data", spec, 216, QByteArray(8, '\xff') + nans(2) + hex("ffff0000")},
        {"point units", point, 106, QByteArray(7, '\0')},
        {"point type and direction", point, 104, hex("0100")},
        {"point synchronous point", point, 114, hex("ffff")},
        {"route date", route, 104, QByteArray(12, '\xff')},
    };
    // Past the end of a record mid returns fewer bytes, so a record that is too short fails the
    // comparison.
    for (const auto& c : cases)
        EXPECT_EQ(c.record.mid(c.offset, c.bytes.size()), c.bytes) << c.what;
}

TEST(DefaultRecords, UnsetUnitFieldsReadBackUnset)
{
    const unit_struct unit = parse<unit_struct>(build(default_unit()));
    EXPECT_EQ(unit.ident, QStringLiteral("НЕОПРЕД."));
    for (const auto& text : unit.prnotes)
        EXPECT_EQ(text, std::nullopt);
    for (const auto& time : unit.keytstamp)
        EXPECT_EQ(time, std::nullopt);
    // A NaN compares unequal even to itself, so an unset float needs isnan where the other fields
    // use EXPECT_EQ.
    EXPECT_TRUE(std::isnan(unit.factor[2]));
    EXPECT_EQ(unit.header.timestamp, DateTime::time_of_day(QTime(0, 0, 0)));
}

TEST(DefaultRecords, RecordsMadeFromADefaultShareNothing)
{
    unit_struct first = default_unit();
    const unit_struct second = default_unit();
    first.header.parentid[0] = 7;
    first.keyid[1] = QStringLiteral("K1");
    capture_spec_struct spec = default_capture_spec();
    spec.capt.mode = 4;
    // Asks for a new default after the changes: if first shared its header with the default, 7
    // would appear here instead of 65535.
    EXPECT_EQ(default_unit().header.parentid[0], 65535);
    EXPECT_EQ(default_unit().keyid[1], std::nullopt);
    EXPECT_TRUE(same_record(second, default_unit()));
    EXPECT_EQ(default_capture_spec().capt.mode, 0);
}

}  // namespace
}  // namespace tervalis::pellix
