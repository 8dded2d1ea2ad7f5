/*
 * Covers writing JSON values to text, reading text back whole or a step at a time, and the errors
 * both kinds of reading raise. One sample document and its exact text serve as the reference for
 * the writer, the appending writer and the parser. Broken inputs are compared by the position in
 * the error, not by its message. Further tests fix the nesting limit, the UTF-8 check in parts, a
 * large picture, and the rules of objects and typed access.
 */
#include <gtest/gtest.h>

#include "support/testing.h"
#include "utils/json.h"

#include <cmath>
#include <limits>

namespace json = tervalis::json;
using json::Array;
using json::Object;
using json::Type;
using json::Value;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Collects the values that are easy to get wrong: characters that need escapes, a pair of
// surrogates, a whole double next to integers, non-finite numbers, a widened float and a negative
// zero. "z" stands before "a" so that sorting the members would show.
Value sample_document()
{
    return Object{
        {"name", QString::fromUtf8("Насос")},
        {"description", QString::fromUtf8("💡 a\"b\\\n\t/\x01\x7f\b\f\r")},
        {"z", 30},
        {"a", Array{true, false, nullptr}},
        {"numbers", Array{100.0, 1e-05, 1e16, std::numeric_limits<double>::quiet_NaN(), inf, -inf, 0.1f, -0.0, -7}},
        {"empty", Array{}},
        {"nested", Object{}},
    };
}

const char sample_text[] =
    R"({"name": "\u041d\u0430\u0441\u043e\u0441", "description": "\ud83d\udca1 a\"b\\\n\t/\u0001\u007f\b\f\r", )"
    R"("z": 30, "a": [true, false, null], )"
    R"("numbers": [100.0, 1e-05, 1e+16, NaN, Infinity, -Infinity, 0.10000000149011612, -0.0, -7], )"
    R"("empty": [], "nested": {}})";

}  // namespace

TEST(JsonWriter, WritesCompactAsciiTextInMemberOrder)
{
    EXPECT_EQ(json::write(sample_document()), QByteArray(sample_text));
}

// The writer that appends as it goes gives the text of the whole value, separators included.
TEST(JsonWriter, WritesAMemberOrAnItemAtATimeWhatWriteWrites)
{
    const Value document = sample_document();
    QByteArray text;
    json::Writer writer(text);
    writer.begin_object();
    // Takes three routes to the same text: "a" item by item, "z" as a bare integer after its key,
    // and the rest as whole members. The test writes no comma or colon itself, so the writer must
    // know from its own state where they belong.
    for (const auto& [key, value] : document.to_object()) {
        if (key == u"a") {
            writer.key(key);
            writer.begin_array();
            for (const Value& item : value.to_array())
                writer.value(item);
            writer.end_array();
        } else if (key == u"z") {
            writer.key(key);
            writer.integer(value.to_integer());
        } else {
            writer.member(key, value);
        }
    }
    writer.end_object();
    EXPECT_EQ(text, QByteArray(sample_text));
}

TEST(JsonReader, WalksADocumentAValueAtATime)
{
    const QByteArray text = R"( {"list": [1, [2, {"x": "y"}], 3.5], "skipped": {"a": [true, null]}, "last": "Насос"} )";
    json::Reader reader(text);
    // peek() tells the type of the coming value without consuming it, and gets past the leading
    // blank.
    ASSERT_EQ(reader.peek(), Type::Object);
    reader.enter_object();
    QString name;
    ASSERT_TRUE(reader.next_member(name));
    EXPECT_EQ(name, "list");
    reader.enter_array();
    // next_item() steps to an item, which must then be read, entered or skipped before the next
    // call. It returns false at the closing bracket.
    ASSERT_TRUE(reader.next_item());
    EXPECT_EQ(reader.peek(), Type::Integer);
    EXPECT_EQ(reader.value().to_integer(), 1);
    ASSERT_TRUE(reader.next_item());
    // value() takes a whole nested value in one go, leaving the reader ready for the item after
    // it.
    EXPECT_EQ(json::write(reader.value()), R"([2, {"x": "y"}])");
    ASSERT_TRUE(reader.next_item());
    EXPECT_EQ(reader.peek(), Type::Double);
    reader.skip();
    EXPECT_FALSE(reader.next_item());
    // The false from next_item() has already closed the array, so the walk goes on with the
    // object's next member.
    ASSERT_TRUE(reader.next_member(name));
    EXPECT_EQ(name, "skipped");
    reader.skip();
    ASSERT_TRUE(reader.next_member(name));
    EXPECT_EQ(reader.value().to_string(), QString::fromUtf8("Насос"));
    EXPECT_FALSE(reader.next_member(name));
    // finish() accepts the blank left after the closing brace.
    reader.finish();
}

