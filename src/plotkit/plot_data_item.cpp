/*
 * Turns a curve's samples into pixels. setData stores two equally long arrays, builds the sampler
 * over them and works out the finite bounds that dataBounds reports. paint takes from the sampler
 * a shape reduced to the current view, draws it, and then puts the symbols on top one sample at a
 * time. The style setters leave the samples alone and end in a repaint and sigPlotChanged.
 */
#include "plotkit/plot_data_item.h"

#include <QPainter>

#include <cmath>
#include <numeric>

#include "plotkit/curve_sampler.h"
#include "plotkit/symbols.h"
#include "plotkit/view_box.h"

namespace plotkit {
namespace {

// Smallest and largest finite value, or nothing when there is none. NaN and infinities are
// skipped, so {NaN, 3, -1, inf} gives [-1, 3].
std::optional<Range> finite_range(const std::vector<double>& values)
{
    std::optional<Range> range;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        if (!range)
            range = Range{v, v};
        range->min = std::min(range->min, v);
        range->max = std::max(range->max, v);
    }
    return range;
}

}  // namespace

PlotDataItem::PlotDataItem(PlotDataOptions options, QGraphicsItem* parent)
    : GraphicsObject(parent), name_(std::move(options.name)), pen_(options.pen),
      symbol_(std::move(options.symbol)), symbol_size_(options.symbolSize),
      symbol_brush_(options.symbolBrush), symbol_pen_(options.symbolPen)
{
    setFlag(QGraphicsItem::ItemSendsGeometryChanges);
    // Run even for empty options, so sampler_ exists from construction on and the drawing code can
    // use it without a null test.
    setData(std::move(options.x), std::move(options.y));
}

PlotDataItem::~PlotDataItem() = default;

void PlotDataItem::setData(Samples x, Samples y)
{
    if (x.empty() && !y.empty()) {
        std::vector<double> numbers(y.size());
        std::iota(numbers.begin(), numbers.end(), 0.0);
        x = Samples(std::move(numbers));
    }
    const std::size_t count = std::min(x.size(), y.size());
    // With 5 values in x and 3 in y the count is 3: y passes through still sharing its buffer,
    // while x is copied into a new array of its first 3.
    const auto cut = [count](const Samples& samples) {
        if (samples.size() == count)
            return samples;
        return Samples(std::vector<double>(samples.values().begin(), samples.values().begin() + qsizetype(count)));
    };
    x_ = cut(x);
    y_ = cut(y);
    // Built after x_ and y_ are assigned, because it is given raw pointers into their arrays.
    sampler_ = std::make_unique<CurveSampler>(x_.values().data(), y_.values().data(), count);
    const std::optional<Range> xr = finite_range(x_.values());
    const std::optional<Range> yr = finite_range(y_.values());
    bounds_ = xr && yr ? std::optional<ViewRange>(ViewRange{*xr, *yr}) : std::nullopt;
    shape_.reset();
    update();
    if (ViewBox* view = getViewBox())
        view->itemBoundsChanged();
    emit sigPlotChanged(this);
}

void PlotDataItem::setPen(const QPen& pen)
{
    pen_ = pen;
    style_changed();
}

void PlotDataItem::setSymbol(const std::optional<QString>& symbol)
{
    symbol_ = symbol;
    style_changed();
}

void PlotDataItem::setSymbolSize(double size)
{
    symbol_size_ = size;
    style_changed();
}

void PlotDataItem::setSymbolBrush(const QBrush& brush)
{
    symbol_brush_ = brush;
    style_changed();
}

void PlotDataItem::setSymbolPen(const QPen& pen)
{
    symbol_pen_ = pen;
    style_changed();
}

void PlotDataItem::style_changed()
{
    update();
    emit sigPlotChanged(this);
}

std::optional<ViewRange> PlotDataItem::dataBounds() const
{
    return bounds_;
}

void PlotDataItem::viewTransformChanged()
{
    shape_.reset();
    GraphicsObject::viewTransformChanged();
}

QVariant PlotDataItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == QGraphicsItem::ItemVisibleHasChanged) {
        if (ViewBox* view = getViewBox())
            view->itemBoundsChanged();
    }
    return GraphicsObject::itemChange(change, value);
}

QRectF PlotDataItem::boundingRect() const
{
    const ViewBox* view = getViewBox();
    if (view == nullptr)
        return {};
    // With a 400 by 300 view and symbols of size 10 the rectangle runs from -10 to 410 and from
    // -10 to 310, leaving room for symbols centred on the edge.
    const double margin = symbol_ ? symbol_size_ : 2;
    return QRectF(QPointF(0, 0), view->size()).adjusted(-margin, -margin, margin, margin);
}

// The shape depends on the samples and on the view's transform and width, so setData and
// viewTransformChanged drop it while style changes keep it. Needs a view box; paint checks for one
// first.
const CurveShape& PlotDataItem::cached_shape() const
{
    if (!shape_) {
        const ViewBox* view = getViewBox();
        shape_ = sampler_->shape(view->viewTransform(), view->size().width());
    }
    return *shape_;
}

void PlotDataItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const ViewBox* view = getViewBox();
    if (view == nullptr || x_.empty())
        return;
    const std::vector<double>& xs = x_.values();
    const std::vector<double>& ys = y_.values();
    if (pen_.style() != Qt::NoPen) {
        const CurveShape& shape = cached_shape();
        const double width = std::max(1.0, pen_.widthF());
        // Spans are whole pixel columns: filled without antialiasing they cost a few spans each.
        const bool antialias = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, false);
        // A pen 3 wide moves the left edge by -1 and the right edge by +1, so a one pixel column
        // becomes 3 wide; width 1 changes nothing.
        for (const QRectF& span : shape.spans)
            painter->fillRect(span.adjusted((1 - width) / 2, 0, (width - 1) / 2, 0), pen_.brush());
        painter->setRenderHint(QPainter::Antialiasing, antialias);
        QPen pen = pen_;
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(shape.line);
    }
    if (!symbol_)
        return;
    const QPainterPath unit = symbol_path(*symbol_);
    if (unit.isEmpty())
        return;
    const QPainterPath path = QTransform::fromScale(symbol_size_, symbol_size_).map(unit);
    QPen outline = symbol_pen_;
    outline.setCosmetic(true);
    painter->setPen(outline);
    painter->setBrush(symbol_brush_);
    const ViewTransform t = view->viewTransform();
    // Widened by the symbol size, so a sample just outside the view still shows the part of its
    // symbol that reaches in.
    const QRectF visible = QRectF(QPointF(0, 0), view->size())
                               .adjusted(-symbol_size_, -symbol_size_, symbol_size_, symbol_size_);
    const auto [begin, end] = sampler_->visibleRange(t, view->size().width());
    const QTransform base = painter->transform();
    for (std::size_t i = begin; i < end; ++i) {
        const QPointF p = t.map(xs[i], ys[i]);
        if (!visible.contains(p))
            continue;
        // Set afresh from base each time, so offsets do not add up from sample to sample.
        painter->setTransform(QTransform::fromTranslate(p.x(), p.y()) * base);
        painter->drawPath(path);
    }
    painter->setTransform(base);
}

}  // namespace plotkit
