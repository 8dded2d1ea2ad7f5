/*
 * Renders text templates by replacing each "{{ ... }}" with the value of a small expression.
 * render reads a file and hands its text to render_text, which finds the marker pairs and gives
 * what lies between them to an Expression. That object parses and evaluates in a single pass from
 * left to right, calling filters as it meets them. Errors are thrown, so a partly rendered text is
 * never returned.
 */
#include "utils/template.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>

namespace tervalis {
namespace {

// Parses one "{{ ... }}" expression.
class Expression {
public:
    // Keeps references only, so the text, variables and filters must outlive the object;
    // render_text uses it up within one statement.
    Expression(const QString& text, const QVariantHash& variables,
               const QHash<QString, TemplateEnvironment::Filter>& filters)
        : text_(text), variables_(variables), filters_(filters)
    {
    }

    // Takes one operand, then passes it through the filters, each getting the result of the one
    // before. pos_ is not reset, so an object can evaluate only once.
    QVariant evaluate()
    {
        QVariant value = operand();
        skip_spaces();
        while (accept(QLatin1Char('|'))) {
            const QString name = identifier();
            const auto filter = filters_.constFind(name);
            if (filter == filters_.constEnd())
                fail(QStringLiteral("unknown filter '%1'").arg(name));
            QVariantList args;
            QVariantHash kwargs;
            if (accept(QLatin1Char('('))) {
                // Empty parentheses mean the same as none, but a comma must be followed by another
                // argument.
                if (!accept(QLatin1Char(')'))) {
                    do {
                        argument(args, kwargs);
                    } while (accept(QLatin1Char(',')));
                    if (!accept(QLatin1Char(')')))
                        fail(QStringLiteral("expected ')'"));
                }
            }
            value = (*filter)(value, args, kwargs);
        }
        // Anything left over is an error, so "width height" fails instead of quietly giving width.
        skip_spaces();
        if (pos_ != text_.size())
            fail(QStringLiteral("unexpected '%1'").arg(text_.mid(pos_)));
        return value;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw TemplateError(QCoreApplication::translate("Program", "in '{{%1}}': %2").arg(text_, what));
    }

    void skip_spaces()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    // Skips spaces even when the character does not match, but consumes the character only on a
    // match, so callers can try one choice after another.
    bool accept(QChar c)
    {
        skip_spaces();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // A name cannot start with a digit, which keeps names and numbers apart by their first
    // character.
    static bool is_name_char(QChar c, bool first)
    {
        return c == QLatin1Char('_') || (c.isLetter() && c.unicode() < 128) || (!first && c.isDigit());
    }

    QString identifier()
    {
        skip_spaces();
        const qsizetype start = pos_;
        while (pos_ < text_.size() && is_name_char(text_[pos_], pos_ == start))
            ++pos_;
        if (pos_ == start)
            fail(QStringLiteral("expected a name"));
        return text_.mid(start, pos_ - start);
    }

    QVariant operand()
    {
        skip_spaces();
        if (pos_ >= text_.size())
            fail(QStringLiteral("expected a value"));
        const QChar c = text_[pos_];
        // The text ends at the next quote of the kind that opened it, so the other kind may stand
        // inside. There are no escapes.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text_.indexOf(c, pos_ + 1);
            if (end < 0)
                fail(QStringLiteral("unterminated text"));
            const QString value = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return value;
        }
        // A sign counts only in first place, and exponents are not read: "1e5" stops after 1 and
        // the rest is then refused.
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) {
            const qsizetype start = pos_++;
            while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == QLatin1Char('.')))
                ++pos_;
            const QString number = text_.mid(start, pos_ - start);
            bool ok = false;
            // Without a point the number stays an integer; one too large for qlonglong falls
            // through to double.
            if (!number.contains(QLatin1Char('.'))) {
                const qlonglong integer = number.toLongLong(&ok);
                if (ok)
                    return integer;
            }
            const double value = number.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number '%1'").arg(number));
            return value;
        }
        const QString name = identifier();
        const auto found = variables_.constFind(name);
        if (found == variables_.constEnd())
            fail(QStringLiteral("unknown variable '%1'").arg(name));
        return *found;
    }

    void argument(QVariantList& args, QVariantHash& kwargs)
    {
        skip_spaces();
        // "name=value" is a keyword argument; a plain name is a variable.
        const qsizetype start = pos_;
        if (pos_ < text_.size() && is_name_char(text_[pos_], true)) {
            const QString name = identifier();
            if (accept(QLatin1Char('='))) {
                // A repeated keyword keeps its last value, since insert replaces the earlier one.
                kwargs.insert(name, operand());
                return;
            }
            // No '=' followed, so step back and let operand read the name again as a variable.
            pos_ = start;
        }
        if (!kwargs.isEmpty())
            fail(QStringLiteral("positional argument after a keyword argument"));
        args.append(operand());
    }

    const QString& text_;
    const QVariantHash& variables_;
    const QHash<QString, TemplateEnvironment::Filter>& filters_;
    qsizetype pos_ = 0;
};

}  // namespace

QString template_text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Whole numbers are written without a point, 16.0 as "16". Below 1e15 a whole double is
        // exact and fits qlonglong, so the cast loses nothing; larger values, infinities and NaN
        // take the other path.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qlonglong(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    default: return value.toString();
    }
}

TemplateEnvironment::TemplateEnvironment(const QString& folder) : folder_(folder) {}

void TemplateEnvironment::add_filter(const QString& name, Filter filter)
{
    filters_.insert(name, std::move(filter));
}

QString TemplateEnvironment::render(const QString& name, const QVariantHash& variables) const
{
    QFile file(QDir(folder_).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateNotFound(
            QCoreApplication::translate("Program", "template '%1' not found in %2").arg(name, folder_));
    return render_text(QString::fromUtf8(file.readAll()), variables);
}

QString TemplateEnvironment::render_text(const QString& text, const QVariantHash& variables) const
{
    QString out;
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1String("{{"), pos);
        if (open < 0)
            break;
        // The first "}}" closes the expression, even within quotes, so a quoted text cannot
        // contain it.
        const qsizetype close = text.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0)
            throw TemplateError(QCoreApplication::translate("Program", "unclosed '{{' at offset %1").arg(open));
        out += QStringView(text).mid(pos, open - pos);
        const QString expression = text.mid(open + 2, close - open - 2);
        out += template_text(Expression(expression, variables, filters_).evaluate());
        // Continues after the closing marker in the template itself, so markers inside a
        // substituted value are not expanded.
        pos = close + 2;
    }
    out += QStringView(text).mid(pos);
    return out;
}

}  // namespace tervalis