// An error's place is the character's, not the byte's, after text that is not ASCII; a value the
// reader passes over is checked as one it reads.
TEST(JsonReader, FaultsPassedOverAreFoundAtTheirCharacter)
{
    // In the first case x is character 10, counting each Cyrillic letter once, though it is byte
    // 15. In the last, the fault is the digit after the leading zero, inside an object that is
    // being skipped.
    const struct {
        QByteArray text;
        qsizetype position;
    } cases[] = {
        {"[\"Насос\", x]", 10},
        {"[\"\xF0\x9F\x92\xA1\", tru]", 7},  // a character beyond the BMP counts two
        {"[\"\xC3\xA9\", {\"a\": 01}]", 13},
    };
    for (const auto& c : cases) {
        json::Reader reader(c.text);
        reader.enter_array();
        try {
            while (reader.next_item())
                reader.skip();
            reader.finish();
            // Reached when nothing was thrown, so a fault that goes unnoticed fails the test
            // instead of passing quietly.
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const json::ParseError& e) {
            EXPECT_EQ(e.position(), c.position) << c.text.toStdString() << ": " << e.what();
        }
    }
}

// Passing over looks at brackets and quotes alone: what lies between them goes unchecked, an
// unclosed or crossed bracket does not.
TEST(JsonReader, PassesOverByTheOutline)
{
    const QByteArray text = R"({"a": [1x, {"b": tru}, "]"], "c": [[1, 2], 3]})";
    json::Reader reader(text, json::Reader::Utf8::ASSUME);
    reader.enter_object();
    QString name;
    ASSERT_TRUE(reader.next_member(name));
    // The value of "a" holds 1x and tru, which a real read would reject, and a bracket inside
    // quotes, which must not count as a closing one.
    reader.pass_over();
    ASSERT_TRUE(reader.next_member(name));
    EXPECT_EQ(name, "c");
    reader.enter_array();
    ASSERT_TRUE(reader.next_item());
    reader.enter_array();
    ASSERT_TRUE(reader.next_item());
    // Leaves the inner array with both of its items unread. The next step of the outer array then
    // lands on 3.
    reader.leave();
    ASSERT_TRUE(reader.next_item());
    EXPECT_EQ(reader.value().to_integer(), 3);
    EXPECT_FALSE(reader.next_item());
    EXPECT_FALSE(reader.next_member(name));
    reader.finish();

    // In turn: a brace closed by a square bracket, an outer array left open, an array whose one
    // closing bracket is inside a string, and a long run of openings with no end.
    for (const QByteArray& broken : {QByteArray(R"([1, {"a": 2])"), QByteArray("[1, [2]"), QByteArray(R"(["]")"),
                                    QByteArray(100000, '[')}) {
        json::Reader outline(broken, json::Reader::Utf8::ASSUME);
        EXPECT_THROW(outline.pass_over(), json::ParseError) << broken.left(20).toStdString();
    }
}

TEST(JsonReader, ReadsWhatTheWriterWrote)
{
    const Value read = json::parse_utf8(sample_text);
    // Writing what was read must give the same bytes, which covers the member order and the number
    // types together.
    EXPECT_EQ(json::write(read), QByteArray(sample_text));

    const Object& document = read.to_object();
    ASSERT_EQ(document.size(), 7u);
    EXPECT_EQ(document.begin()->first, "name");
    EXPECT_EQ(document.at(u"name").to_string(), QString::fromUtf8("Насос"));
    EXPECT_EQ(document.at(u"description").to_string(), QString::fromUtf8("💡 a\"b\\\n\t/\x01\x7f\b\f\r"));
    EXPECT_EQ(document.at(u"z").type(), Type::Integer);
    const Array& numbers = document.at(u"numbers").to_array();
    // 100.0 keeps its type because the writer leaves the ".0" in the text.
    EXPECT_EQ(numbers[0].type(), Type::Double);
    // NaN is unequal to itself, so it has to be asked for with isnan.
    EXPECT_TRUE(std::isnan(numbers[3].to_double()));
    EXPECT_EQ(numbers[5].to_double(), -inf);
    EXPECT_EQ(numbers[6].to_double(), double(0.1f));
    // -0.0 compares equal to 0.0, so only the sign bit can show that the minus survived.
    EXPECT_TRUE(std::signbit(numbers[7].to_double()));
    EXPECT_EQ(numbers[8].to_integer(), -7);
}

