/*
 * Turns JSON text into values and values into JSON text, as a whole tree or piece by piece. Reader
 * moves the pointer p_ through bytes it does not own and keeps a stack of the lists and mappings
 * it stands in; value() and skip() are built on its enter, next_item and next_member steps, while
 * pass_over() and leave() only follow quotes and brackets. Writer keeps a stack of its own to
 * place the commas. Bad input throws ParseError with a position; asking a value for another type,
 * or a mapping for a member it lacks through at(), throws AccessError.
 */
#include "utils/json.h"

#include "utils/pyfloat.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tervalis::json {

namespace {

// The text must also be marked with QT_TRANSLATE_NOOP in this same context, since the translation
// tools cannot see a text that arrives in a variable.
QString translated(const char* text)
{
    return QCoreApplication::translate("tervalis::json", text);
}

// The names are indexed by the number of the Type, so they must stand in the order of the enum.
// They are stored untranslated and translated on use, so the static table does not fix a language.
const char* type_name(Type type)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("tervalis::json", "null"),    QT_TRANSLATE_NOOP("tervalis::json", "true or false"),
        QT_TRANSLATE_NOOP("tervalis::json", "integer"), QT_TRANSLATE_NOOP("tervalis::json", "number"),
        QT_TRANSLATE_NOOP("tervalis::json", "text"),    QT_TRANSLATE_NOOP("tervalis::json", "list"),
        QT_TRANSLATE_NOOP("tervalis::json", "mapping"),
    };
    return names[int(type)];
}

// Never returns, which lets the typed accessors end with this call instead of a return value.
[[noreturn]] void wrong_type(Type expected, Type found)
{
    throw AccessError(QCoreApplication::translate("tervalis::json", "Expected a JSON %1, found a JSON %2.")
                          .arg(translated(type_name(expected)), translated(type_name(found))));
}

// Index of the first byte that does not start a well-formed UTF-8 sequence, or -1.
qsizetype first_bad_utf8(QByteArrayView bytes)
{
    const auto* const b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        char32_t code;
        char32_t smallest;
        if ((c & 0xE0) == 0xC0) {
            // smallest is the least code that needs this many bytes; a lower code is an overlong
            // form and is refused after decoding.
            length = 2, code = c & 0x1F, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, smallest = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end counts as bad at its first byte; without this test the
        // loop below would read past the end.
        if (n - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        // Overlong forms, codes beyond Unicode and surrogates are not UTF-8: C0 80 decodes to 0,
        // below 0x80, and ED A0 80 decodes to 0xD800.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// ---- writer ----

void write_string(QByteArray& out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        default:
            if (c >= 0x20 && c <= 0x7E) {
                out += char(c);
            } else {
                // UTF-16 code units, so a character beyond the BMP comes out as its surrogate pair.
                const char escape[] = {'\\', 'u', hex[c >> 12], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
    }
    out += '"';
}

void write_integer(QByteArray& out, qint64 value)
{
    // The longest qint64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

void write_value(QByteArray& out, const Value& v)
{
    switch (v.type()) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += v.to_bool() ? "true" : "false"; break;
    case Type::Integer: write_integer(out, v.to_integer()); break;
    case Type::Double: out += float_repr(v.to_double(), NonFiniteWords::Json).toLatin1(); break;
    case Type::String: write_string(out, v.to_string()); break;
    case Type::Array: {
        out += '[';
        bool first = true;
        for (const Value& item : v.to_array()) {
            if (!first)
                out += ", ";
            first = false;
            write_value(out, item);
        }
        out += ']';
        break;
    }
    case Type::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : v.to_object()) {
            if (!first)
                out += ", ";
            first = false;
            write_string(out, key);
            out += ": ";
            write_value(out, item);
        }
        out += '}';
        break;
    }
    }
}

// The characters of a checked UTF-8 text before byte `offset`, counted in UTF-16 code units.
qsizetype characters_before(const char* begin, qsizetype offset)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(begin[i]);
        // Continuation bytes add nothing, so the two bytes D0 96 of U+0416 count once; a four-byte
        // character counts once here and once more below.
        if ((c & 0xC0) != 0x80)
            ++count;
        if (c >= 0xF0)
            ++count;  // a surrogate pair
    }
    return count;
}

// The bytes of a document's outline: quotes and brackets.
constexpr std::array<bool, 256> outline_bytes = [] {
    std::array<bool, 256> bytes{};
    for (const unsigned char c : {'"', '[', ']', '{', '}'})
        bytes[c] = true;
    return bytes;
}();

