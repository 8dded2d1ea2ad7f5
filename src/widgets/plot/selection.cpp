/*
 * Builds the highlight line for one picked cursor, indicator line or marker, along with the text
 * of its label. Picking an object takes down the previous highlight, records the plot and a small
 * wrapper around the object, then draws a line from the wrapper's position and label text. The
 * wrappers, the plot and the line are held through QPointer, which turns null when the target is
 * destroyed, so the checks before each use stand in for ownership. The text functions keep no
 * state and receive their numbers from the wrappers.
 */
#include "widgets/plot/selection.h"

#include "controls/project_data.h"
#include "plotkit/infinite_line.h"
#include "utils/log.h"
#include "widgets/plot/cursor.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/plot/indicators.h"
#include "widgets/plot/marker.h"
#include "widgets/plot/numerics.h"
#include "widgets/plot/overlay.h"
#include "widgets/plot/plotitem.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tervalis {
namespace selection_text {
namespace {

QString coordinates(double x, double y, bool x_datetime)
{
    return overlay::coordinates_text(x, y, x_datetime, std::nullopt);
}

bool is_letter(const QString& text, qsizetype at)
{
    // An index outside the text counts as no letter, which lets breaks_after_hyphen probe up to
    // three places either side of a hyphen without checking bounds itself. Digits are not letters
    // here.
    return at >= 0 && at < text.size() && (text[at].isLetter() || text[at] == QLatin1Char('_'));
}

bool is_hyphen(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() && text[at] == QLatin1Char('-');
}

// A word may break just after a hyphen with two letters (or a letter, a hyphen and a letter)
// before it and the same after it.
bool breaks_after_hyphen(const QString& text, qsizetype at)
{
    // In "co-op" both sides have two letters, so the word may break after the hyphen. In "e-mail"
    // only one letter stands before it, so the word stays whole. In "x-y-zz" the second hyphen
    // qualifies through the letter, hyphen, letter form.
    const bool before = (is_letter(text, at - 2) && is_letter(text, at - 1)) ||
                        (is_letter(text, at - 3) && is_hyphen(text, at - 2) && is_letter(text, at - 1));
    const bool after = is_letter(text, at + 1) &&
                       (is_letter(text, at + 2) || (is_hyphen(text, at + 2) && is_letter(text, at + 3)));
    return before && after;
}

bool blank(const QString& chunk)
{
    return chunk.trimmed().isEmpty();
}

// Runs of spaces and words, a hyphenated word in its parts.
std::vector<QString> chunks_of(const QString& text)
{
    std::vector<QString> chunks;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool space = text[i] == QLatin1Char(' ');
        const bool next_space = i + 1 < text.size() && text[i + 1] == QLatin1Char(' ');
        // A chunk ends at the last character, where spaces and non-spaces meet, or after a
        // breakable hyphen. "well-known  fact" gives "well-", "known", two spaces as one chunk,
        // and "fact". Joined again, the chunks give back the text unchanged.
        const bool end = i + 1 == text.size() || space != next_space ||
                         (!space && text[i] == QLatin1Char('-') && breaks_after_hyphen(text, i));
        if (end) {
            chunks.push_back(text.mid(start, i + 1 - start));
            start = i + 1;
        }
    }
    return chunks;
}

QString spaced(const QString& text)
{
    QString result;
    qsizetype column = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // A tab always yields at least one space: at column 3 it becomes 5 spaces, at column 8
            // a full 8.
            const qsizetype spaces = 8 - column % 8;
            result += QString(spaces, QLatin1Char(' '));
            column += spaces;
            continue;
        }
        const bool line_end = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // Tab stops count from the start of each source line, so a line end resets the column even
        // though it is itself written as a space. Line breaks in the source text therefore do not
        // survive wrapping, and "\r\n" leaves two spaces.
        column = line_end ? 0 : column + 1;
        const bool whitespace = line_end || c == QChar(0x0B) || c == QChar(0x0C);
        result += whitespace ? QChar(QLatin1Char(' ')) : c;
    }
    return result;
}

}  // namespace