TEST(JsonReader, AcceptsOtherSpellingsOfTheSameDocument)
{
    struct Case {
        const char* text;  // UTF-8
        const char* written;
    };
    // Pairs an accepted spelling with the form the writer gives it. "-0" has no fraction or
    // exponent, so it is read as an integer and loses its sign, while -2e-324 is a double too
    // small to hold and becomes -0.0. Numbers too large for a double become infinite, whether they
    // are written with an exponent or with hundreds of digits.
    const Case cases[] = {
        {" \t\r\n[ 1 ,2 ]\n", "[1, 2]"},
        {R"({"k":{"a":[]} })", R"({"k": {"a": []}})"},
        {R"("\u041D\/")", R"("\u041d/")"},
        {"\"Насос 💡\"", R"("\u041d\u0430\u0441\u043e\u0441 \ud83d\udca1")"},
        {R"("\ud83d\udca1")", R"("\ud83d\udca1")"},
        // a lone surrogate is kept as it is
        {R"("\ud800x")", R"("\ud800x")"},
        {"-0", "0"},
        {"1E2", "100.0"},
        {"1e-7", "1e-07"},
        {"2.50", "2.5"},
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"1e400", "Infinity"},
        {"-1e400", "-Infinity"},
        {"1e-400", "0.0"},
        {"-2e-324", "-0.0"},
        {"1e99999999999999999999", "Infinity"},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         "0.0"},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000.5",
         "Infinity"},
        {"true", "true"},
        {"null", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json::write(json::parse_utf8(c.text)), QByteArray(c.written)) << c.text;

    // The spelling decides the type: a whole number written with a fraction is still a double.
    EXPECT_EQ(json::parse_utf8("1").type(), Type::Integer);
    EXPECT_EQ(json::parse_utf8("1.0").type(), Type::Double);
    EXPECT_EQ(json::parse_utf8("1.0").type(), Type::Double);
}

TEST(JsonReader, RejectsBrokenTextWithItsPosition)
{
    struct Case {
        QByteArray text;
        qsizetype position;
    };
    // Text that stops early is faulted at its end, as "[1, 2" at 5, but an unclosed string at its
    // opening quote and a bad escape at its backslash. An integer outside 64 bits is faulted at
    // its first character. Positions count from 0, so the first bracket beyond the limit stands at
    // max_depth. Each repeat of the object opening is six characters long, which gives 6 *
    // max_depth.
    const Case cases[] = {
        {"", 0},
        {"   ", 3},
        {"[1, 2", 5},
        {R"({"a": 1)", 7},
        {R"({"a")", 4},
        {R"("abc)", 0},
        {R"(["a\)", 1},
        {"[1] x", 4},
        {"{} {}", 3},
        {"[1,]", 3},
        {"[,1]", 1},
        {R"({"a" 1})", 5},
        {R"({'a': 1})", 1},
        {R"({"a": 1,})", 8},
        {R"({1: 2})", 1},
        {R"("\x")", 1},
        {R"("\u12g4")", 1},
        {R"("\u12")", 1},
        {"\"a\tb\"", 2},
        {"01", 1},
        {"1.", 1},
        {".5", 0},
        {"1e", 1},
        {"-", 0},
        {"-a", 0},
        {"+1", 0},
        {"nul", 0},
        {"nan", 0},
        {"infinity", 0},
        {"True", 0},
        {"9223372036854775808", 0},
        {"[-9223372036854775809]", 1},
        {"\xEF\xBB\xBF{}", 0},    // a byte-order mark is no blank
        {"[\"\xFF\"]", 2},         // not UTF-8: the byte's position
        {"[\"\xC3\"]", 2},         // cut sequence
        {"[\"\xC0\xAF\"]", 2},     // overlong form
        {"[\"\xED\xA0\x80\"]", 2}, // encoded surrogate
        {QByteArray(100000, '['), json::max_depth},
        {QByteArray(R"({"a": )").repeated(100000), 6 * json::max_depth},
    };
    for (const Case& c : cases) {
        try {
            json::parse_utf8(c.text);
            ADD_FAILURE() << "accepted: " << c.text.left(40).toStdString();
        } catch (const json::ParseError& e) {
            EXPECT_EQ(e.position(), c.position) << c.text.left(40).toStdString() << ": " << e.what();
        }
    }
}