// Bytes that end a plain run of a text: its quote, an escape, a control character.
bool ends_text_run(unsigned char c)
{
    return c == '"' || c == '\\' || c < 0x20;
}

}  // namespace

ParseError::ParseError(const QString& detail, qsizetype position)
    : Error(QCoreApplication::translate("tervalis::json", "Invalid JSON at position %1: %2.").arg(position).arg(detail)),
      position_(position)
{
}

// ---- Object ----

Object::Object(std::initializer_list<Member> members) : members_(members) {}

const Value* Object::find(QStringView key) const
{
    // Searched from the back, so the last of several members with one name wins: in {"a": 1, "a":
    // 2} the value found is 2. The cost grows with the number of members.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

Value* Object::find(QStringView key)
{
    // The cast only takes off the const that std::as_const put on, so both forms share one search.
    return const_cast<Value*>(std::as_const(*this).find(key));
}

const Value& Object::at(QStringView key) const
{
    if (const Value* found = find(key))
        return *found;
    throw AccessError(QCoreApplication::translate("tervalis::json", "The JSON mapping has no member \"%1\".")
                          .arg(key.toString()));
}

Value& Object::at(QStringView key)
{
    return const_cast<Value&>(std::as_const(*this).at(key));
}

void Object::set(const QString& key, Value value)
{
    // A member that exists keeps its place in the order; a new one goes to the end. With duplicate
    // names only the last is changed, the one find() returns.
    if (Value* found = find(key))
        *found = std::move(value);
    else
        members_.emplace_back(key, std::move(value));
}

void Object::append(QString key, Value value)
{
    // No search for the name, so duplicates are kept, and reading a large mapping does not walk
    // all earlier members for each new one.
    members_.emplace_back(std::move(key), std::move(value));
}

// ---- Value ----

bool Value::to_bool() const
{
    if (const bool* v = std::get_if<bool>(&data_))
        return *v;
    wrong_type(Type::Bool, type());
}

qint64 Value::to_integer() const
{
    // Strict: a Double is refused even when its value is whole, so 1.0 in the text does not pass
    // as an integer.
    if (const qint64* v = std::get_if<qint64>(&data_))
        return *v;
    wrong_type(Type::Integer, type());
}

double Value::to_double() const
{
    if (const double* v = std::get_if<double>(&data_))
        return *v;
    // An integer is accepted as a number too; beyond 2^53 in magnitude it may be rounded to the
    // nearest double.
    if (const qint64* v = std::get_if<qint64>(&data_))
        return double(*v);
    wrong_type(Type::Double, type());
}

const QString& Value::to_string() const
{
    if (const QString* v = std::get_if<QString>(&data_))
        return *v;
    wrong_type(Type::String, type());
}

const Array& Value::to_array() const
{
    if (const Array* v = std::get_if<Array>(&data_))
        return *v;
    wrong_type(Type::Array, type());
}

Array& Value::to_array()
{
    return const_cast<Array&>(std::as_const(*this).to_array());
}

const Object& Value::to_object() const
{
    if (const Object* v = std::get_if<Object>(&data_))
        return *v;
    wrong_type(Type::Object, type());
}

Object& Value::to_object()
{
    return const_cast<Object&>(std::as_const(*this).to_object());
}

// ---- Reader ----

namespace {

[[noreturn]] void not_utf8(qsizetype offset)
{
    // This position is a byte offset, while that of a syntax error counts UTF-16 code units, which
    // takes text already known to be UTF-8.
    throw ParseError(translated(QT_TRANSLATE_NOOP("tervalis::json", "the bytes are not UTF-8")), offset);
}

}  // namespace

bool check_utf8(QByteArrayView bytes, qsizetype part, const std::function<bool()>& between)
{
    const qsizetype n = bytes.size();
    for (qsizetype start = 0; start < n;) {
        // At least 4 bytes are taken, and the step back below gives up at most 3 of them, so each
        // round moves on by at least one byte, even over malformed input.
        qsizetype end = std::min(n, start + std::max(part, qsizetype(4)));
        // Each part ends before the first byte of a sequence: a sequence cut there would look bad.
        for (int back = 0; back < 3 && end < n && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80; ++back)
            --end;
        if (const qsizetype bad = first_bad_utf8(bytes.sliced(start, end - start)); bad >= 0)
            not_utf8(start + bad);
        start = end;
        // Called between two parts, not after the last one. When it answers false the check stops
        // early, so a false result says nothing about the bytes; bad bytes throw instead.
        if (start < n && !between())
            return false;
    }
    return true;
}

// Only pointers into the bytes are kept, so the bytes must outlive the Reader. Without Utf8::CHECK
// they are taken as they are, and the caller must know them to be UTF-8.
Reader::Reader(QByteArrayView bytes, Utf8 utf8) : begin_(bytes.data()), p_(begin_), end_(begin_ + bytes.size())
{
    // enter() and pass_to() refuse to go deeper than max_depth, so the stack never has to grow
    // beyond this.
    open_.reserve(std::size_t(max_depth));
    if (utf8 == Utf8::CHECK) {
        const qsizetype bad = first_bad_utf8(bytes);
        if (bad >= 0)
            not_utf8(bad);
    }
}

void Reader::fail(const char* detail) const
{
    fail_at(p_, detail);
}

void Reader::fail_at(const char* at, const char* detail) const
{
    // The characters are counted from the start of the document only when an error is raised, so
    // successful reading does not pay for positions.
    throw ParseError(translated(detail), characters_before(begin_, at - begin_));
}

void Reader::skip_blanks()
{
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
        ++p_;
}

// The words that stand for values, beside numbers and texts.
struct Word {
    std::string_view text;
    Value value;
};

const Word* word_at(const char* p, const char* end)
{
    static const Word words[] = {
        {"true", true},
        {"false", false},
        {"null", nullptr},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"Infinity", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
    };
    // Compares the beginning only: "trueish" matches "true", and the rest is left for the next
    // step to refuse. The length of the remaining bytes is respected, so a word cut off by the end
    // does not match.
    for (const Word& word : words)
        if (std::string_view(p, std::size_t(end - p)).substr(0, word.text.size()) == word.text)
            return &word;
    return nullptr;
}

// Tells the type of the next value and consumes nothing but blanks. A number is an Integer when it
// has neither fraction nor exponent, so 12 is one and 1e3 is a Double; NaN and the infinities are
// Doubles as well.
Type Reader::peek()
{
    skip_blanks();
    if (p_ != end_) {
        if (*p_ == '{')
            return Type::Object;
        if (*p_ == '[')
            return Type::Array;
        if (*p_ == '"')
            return Type::String;
        if (const Word* word = word_at(p_, end_))
            return word->value.type();
        const char* const digit = *p_ == '-' ? p_ + 1 : p_;
        if (digit != end_ && *digit >= '0' && *digit <= '9') {
            bool integer = false;
            number_end(integer);
            return integer ? Type::Integer : Type::Double;
        }
    }
    fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
}

// Reads one value with all it contains. Recursion goes one level down per nested list or mapping,
// and enter() bounds it by max_depth. Members are appended as they come, duplicates included.
Value Reader::value()
{
    skip_blanks();
    if (p_ != end_ && *p_ == '[') {
        enter_array();
        Array items;
        while (next_item())
            items.push_back(value());
        return items;
    }
    if (p_ != end_ && *p_ == '{') {
        enter_object();
        Object members;
        QString name;
        while (next_member(name)) {
            Value member = value();
            members.append(std::move(name), std::move(member));
        }
        return members;
    }
    return scalar();
}

// Applies the same grammar as value() but keeps no list or mapping. Texts and numbers are still
// decoded, so a bad escape or an integer beyond 64 bits fails here too.
void Reader::skip()
{
    skip_blanks();
    if (p_ != end_ && (*p_ == '[' || *p_ == '{')) {
        const bool array = *p_ == '[';
        array ? enter_array() : enter_object();
        QString name;
        while (array ? next_item() : next_member(name))
            skip();
    } else {
        scalar();
    }
}

Value Reader::scalar()
{
    skip_blanks();
    if (p_ == end_)
        fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
    if (*p_ >= '0' && *p_ <= '9')
        return number();
    if (*p_ == '"')
        return string();
    // Words come before the minus sign, or "-Infinity" would be taken for a malformed number.
    if (const Word* word = word_at(p_, end_)) {
        p_ += word->text.size();
        return word->value;
    }
    if (*p_ == '-')
        return number();
    fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
}

void Reader::enter(char open, const char* expected)
{
    skip_blanks();
    if (p_ == end_ || *p_ != open)
        fail(expected);
    // Tested before the push, so max_depth levels are allowed and one more fails. This is also
    // what keeps deep input from exhausting the call stack in value() and skip().
    if (open_.size() >= std::size_t(max_depth))
        fail(QT_TRANSLATE_NOOP("tervalis::json", "lists and mappings are nested too deeply"));
    // The second field, any, tells whether an item or member has been met; until then a closing
    // bracket may come without a comma before it.
    open_.push_back({open == '[' ? ']' : '}', false});
    ++p_;
}

void Reader::enter_array()
{
    enter('[', QT_TRANSLATE_NOOP("tervalis::json", "a list is expected"));
}

void Reader::enter_object()
{
    enter('{', QT_TRANSLATE_NOOP("tervalis::json", "a mapping is expected"));
}

// Moves to the next item and answers true, or consumes the ']' and leaves the list. It must follow
// enter_array(), and the caller must read or pass over each item before calling again. After a
// comma it answers true without looking further, so for "[1,]" it is the read of the next value
// that fails.
bool Reader::next_item()
{
    Open& open = open_.back();
    skip_blanks();
    if (!open.any) {
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            open_.pop_back();
            return false;
        }
        open.any = true;
        return true;
    }
    if (p_ != end_ && *p_ == ',') {
        ++p_;
        skip_blanks();
        return true;
    }
    if (p_ != end_ && *p_ == ']') {
        ++p_;
        open_.pop_back();
        return false;
    }
    fail(QT_TRANSLATE_NOOP("tervalis::json", "',' or ']' is expected"));
}