QString wrap(const QString& text, int width)
{
    std::vector<QString> chunks = chunks_of(spaced(text));
    // Reversed so that the next chunk is at the back, where it can be popped or replaced by its
    // remainder without shifting the others.
    std::reverse(chunks.begin(), chunks.end());
    QStringList lines;
    while (!chunks.empty()) {
        QStringList line;
        qsizetype length = 0;
        // Spaces that would begin a continuation line are dropped. Before the first output line
        // they are kept, so an indent at the start of the text survives.
        if (!lines.isEmpty() && blank(chunks.back()))
            chunks.pop_back();
        while (!chunks.empty() && length + chunks.back().size() <= width) {
            length += chunks.back().size();
            line.append(chunks.back());
            chunks.pop_back();
        }
        if (!chunks.empty() && chunks.back().size() > width) {
            // A word longer than a line fills this one; the rest goes on.
            const QString chunk = chunks.back();
            // With width 10 and "abc " already placed, 6 characters are left: a 12-letter word
            // puts 6 here and 6 on the next line. A width below 1 still takes one character, so
            // the word keeps getting shorter.
            const qsizetype space_left = width < 1 ? 1 : width - length;
            qsizetype end = space_left;
            if (chunk.size() > space_left) {
                const qsizetype hyphen = space_left > 0 ? chunk.left(space_left).lastIndexOf(QLatin1Char('-')) : -1;
                // A cut prefers the last hyphen that fits, provided something other than hyphens
                // precedes it. With width 10, "12345-67890123" at a line start is cut after
                // "12345-" rather than after ten characters; a run of plain dashes is cut at the
                // full space.
                if (hyphen > 0 && std::any_of(chunk.begin(), chunk.begin() + hyphen,
                                              [](QChar c) { return c != QLatin1Char('-'); }))
                    end = hyphen + 1;
            }
            line.append(chunk.left(end));
            chunks.back() = chunk.mid(end);
        }
        if (!line.isEmpty() && blank(line.back()))
            line.removeLast();
        // Text made up only of spaces leaves no line at all, so the result is empty rather than a
        // blank line.
        if (!line.isEmpty())
            lines.append(line.join(QString()));
    }
    return lines.join(QLatin1Char('\n'));
}

QString cursor(int cursor_index, double x, double y, bool x_datetime)
{
    return QCoreApplication::translate("tervalis::SelectedCursor", "Cursor") + QLatin1Char(' ') +
           QString::number(cursor_index + 1) + QLatin1Char('\n') + coordinates(x, y, x_datetime);
}

QString indicator(const BaseHorizontalDataIndicator& indicator, double x, double y, bool x_datetime)
{
    QString title;
    // dynamic_cast also matches derived classes and the first match wins, so a kind derived from
    // another must be tested before its base. A set of none of these kinds keeps an empty title,
    // and its label starts with the line break.
    if (dynamic_cast<const SideIndicators*>(&indicator) != nullptr)
        title = QCoreApplication::translate("tervalis::SelectedIndicator", "Side Indicator");
    else if (dynamic_cast<const SubHarmonicsIndicators*>(&indicator) != nullptr)
        title = QCoreApplication::translate("tervalis::SelectedIndicator", "Subharmonic Indicator");
    else if (dynamic_cast<const HarmonicsIndicators*>(&indicator) != nullptr)
        title = QCoreApplication::translate("tervalis::SelectedIndicator", "Harmonic Indicator");
    return title + QLatin1Char('\n') + coordinates(x, y, x_datetime);
}

QString marker(const QString& name, double x, double y, const QString& description)
{
    QString text = QCoreApplication::translate("tervalis::SelectedMarker", "Marker") + QStringLiteral(": ") + name +
                   QLatin1Char('\n') + coordinates(x, y, false);
    if (!description.isEmpty())
        text += QLatin1Char('\n') + wrap(description);
    return text;
}

}  // namespace selection_text

namespace {

// NaN compares unequal even to itself, so callers have to detect it with std::isnan, not with ==.
constexpr double no_position = std::numeric_limits<double>::quiet_NaN();

}  // namespace

QPen Selection::selection_pen()
{
    return plotkit::mkPen("purple", 3, Qt::DashLine);
}

QColor Selection::label_background_color()
{
    return overlay::label_background_color();
}

QBrush Selection::label_brush()
{
    return plotkit::mkBrush(label_background_color());
}

// --- selected objects -------------------------------------------------------------------------

Selection::SelectedCursor::SelectedCursor(Cursor* cursor, int cursor_index)
    : cursor_(cursor), cursor_index_(cursor_index)
{
}

double Selection::SelectedCursor::position() const
{
    return cursor_ ? cursor_->line_data_item()->value() : no_position;
}

std::optional<double> Selection::SelectedCursor::position_index() const
{
    if (!cursor_)
        return std::nullopt;
    return cursor_->position_index();
}

std::shared_ptr<BaseDataObject> Selection::SelectedCursor::data() const
{
    return cursor_ ? cursor_->data() : nullptr;
}

QString Selection::SelectedCursor::label_text() const
{
    if (!cursor_)
        return {};
    const QPointF point = cursor_->line_data_item()->pos();
    return selection_text::cursor(cursor_index_, point.x(), point.y(), cursor_->x_datetime());
}

Selection::SelectedIndicator::SelectedIndicator(BaseHorizontalDataIndicator* indicator, int line_index)
    : indicator_(indicator), line_index_(line_index)
{
}

double Selection::SelectedIndicator::position() const
{
    // The index was fixed when the line was picked, while the list is read now, so the range is
    // checked on every call. position_index checks against data_indices instead, so one of the two
    // can answer when the other cannot.
    if (!indicator_ || line_index_ < 0 || line_index_ >= indicator_->indicator_items().size())
        return no_position;
    return indicator_->indicator_items()[line_index_]->value();
}

