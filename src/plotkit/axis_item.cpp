/*
 * Draws a plot axis beside a linked view: its line, ticks at round values, their labels and a
 * title. A transform change of the view drops the cached ticks; currentTicks() works them out
 * again from the view's range and length, and paint() places them through the view's mapping. On a
 * vertical axis the widest tick label met so far also sets the width that sizeHint() asks for.
 */
#include "plotkit/axis_item.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "plotkit/plotkit.h"
#include "plotkit/view_box.h"

namespace plotkit {
namespace {

constexpr double tick_length = 5;
constexpr double text_gap = 3;
constexpr double label_gap = 10;
// Bounds the list multiples() builds: a range that needs more gives no values, not a shortened
// list.
constexpr std::size_t max_ticks = 2000;
constexpr double unbounded = 1e7;

// The smallest step of 1, 2 or 5 times a power of ten that is not below `value`.
double nice_step(double value)
{
    // For 30 the power is 10, and of 10, 20 and 50 the last is the first not below 30. The
    // tolerance keeps a value that rounding left just above a step from skipping to the next.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double mantissa : {1.0, 2.0, 5.0, 10.0}) {
        if (mantissa * power >= value * (1 - 1e-12))
            return mantissa * power;
    }
    return 10 * power;
}

// The nice step after `step`: 1 -> 2 -> 5 -> 10.
double next_nice_step(double step)
{
    // The 1e-9 holds a power of ten in its own decade when its logarithm comes out slightly low. A
    // step of 0.2 has power 0.1 and mantissa 2, so 0.5 follows.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = std::round(step / power);
    if (mantissa < 1.5)
        return 2 * power;
    if (mantissa < 3.5)
        return 5 * power;
    return 10 * power;
}

std::vector<double> multiples(double min, double max, double step)
{
    std::vector<double> values;
    // Whole multiples are counted instead of adding up the step, so rounding errors do not pile
    // up. From -3 to 7 by 5, k runs from 0 to 1 and gives 0 and 5; the 1e-9 keeps a bound that is
    // itself a multiple.
    const double first = std::ceil(min / step - 1e-9);
    const double last = std::floor(max / step + 1e-9);
    // The negated comparison also catches NaN, which would pass a plain "too many" test.
    if (!(last - first < static_cast<double>(max_ticks)))
        return values;
    for (double k = first; k <= last; ++k) {
        const double value = k * step;
        // Also turns the negative zero that ceil gives for -0.6 into plain zero.
        values.push_back(std::abs(value) < step * 1e-9 ? 0.0 : value);
    }
    return values;
}

}  // namespace