// Reads the name and the colon and stops before the member's value, which the caller must consume
// before the next call. At the '}' it answers false and leaves name untouched.
bool Reader::next_member(QString& name)
{
    Open& open = open_.back();
    skip_blanks();
    if (p_ != end_ && *p_ == '}' && !open.any) {
        ++p_;
        open_.pop_back();
        return false;
    }
    if (open.any) {
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            open_.pop_back();
            return false;
        }
        if (p_ == end_ || *p_ != ',')
            fail(QT_TRANSLATE_NOOP("tervalis::json", "',' or '}' is expected"));
        ++p_;
        skip_blanks();
    }
    open.any = true;
    // Also refuses a comma before the closing brace: in {"a": 1,} a '}' stands where the name
    // should be.
    if (p_ == end_ || *p_ != '"')
        fail(QT_TRANSLATE_NOOP("tervalis::json", "a member name in double quotes is expected"));
    name = string();
    skip_blanks();
    if (p_ == end_ || *p_ != ':')
        fail(QT_TRANSLATE_NOOP("tervalis::json", "':' is expected"));
    ++p_;
    skip_blanks();
    return true;
}

// Faster but looser than skip(): texts are not decoded, and inside a list or mapping only quotes
// and brackets are followed, so commas, colons, words and numbers go unchecked.
void Reader::pass_over()
{
    skip_blanks();
    if (p_ != end_ && (*p_ == '[' || *p_ == '{')) {
        // Taken before entering, so that pass_to() stops once the bracket opened on the next line
        // is closed again.
        const std::size_t depth = open_.size();
        *p_ == '[' ? enter_array() : enter_object();
        pass_to(depth);
    } else if (p_ != end_ && *p_ == '"') {
        pass_string();
    } else {
        // A word or a number: up to what ends it.
        const char* const start = p_;
        while (p_ != end_ && *p_ != ',' && *p_ != ']' && *p_ != '}' && *p_ != ' ' && *p_ != '\t' && *p_ != '\n' &&
               *p_ != '\r')
            ++p_;
        if (p_ == start)
            fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
    }
}