std::optional<double> Selection::SelectedIndicator::position_index() const
{
    if (!indicator_ || line_index_ < 0 || std::size_t(line_index_) >= indicator_->data_indices().size())
        return std::nullopt;
    return indicator_->data_indices()[std::size_t(line_index_)];
}

std::shared_ptr<BaseDataObject> Selection::SelectedIndicator::data() const
{
    return indicator_ ? indicator_->data() : nullptr;
}

QString Selection::SelectedIndicator::label_text() const
{
    if (!indicator_ || line_index_ < 0 || line_index_ >= indicator_->indicator_items().size())
        return {};
    const QPointF point = indicator_->indicator_items()[line_index_]->pos();
    return selection_text::indicator(*indicator_, point.x(), point.y(), indicator_->x_datetime());
}

Selection::SelectedMarker::SelectedMarker(Marker* marker) : marker_(marker) {}

double Selection::SelectedMarker::position() const
{
    // A marker without a line item has no place on the plot and gives NaN, although position_index
    // still answers from the marker itself.
    return marker_ && marker_->line_item() != nullptr ? marker_->line_item()->value() : no_position;
}

std::optional<double> Selection::SelectedMarker::position_index() const
{
    if (!marker_)
        return std::nullopt;
    return marker_->position();
}

std::shared_ptr<BaseDataObject> Selection::SelectedMarker::data() const
{
    return marker_ ? marker_->data() : nullptr;
}

QString Selection::SelectedMarker::label_text() const
{
    if (!marker_)
        return {};
    // The key is the fallback name. It is replaced only once the stored information has been read,
    // so a missing entry or a logged std::exception still produces a usable label with no
    // description.
    QString name = marker_->marker_index();
    QString description;
    try {
        if (marker_->data()) {
            if (const std::optional<MarkerInfo> info = marker_->data()->marker_info(marker_->marker_index())) {
                name = info->name;
                description = info->description;
            }
        }
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Selection"));
    }
    const QPointF point = marker_->line_item() != nullptr ? marker_->line_item()->pos() : QPointF(no_position, no_position);
    return selection_text::marker(name, point.x(), point.y(), description);
}

// --- selection --------------------------------------------------------------------------------

Selection::~Selection()
{
    remove_selection();
}

void Selection::select_cursor(CustomPlotItem* plot_item, Cursor* cursor, int cursor_index)
{
    select(plot_item, std::make_unique<SelectedCursor>(cursor, cursor_index));
}

void Selection::select_indicator(CustomPlotItem* plot_item, BaseHorizontalDataIndicator* indicator, int line_index)
{
    select(plot_item, std::make_unique<SelectedIndicator>(indicator, line_index));
}

void Selection::select_marker(CustomPlotItem* plot_item, Marker* marker)
{
    select(plot_item, std::make_unique<SelectedMarker>(marker));
}

void Selection::select(CustomPlotItem* plot_item, std::unique_ptr<BaseSelectedObject> object)
{
    // The old highlight has to go while plot_item_ still names the plot it was added to. The new
    // plot and object must both be set before the line is created, since drawing reads them.
    remove_selection();
    plot_item_ = plot_item;
    selected_object_ = std::move(object);
    create_infinite_line();
}

void Selection::remove_selection()
{
    if (plot_item_ && infinite_line_) {
        plot_item_->removeItem(infinite_line_);
        // Deleting the line clears the QPointer, so the second delete below then acts on null and
        // does nothing. That one matters when the plot is gone but the line still exists.
        delete infinite_line_.data();
    }
    plot_item_ = nullptr;
    delete infinite_line_.data();  // a line whose plot went first is gone already
    infinite_line_ = nullptr;
    selected_object_.reset();
}

void Selection::create_infinite_line()
{
    if (!plot_item_ || !selected_object_)
        return;
    plotkit::InfiniteLineOptions options;
    // Position and label are read once, here. The line does not follow its object afterwards;
    // moving the highlight takes a new selection, while update_label refreshes the text alone.
    options.pos = QPointF(selected_object_->position(), 0);
    options.pen = selection_pen();
    options.movable = false;
    options.label = selected_object_->label_text();
    options.labelOpts.color = "black";
    options.labelOpts.fill = label_brush();
    options.labelOpts.border = plotkit::mkPen("purple", 1);
    auto* line = new plotkit::InfiniteLine(options);
    line->setZValue(default_z);
    infinite_line_ = line;
    plot_item_->addItem(line);
}

void Selection::update_label()
{
    // The line can vanish with its plot while the selected object is still recorded, so each
    // pointer is checked separately.
    if (infinite_line_ && selected_object_ && infinite_line_->label() != nullptr)
        infinite_line_->label()->setText(selected_object_->label_text());
}

}  // namespace tervalis