// Checked a part at a time, for a reading that lets events through between two parts, the bytes
// give what the whole check gives, whatever part cuts a sequence; `between` comes after each part
// but the last, and stops the check.
TEST(JsonUtf8, ACheckInPartsFindsWhatTheWholeCheckFinds)
{
    const struct {
        const char* name;
        QByteArray text;
        qsizetype bad;  // -1: UTF-8
    } cases[] = {
        {"ASCII", "[\"abcdefgh\"]", -1},
        {"two, three and four bytes", "[\"\xD0\x9D\xE2\x82\xAC\xF0\x9F\x92\xA1x\xD0\xB0\"]", -1},
        {"a stray byte", "[\"abc\xFF" "def\"]", 5},
        {"a cut sequence", "[\"ab\xE2\x82\"]", 4},
        {"a surrogate", "[\"abcd\xED\xA0\x80\"]", 6},
        {"continuation bytes alone", "[\"ab\x80\x80\x80\x80\x80\"]", 4},
    };
    for (const auto& c : cases) {
        // Parts of 1 cut every longer sequence. Parts of 5 split the three-byte character that
        // starts at offset 4 of the second text, and 100 takes each text whole.
        for (const qsizetype part : {1, 4, 5, 6, 7, 100}) {
            SCOPED_TRACE(std::string(c.name) + ", parts of " + std::to_string(part));
            int asked = 0;
            try {
                // The callback counts its calls and returns true each time, so here it does not
                // stop the check.
                EXPECT_TRUE(json::check_utf8(c.text, part, [&] { return ++asked > 0; }));
                // Reached when the check accepted the text, so a bad text that slips through fails
                // here.
                EXPECT_EQ(c.bad, -1);
            } catch (const json::ParseError& e) {
                EXPECT_EQ(e.position(), c.bad);
            }
            // Each valid text is at least 12 bytes long, so parts of up to 7 leave a gap to ask
            // in, and one part of 100 leaves none. Bad texts are left out because the error may
            // come before the first gap.
            if (c.bad < 0) {
                EXPECT_EQ(asked > 0, part < 100);
            }
        }
    }
    int asked = 0;
    // Forty bytes in parts of ten have three gaps. The callback agrees at the first and refuses at
    // the second, so the check returns false and the third is not asked about.
    EXPECT_FALSE(json::check_utf8(QByteArray(40, 'a'), 10, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
}

TEST(JsonReader, AcceptsNestingUpToTheLimit)
{
    // Exactly max_depth brackets are accepted; one more is the error expected among the broken
    // texts. Nested empty arrays are written without blanks, so the output equals the input.
    const QByteArray text = QByteArray(json::max_depth, '[') + QByteArray(json::max_depth, ']');
    EXPECT_EQ(json::write(json::parse_utf8(text)), text);
}

TEST(JsonReader, ReadsAPictureOfTheStandardSize)
{
    // Makes 186992 pixels of three numbers each. Rows and columns differ in number, so swapping
    // them would show.
    const int rows = 377, columns = 496;
    Array image;
    for (int y = 0; y < rows; ++y) {
        Array row;
        for (int x = 0; x < columns; ++x)
            row.push_back(Array{x % 256, y % 256, (x * y) % 256});
        image.push_back(std::move(row));
    }
    const QByteArray text = json::write(Object{{"image", std::move(image)}});

    const Value read = json::parse_utf8(text);
    const Array& read_image = read.to_object().at(u"image").to_array();
    ASSERT_EQ(read_image.size(), size_t(rows));
    ASSERT_EQ(read_image[rows - 1].to_array().size(), size_t(columns));
    // The far corner has y = 376 and x = 495. Their product is 186120, which leaves 8 modulo 256.
    EXPECT_EQ(read_image[376].to_array()[495].to_array()[2].to_integer(), (376 * 495) % 256);
    EXPECT_EQ(json::write(read), text);
}

TEST(JsonObject, SetKeepsThePositionAndLookupFindsTheLastOfRepeatedNames)
{
    // Setting "point_id" replaces -1 where it stands, while the new "sync_id" goes to the end.
    Object record{{"name", "A"}, {"point_id", -1}};
    record.set("point_id", 3);
    record.set("sync_id", 0);
    EXPECT_EQ(json::write(record), QByteArray(R"({"name": "A", "point_id": 3, "sync_id": 0})"));

    const Value read = json::parse_utf8(R"({"a": 1, "a": 2})");
    EXPECT_EQ(read.to_object().at(u"a").to_integer(), 2);
}

TEST(JsonValue, WrongTypesAndMissingMembersAreAccessErrors)
{
    const Value read = json::parse_utf8(R"({"count": 2, "level": 2.5, "list": []})");
    const Object& object = read.to_object();
    // An integer may be read as a double, but 2.5 is not cut to an integer and a number is not
    // taken for a bool.
    EXPECT_EQ(object.at(u"count").to_double(), 2.0);
    EXPECT_THROW(object.at(u"level").to_integer(), json::AccessError);
    EXPECT_THROW(object.at(u"list").to_object(), json::AccessError);
    EXPECT_THROW(object.at(u"count").to_bool(), json::AccessError);
    // at() throws for a missing name, so contains() is the way to ask about an optional member.
    EXPECT_THROW(object.at(u"missing"), json::AccessError);
    EXPECT_FALSE(object.contains(u"missing"));
    EXPECT_THROW(read.to_string(), json::AccessError);
}