void Reader::leave()
{
    // Closes the innermost open list or mapping, wherever in it the reader stands between values.
    // At least one must be open.
    pass_to(open_.size() - 1);
}

// Runs forward until only depth brackets remain open. In [1, {"a": "]"}] the text is passed as a
// whole, so the ']' inside it closes nothing, while in [1} the '}' does not match the open list
// and fails.
void Reader::pass_to(std::size_t depth)
{
    const auto crossed = [this] {
        fail(open_.back().close == ']' ? QT_TRANSLATE_NOOP("tervalis::json", "',' or ']' is expected")
                                       : QT_TRANSLATE_NOOP("tervalis::json", "',' or '}' is expected"));
    };
    while (open_.size() > depth) {
        while (p_ != end_ && !outline_bytes[static_cast<unsigned char>(*p_)])
            ++p_;
        if (p_ == end_)
            crossed();
        const char c = *p_;
        if (c == '"') {
            pass_string();
        } else if (c == '[' || c == '{') {
            // Brackets are pushed here without enter(), so the depth limit has to be tested again.
            if (open_.size() >= std::size_t(max_depth))
                fail(QT_TRANSLATE_NOOP("tervalis::json", "lists and mappings are nested too deeply"));
            open_.push_back({c == '[' ? ']' : '}', true});
            ++p_;
        } else if (c == open_.back().close) {
            ++p_;
            open_.pop_back();
        } else {
            crossed();
        }
    }
}

