#include "utils/json.h"

#include "utils/pyfloat.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tervalis::json {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("tervalis::json", text);
}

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
            length = 2, code = c & 0x1F, smallest = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, smallest = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, smallest = 0x10000;
        } else {
            return i;
        }
        if (n - i < length)
            return i;
        for (int k = 1; k < length; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// ---- writer ----

void write_string(QByteArray& out, const QString& text)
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

void write_value(QByteArray& out, const Value& v)
{
    switch (v.type()) {
    case Type::Null: out += "null"; break;
    case Type::Bool: out += v.to_bool() ? "true" : "false"; break;
    case Type::Integer: {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, v.to_integer()).ptr - digits);
        break;
    }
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

// ---- reader ----

class Parser {
public:
    explicit Parser(QStringView text) : begin_(text.utf16()), p_(begin_), end_(begin_ + text.size()) {}

    Value document()
    {
        skip_blanks();
        Value result = value(0);
        skip_blanks();
        if (p_ != end_)
            fail(QT_TRANSLATE_NOOP("tervalis::json", "unexpected text after the document"));
        return result;
    }

private:
    [[noreturn]] void fail(const char* detail) const { fail_at(p_, detail); }
    [[noreturn]] void fail_at(const char16_t* at, const char* detail) const
    {
        throw ParseError(translated(detail), at - begin_);
    }

    void skip_blanks()
    {
        while (p_ != end_ && (*p_ == u' ' || *p_ == u'\t' || *p_ == u'\n' || *p_ == u'\r'))
            ++p_;
    }

    bool is_digit() const { return p_ != end_ && *p_ >= u'0' && *p_ <= u'9'; }

    bool take_word(std::u16string_view word)
    {
        if (std::u16string_view(p_, end_ - p_).substr(0, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    Value value(int depth)
    {
        if (p_ == end_)
            fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
        switch (*p_) {
        case u'{': return object(depth + 1);
        case u'[': return array(depth + 1);
        case u'"': return string();
        case u't':
            if (take_word(u"true"))
                return true;
            break;
        case u'f':
            if (take_word(u"false"))
                return false;
            break;
        case u'n':
            if (take_word(u"null"))
                return nullptr;
            break;
        case u'N':
            if (take_word(u"NaN"))
                return std::numeric_limits<double>::quiet_NaN();
            break;
        case u'I':
            if (take_word(u"Infinity"))
                return std::numeric_limits<double>::infinity();
            break;
        case u'-':
            if (take_word(u"-Infinity"))
                return -std::numeric_limits<double>::infinity();
            return number();
        default:
            if (is_digit())
                return number();
        }
        fail(QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
    }

    void enter(int depth) const
    {
        if (depth > max_depth)
            fail(QT_TRANSLATE_NOOP("tervalis::json", "lists and mappings are nested too deeply"));
    }

    Value array(int depth)
    {
        enter(depth);
        ++p_;
        Array items;
        skip_blanks();
        if (p_ != end_ && *p_ == u']') {
            ++p_;
            return items;
        }
        for (;;) {
            skip_blanks();
            items.push_back(value(depth));
            skip_blanks();
            if (p_ != end_ && *p_ == u',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == u']') {
                ++p_;
                return items;
            }
            fail(QT_TRANSLATE_NOOP("tervalis::json", "',' or ']' is expected"));
        }
    }

    Value object(int depth)
    {
        enter(depth);
        ++p_;
        Object members;
        skip_blanks();
        if (p_ != end_ && *p_ == u'}') {
            ++p_;
            return members;
        }
        for (;;) {
            skip_blanks();
            if (p_ == end_ || *p_ != u'"')
                fail(QT_TRANSLATE_NOOP("tervalis::json", "a member name in double quotes is expected"));
            QString key = string();
            skip_blanks();
            if (p_ == end_ || *p_ != u':')
                fail(QT_TRANSLATE_NOOP("tervalis::json", "':' is expected"));
            ++p_;
            skip_blanks();
            members.append(std::move(key), value(depth));
            skip_blanks();
            if (p_ != end_ && *p_ == u',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == u'}') {
                ++p_;
                return members;
            }
            fail(QT_TRANSLATE_NOOP("tervalis::json", "',' or '}' is expected"));
        }
    }

    int hex_digit(const char16_t* at) const
    {
        const char16_t c = *at;
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }

    QString string()
    {
        const char16_t* const opening = p_++;
        QString text;
        for (;;) {
            const char16_t* run = p_;
            while (p_ != end_ && *p_ != u'"' && *p_ != u'\\' && *p_ >= 0x20)
                ++p_;
            text.append(reinterpret_cast<const QChar*>(run), p_ - run);
            if (p_ == end_)
                fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
            if (*p_ == u'"') {
                ++p_;
                return text;
            }
            if (*p_ != u'\\')
                fail(QT_TRANSLATE_NOOP("tervalis::json", "a control character in a text"));
            const char16_t* const escape = p_++;
            if (p_ == end_)
                fail_at(opening, QT_TRANSLATE_NOOP("tervalis::json", "the text is not closed"));
            switch (*p_++) {
            case u'"': text += u'"'; break;
            case u'\\': text += u'\\'; break;
            case u'/': text += u'/'; break;
            case u'b': text += u'\b'; break;
            case u'f': text += u'\f'; break;
            case u'n': text += u'\n'; break;
            case u'r': text += u'\r'; break;
            case u't': text += u'\t'; break;
            case u'u': {
                if (end_ - p_ < 4)
                    fail_at(escape, QT_TRANSLATE_NOOP("tervalis::json", "an invalid \\u escape"));
                char16_t code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hex_digit(p_ + i);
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

    Value number()
    {
        const char16_t* const start = p_;
        if (*p_ == u'-')
            ++p_;
        if (!is_digit())
            fail_at(start, QT_TRANSLATE_NOOP("tervalis::json", "a value is expected"));
        if (*p_ == u'0') {
            ++p_;
        } else {
            while (is_digit())
                ++p_;
        }
        const char16_t* const whole_end = p_;
        bool integer = true;
        if (p_ + 1 < end_ && *p_ == u'.' && p_[1] >= u'0' && p_[1] <= u'9') {
            integer = false;
            ++p_;
            while (is_digit())
                ++p_;
        }
        const char16_t* const fraction_end = p_;
        if (p_ != end_ && (*p_ == u'e' || *p_ == u'E')) {
            const char16_t* q = p_ + 1;
            if (q != end_ && (*q == u'+' || *q == u'-'))
                ++q;
            if (q != end_ && *q >= u'0' && *q <= u'9') {
                integer = false;
                p_ = q;
                while (is_digit())
                    ++p_;
            }
        }

        // Numbers are ASCII: narrow them for the standard conversions.
        ascii_.assign(start, p_);
        const char* const first = ascii_.data();
        const char* const last = first + ascii_.size();
        if (integer) {
            qint64 result = 0;
            if (std::from_chars(first, last, result).ec != std::errc())
                fail_at(start, QT_TRANSLATE_NOOP("tervalis::json", "an integer beyond 64 bits"));
            return result;
        }
        double result = 0;
        if (std::from_chars(first, last, result).ec == std::errc::result_out_of_range)
            result = beyond_double(start, whole_end, fraction_end);
        return result;
    }

    // A number whose magnitude a double cannot hold: infinite when it is at least 1,
    // otherwise zero, with its sign.
    double beyond_double(const char16_t* start, const char16_t* whole_end, const char16_t* fraction_end) const
    {
        const bool negative = *start == u'-';
        const char16_t* digits = negative ? start + 1 : start;
        // Decimal exponent of the first significant digit.
        long long magnitude;
        if (*digits != u'0') {
            magnitude = whole_end - digits - 1;
        } else {
            const char16_t* d = whole_end + 1;
            while (d < fraction_end && *d == u'0')
                ++d;
            magnitude = -(d - whole_end);
        }
        if (fraction_end != p_) {
            const char16_t* e = fraction_end + 1;
            const bool exponent_negative = *e == u'-';
            if (*e == u'+' || *e == u'-')
                ++e;
            long long exponent = 0;
            for (; e != p_ && exponent < 100000; ++e)
                exponent = exponent * 10 + (*e - u'0');
            magnitude += exponent_negative ? -exponent : exponent;
        }
        const double size = magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -size : size;
    }

    const char16_t* const begin_;
    const char16_t* p_;
    const char16_t* const end_;
    std::string ascii_;
};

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
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->first == key)
            return &it->second;
    return nullptr;
}

Value* Object::find(QStringView key)
{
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
    if (Value* found = find(key))
        *found = std::move(value);
    else
        members_.emplace_back(key, std::move(value));
}

void Object::append(QString key, Value value)
{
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
    if (const qint64* v = std::get_if<qint64>(&data_))
        return *v;
    wrong_type(Type::Integer, type());
}

double Value::to_double() const
{
    if (const double* v = std::get_if<double>(&data_))
        return *v;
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

// ---- text ----

QByteArray write(const Value& value)
{
    QByteArray out;
    write_value(out, value);
    return out;
}

Value parse(QStringView text)
{
    return Parser(text).document();
}

Value parse_utf8(QByteArrayView bytes)
{
    const qsizetype bad = first_bad_utf8(bytes);
    if (bad >= 0)
        throw ParseError(translated(QT_TRANSLATE_NOOP("tervalis::json", "the bytes are not UTF-8")), bad);
    // A byte-order mark stays a character, which no document starts with.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return parse(QString(decode(bytes)));
}

}  // namespace tervalis::json