AxisItem::AxisItem(const QString& orientation, QGraphicsItem* parent)
    : GraphicsWidget(parent), orientation_(orientation)
{
    font_.setPointSizeF(9);
    if (isHorizontal())
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

AxisItem::~AxisItem()
{
    // linkToView() handed this pointer to the view, so it is withdrawn before the axis goes.
    if (!view_.isNull())
        view_->unregisterAxis(this);
}

bool AxisItem::isHorizontal() const
{
    return orientation_ == QLatin1String("bottom") || orientation_ == QLatin1String("top");
}

void AxisItem::setLabel(const std::optional<QString>& text, const std::optional<QString>& units)
{
    // Empty text is stored as no value, so labelString() has one case to test; a label appearing
    // or going changes sizeHint(), hence updateGeometry().
    label_text_ = text && !text->isEmpty() ? text : std::nullopt;
    label_units_ = units && !units->isEmpty() ? units : std::nullopt;
    updateGeometry();
    update();
}

QString AxisItem::labelString() const
{
    if (label_text_ && label_units_)
        return QStringLiteral("%1 (%2)").arg(*label_text_, *label_units_);
    if (label_text_)
        return *label_text_;
    if (label_units_)
        return QStringLiteral("(%1)").arg(*label_units_);
    return {};
}

void AxisItem::setGrid(double alpha)
{
    grid_ = alpha;
    // The view is repainted, not the axis, whose own paint() does not use grid_.
    if (!view_.isNull())
        view_->update();
}

void AxisItem::setTickFont(const QFont& font)
{
    font_ = font;
    // The step was chosen by label widths in the old font.
    ticks_.reset();
    updateGeometry();
    update();
}

ViewBox* AxisItem::linkedView() const
{
    return view_;
}

void AxisItem::linkToView(ViewBox* view)
{
    // The old view is released while view_ still points at it; nullptr as the new view just
    // unlinks.
    if (!view_.isNull())
        view_->unregisterAxis(this);
    disconnect(view_connection_);
    view_ = view;
    ticks_.reset();
    if (view == nullptr)
        return;
    view->registerAxis(this);
    view_connection_ = connect(view, &ViewBox::sigTransformChanged, this, [this] { view_changed(); });
    // The signal reports later changes only, so the present state is taken over here.
    view_changed();
}

double AxisItem::requiredSpacing(const QStringList& labels) const
{
    const QFontMetricsF metrics(font_);
    // Labels of a vertical axis are stacked, so their height decides and `labels` is not read.
    if (!isHorizontal())
        return metrics.height() + label_gap / 2;
    double widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return widest + label_gap;
}

double AxisItem::minimumSpacing() const
{
    return isHorizontal() ? 60 : 40;
}

Ticks AxisItem::tickValues(double min, double max, double size) const
{
    // Written negated so that NaN is turned away along with empty and reversed ranges.
    if (!(max > min) || !(size > 0) || !std::isfinite(min) || !std::isfinite(max))
        return {};
    // On a horizontal axis, 0 to 100 over 600 pixels with 60 as minimum gives a step of 10,
    // spanning 60 pixels. If the labels need 70, the next step, 20, spans 120 and is taken.
    const double per_pixel = (max - min) / size;
    double step = nice_step(per_pixel * minimumSpacing());
    // Three widenings multiply the step by ten; after twelve it is used without a further check,
    // so the loop ends even when no step fits.
    for (int attempt = 0; attempt < 12; ++attempt) {
        std::vector<double> values = multiples(min, max, step);
        if (step / per_pixel >= requiredSpacing(tickStrings(values, step)))
            return {step, std::move(values)};
        step = next_nice_step(step);
    }
    return {step, multiples(min, max, step)};
}

QStringList AxisItem::tickStrings(const std::vector<double>& values, double spacing) const
{
    // A step of 0.05 gives 1.3, rounded up to 2 decimals; steps of 1 and above give none. The 1e-9
    // keeps 0.1 at one decimal.
    const int decimals =
        spacing > 0 ? std::max(0, static_cast<int>(std::ceil(-std::log10(spacing) - 1e-9))) : 0;
    QStringList strings;
    for (double value : values)
        strings << QString::number(value, 'f', std::min(decimals, 15));
    return strings;
}

Ticks AxisItem::currentTicks() const
{
    if (!ticks_) {
        // Returned without filling ticks_, so the empty result is not kept for a view linked
        // later.
        if (view_.isNull())
            return {};
        const ViewRange range = view_->viewRange();
        const Range& r = isHorizontal() ? range.x : range.y;
        ticks_ = tickValues(r.min, r.max, view_length());
    }
    return *ticks_;
}

double AxisItem::view_length() const
{
    if (view_.isNull())
        return 0;
    return isHorizontal() ? view_->size().width() : view_->size().height();
}

double AxisItem::axis_position(double value) const
{
    // The value goes into both coordinates and the axis's own one is read back. view_ is not
    // tested here: callers must have a linked view, as paint() ensures.
    const QPointF in_view = view_->mapFromView(QPointF(value, value));
    const QPointF here = mapFromItem(view_, in_view);
    return isHorizontal() ? here.x() : here.y();
}

double AxisItem::text_height() const
{
    return QFontMetricsF(font_).height();
}

void AxisItem::view_changed()
{
    ticks_.reset();
    if (!isHorizontal() && !view_.isNull()) {
        const Ticks ticks = currentTicks();
        const QFontMetricsF metrics(font_);
        double widest = 0;
        for (const QString& label : tickStrings(ticks.values, ticks.spacing))
            widest = std::max(widest, metrics.horizontalAdvance(label));
        // The width only grows, so the layout does not jump back and forth as labels get shorter
        // and longer while the range moves.
        if (widest > label_width_) {
            label_width_ = widest;
            updateGeometry();
        }
    }
    update();
}

QSizeF AxisItem::sizeHint(Qt::SizeHint which, const QSizeF& constraint) const
{
    const double label = labelString().isEmpty() ? 0 : text_height() + text_gap;
    if (isHorizontal()) {
        const double height = tick_length + text_gap + text_height() + label + 2;
        if (which == Qt::MaximumSize)
            return {unbounded, height};
        return {which == Qt::MinimumSize ? 0.0 : 100.0, height};
    }
    // The floor of 30 reserves room before labels are measured: without a title the width is then
    // 5 + 3 + 30 + 3 = 41.
    const double width = tick_length + text_gap + std::max(label_width_, 30.0) + text_gap + label;
    if (which == Qt::MaximumSize)
        return {width, unbounded};
    return {width, which == Qt::MinimumSize ? 0.0 : 100.0};
    Q_UNUSED(constraint)
}

// Hides a label that was moved off its tick and now overlaps a neighbour's centred place; unmoved
// labels stay. Labels 40 wide centred at 2 and 50 in an axis starting at 0: the first moves to
// 0..40, meets the second at 30..70 and is hidden.
std::vector<bool> shown_tick_labels(const std::vector<QRectF>& centred, const std::vector<QRectF>& moved)
{
    const std::size_t n = std::min(centred.size(), moved.size());
    std::vector<bool> shown(n, true);
    const auto covers = [&](std::size_t i, std::size_t j) { return j < n && moved[i].intersects(centred[j]); };
    for (std::size_t i = 0; i < n; ++i)
        if (moved[i] != centred[i] && ((i > 0 && covers(i, i - 1)) || covers(i, i + 1)))
            shown[i] = false;
    return shown;
}

void AxisItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QColor foreground = config_options().foreground;
    painter->setPen(mkPen(foreground, 1));
    painter->setFont(font_);
    const QRectF area = rect();
    const bool horizontal = isHorizontal();
    // For these two the view lies past the bottom or right edge, so ticks and labels are measured
    // back from there.
    const bool far_side = orientation_ == QLatin1String("top") ||
                          orientation_ == QLatin1String("left");
    // The axis line lies on the side facing the view.
    if (horizontal) {
        const double y = far_side ? area.bottom() : area.top();
        painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    } else {
        const double x = far_side ? area.right() : area.left();
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    if (!view_.isNull()) {
        const Ticks ticks = currentTicks();
        const QStringList labels = tickStrings(ticks.values, ticks.spacing);
        const QFontMetricsF metrics(font_);
        const double h = metrics.height();
        // Each label centred on its tick, then moved inside the axis at the ends.
        std::vector<QRectF> centred;
        std::vector<QRectF> boxes;
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            const double position = axis_position(ticks.values[i]);
            const double width = metrics.horizontalAdvance(labels.value(static_cast<int>(i)));
            if (horizontal) {
                const double y0 = far_side ? area.bottom() : area.top();
                const double sign = far_side ? -1 : 1;
                painter->drawLine(QPointF(position, y0), QPointF(position, y0 + sign * tick_length));
                QRectF box(position - width / 2,
                           far_side ? y0 - tick_length - text_gap - h : y0 + tick_length + text_gap, width, h);
                centred.push_back(box);
                // The inner max keeps the upper bound from falling below the lower, which
                // std::clamp forbids, when a label is wider than the axis.
                box.moveLeft(std::clamp(box.left(), area.left(), std::max(area.left(), area.right() - width)));
                boxes.push_back(box);
            } else {
                const double x0 = far_side ? area.right() : area.left();
                const double sign = far_side ? -1 : 1;
                painter->drawLine(QPointF(x0, position), QPointF(x0 + sign * tick_length, position));
                QRectF box(far_side ? x0 - tick_length - text_gap - width : x0 + tick_length + text_gap,
                           position - h / 2, width, h);
                centred.push_back(box);
                box.moveTop(std::clamp(box.top(), area.top(), std::max(area.top(), area.bottom() - h)));
                boxes.push_back(box);
            }
        }
        const std::vector<bool> shown = shown_tick_labels(centred, boxes);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (shown[i])
                painter->drawText(boxes[i], Qt::AlignCenter, labels.value(static_cast<int>(i)));
    }
    const QString label = labelString();
    if (label.isEmpty())
        return;
    const double h = text_height();
    if (horizontal) {
        const QRectF box(area.left(), far_side ? area.top() : area.bottom() - h, area.width(), h);
        painter->drawText(box, Qt::AlignCenter, label);
        return;
    }
    painter->save();
    // With the origin halfway along the outer edge, the rotation turns x along the axis and y
    // inwards, so the title's height extends into the area on either side.
    painter->translate(far_side ? area.left() : area.right(), area.center().y());
    painter->rotate(far_side ? -90 : 90);
    painter->drawText(QRectF(-area.height() / 2, 0, area.height(), h), Qt::AlignCenter, label);
    painter->restore();
}

}  // namespace plotkit