void Reader::finish()
{
    skip_blanks();
    if (p_ != end_)
        fail(QT_TRANSLATE_NOOP("tervalis::json", "unexpected text after the document"));
}

void Reader::pass_string()
{
    // Kept so that an unclosed text is reported at its opening quote, not at the end of the
    // document.
    const char* const opening = p_++;
    for (;;) {
        while (p_ != end_ && !ends_text_run(static_cast<unsigned char>(*p_)))
            ++p_;
        if (p_ == end_)
            fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
        if (*p_ == '"') {
            ++p_;
            return;
        }
        if (*p_ != '\\')
            fail(QT_TRANSLATE_NOOP("tervalis::json", "a control character in a text"));
        ++p_;
        if (p_ == end_)
            fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
        ++p_;
    }
}

QString Reader::string()
{
    const auto hex_digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    const char* const opening = p_++;
    QString text;
    for (;;) {
        const char* run = p_;
        while (p_ != end_ && !ends_text_run(static_cast<unsigned char>(*p_)))
            ++p_;
        // A run ends at an ASCII byte, never inside a character.
        text.append(QString::fromUtf8(run, p_ - run));
        if (p_ == end_)
            fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
        if (*p_ == '"') {
            ++p_;
            return text;
        }
        if (*p_ != '\\')
            fail(QT_TRANSLATE_NOOP("tervalis::json", "a control character in a text"));
        // An invalid escape is reported at its backslash, though p_ has moved on by then.
        const char* const escape = p_++;
        if (p_ == end_)
            fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
        switch (*p_++) {
        case '"': text += u'"'; break;
        case '\\': text += u'\\'; break;
        case '/': text += u'/'; break;
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            if (end_ - p_ < 4)
                fail_at(escape, QT_TRANSLATE_NOOP("tervalis::json", "an invalid \\u escape"));
            char16_t code = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = hex_digit(p_[i]);
                if (digit < 0)
                    fail_at(escape, QT_TRANSLATE_NOOP("tervalis::json", "an invalid \\u escape"));
                code = char16_t(code << 4 | digit);
            }
            p_ += 4;
            text += QChar(code);
            break;
        }
        default: fail_at(escape, QT_TRANSLATE_NOOP("tervalis::json", "an invalid escape"));
        }
    }
}

// Finds where the number at p_ ends without moving p_, so peek() can use it as well. p_ must not
// be at the end. integer is set only once a digit is found, so callers start it at false.
const char* Reader::number_end(bool& integer) const
{
    const char* p = p_;
    const auto digit = [&](const char* at) { return at != end_ && *at >= '0' && *at <= '9'; };
    if (*p == '-')
        ++p;
    if (!digit(p))
        return p;
    // A leading zero stands alone: "01" ends after the 0, and the 1 left over fails in the step
    // that follows.
    if (*p == '0') {
        ++p;
    } else {
        while (digit(p))
            ++p;
    }
    integer = true;
    if (p + 1 < end_ && *p == '.' && p[1] >= '0' && p[1] <= '9') {
        integer = false;
        ++p;
        while (digit(p))
            ++p;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        // A separate pointer tries the exponent, so "1e" or "1e+" without digits ends the number
        // before the 'e'.
        const char* q = p + 1;
        if (q != end_ && (*q == '+' || *q == '-'))
            ++q;
        if (digit(q)) {
            integer = false;
            p = q;
            while (digit(p))
                ++p;
        }
    }
    return p;
}

Value Reader::number()
{
    const char* const start = p_;
    bool integer = false;
    const char* const end = number_end(integer);
    const char* digits = *start == '-' ? start + 1 : start;
    if (digits == end_ || *digits < '0' || *digits > '9')
        fail_at(start, QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
    // Moved before converting, because beyond_double() takes p_ as the end of the number. Errors
    // below therefore name start explicitly.
    p_ = end;
    if (integer) {
        qint64 result = 0;
        // 9223372036854775808 is one too large and fails; it is not rounded to a double, which
        // would change the value silently.
        if (std::from_chars(start, end, result).ec != std::errc())
            fail_at(start, QT_TRANSLATE_NOOP("tervalis::json", "an integer beyond 64 bits"));
        return result;
    }
    double result = 0;
    // The error code is the same for a number too large and one too small, and result is left
    // unchanged, so the text itself has to tell which it was.
    if (std::from_chars(start, end, result).ec == std::errc::result_out_of_range) {
        // The ends of the whole part and of the fraction, for the magnitude.
        const char* whole_end = digits + 1;
        while (whole_end != end && *whole_end >= '0' && *whole_end <= '9')
            ++whole_end;
        const char* fraction_end = whole_end;
        if (fraction_end != end && *fraction_end == '.')
            for (++fraction_end; fraction_end != end && *fraction_end >= '0' && *fraction_end <= '9';)
                ++fraction_end;
        result = beyond_double(start, whole_end, fraction_end);
    }
    return result;
}

// A number whose magnitude a double cannot hold: infinite when it is at least 1, otherwise zero,
// with its sign.
double Reader::beyond_double(const char* start, const char* whole_end, const char* fraction_end) const
{
    const bool negative = *start == '-';
    const char* digits = negative ? start + 1 : start;
    // Decimal exponent of the first significant digit.
    long long magnitude;
    if (*digits != '0') {
        // For 123e400 this is 2, and the exponent makes it 402: infinite.
        magnitude = whole_end - digits - 1;
    } else {
        const char* d = whole_end + 1;
        while (d < fraction_end && *d == '0')
            ++d;
        // For 0.00123e-400 two zeros are passed and this is -3, which the exponent brings to -403:
        // zero.
        magnitude = -(d - whole_end);
    }
    // Something after the fraction can only be the exponent, whose 'e' stands at fraction_end.
    if (fraction_end != p_) {
        const char* e = fraction_end + 1;
        const bool exponent_negative = *e == '-';
        if (*e == '+' || *e == '-')
            ++e;
        long long exponent = 0;
        // Stops at six digits at most after leading zeros, so an exponent of any length cannot
        // overflow.
        for (; e != p_ && exponent < 100000; ++e)
            exponent = exponent * 10 + (*e - '0');
        magnitude += exponent_negative ? -exponent : exponent;
    }
    const double size = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -size : size;
}

// ---- Writer ----

void Writer::item()
{
    // Runs before each value and places the comma. A value right after its key needs none, as
    // key() has written it, and neither does a value outside all brackets. Otherwise the top of
    // first_ tells whether the innermost list or mapping is still empty.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back())
            out_ += ", ";
        first_.back() = false;
    }
}

void Writer::begin_object()
{
    item();
    out_ += '{';
    first_.push_back(true);
}

void Writer::end_object()
{
    // Ends what the matching begin_object() opened; the calls must come in pairs, as each takes
    // one entry off the stack.
    first_.pop_back();
    out_ += '}';
}

void Writer::begin_array()
{
    item();
    out_ += '[';
    first_.push_back(true);
}

void Writer::end_array()
{
    first_.pop_back();
    out_ += ']';
}

// Needs an open mapping and must be followed by exactly one value. begin_object, key a, integer 1,
// key b, begin_array, integer 2, end_array, end_object gives {"a": 1, "b": [2]}.
void Writer::key(QStringView name)
{
    if (!first_.back())
        out_ += ", ";
    first_.back() = false;
    write_string(out_, name);
    out_ += ": ";
    after_key_ = true;
}

void Writer::value(const Value& value)
{
    // A whole tree counts as one item here; the commas inside it come from write_value(), which
    // does not use the stack.
    item();
    write_value(out_, value);
}

void Writer::integer(qint64 value)
{
    item();
    write_integer(out_, value);
}

// ---- text ----

QByteArray write(const Value& value)
{
    QByteArray out;
    write_value(out, value);
    return out;
}

Value parse_utf8(QByteArrayView bytes)
{
    Reader reader(bytes);
    Value result = reader.value();
    // value() stops right after the first value; without this call "1 2" would be accepted as 1.
    reader.finish();
    return result;
}

}  // namespace tervalis::json
