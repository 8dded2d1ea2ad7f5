/*
 * Lists curves as pairs of a sample and a name label in a grid, inside an optional frame that can
 * be dragged. The list of entries is the reference: adding or removing one refills the grid from
 * it and then fits the legend's size. The label style is kept in the options, so it applies to
 * later entries as well as present ones. Placement in the parent is left to the anchor base class,
 * which is driven by the offset or by a drag.
 */
#include "plotkit/legend_item.h"

#include <QGraphicsGridLayout>
#include <QPainter>

#include "plotkit/label_item.h"
#include "plotkit/plot_data_item.h"
#include "plotkit/symbols.h"

namespace plotkit {

// The sample has a fixed size of 20 by 20 pixels. It refers to the curve without owning it and
// repaints whenever the curve reports a change.
ItemSample::ItemSample(PlotDataItem* item, QGraphicsItem* parent)
    : GraphicsWidget(parent), item_(item)
{
    setMinimumSize(20, 20);
    setMaximumSize(20, 20);
    resize(20, 20);
    connect(item, &PlotDataItem::sigPlotChanged, this, [this] { update(); });
}

void ItemSample::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The guarded pointer becomes null when the curve is destroyed, which can happen before the
    // sample is gone.
    if (item_.isNull())
        return;
    QPen pen = item_->pen();
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawLine(QPointF(0, 11), QPointF(20, 11));
    if (const std::optional<QString> symbol = item_->symbol()) {
        painter->save();
        // Moves the origin to the sample's centre for the symbol, whose size is capped at 20 to
        // fit. Save and restore keep the shift from leaking into later painting.
        painter->translate(10, 10);
        draw_symbol(painter, *symbol, std::min(item_->symbolSize(), 20.0), item_->symbolPen(),
                    item_->symbolBrush());
        painter->restore();
    }
}

LegendItem::LegendItem(const LegendOptions& options, QGraphicsItem* parent)
    : GraphicsWidget(parent), GraphicsWidgetAnchor(this), options_(options),
      layout_(new QGraphicsGridLayout)
{
    layout_->setContentsMargins(5, 5, 5, 5);
    layout_->setVerticalSpacing(options.verSpacing);
    layout_->setHorizontalSpacing(options.horSpacing);
    setLayout(layout_);
    if (options.size)
        setGeometry(QRectF(QPointF(0, 0), *options.size));
    // Anchoring needs a parent item; without one it waits for setParentItem.
    if (parent != nullptr && options.offset)
        anchorByOffset(*options.offset);
}

// Applies the stored offset again. A drag does not change that offset, so a new parent brings the
// legend back to it.
void LegendItem::setParentItem(QGraphicsItem* parent)
{
    GraphicsWidget::setParentItem(parent);
    if (parent != nullptr && options_.offset)
        anchorByOffset(*options_.offset);
}

void LegendItem::setOffset(const QPointF& offset)
{
    options_.offset = offset;
    anchorByOffset(offset);
}

// The layout takes the sample in as a child of the legend when the entries are laid out, while the
// label gets its parent here.
void LegendItem::addItem(PlotDataItem* item, const QString& name)
{
    QGraphicsWidget* sample = options_.sampleType ? options_.sampleType(item) : new ItemSample(item);
    LabelOptions label;
    label.color = options_.labelTextColor;
    label.justify = QStringLiteral("left");
    label.size = options_.labelTextSize;
    // Names are shown as they are, not read as rich text.
    entries_.append({item, sample, new LabelItem(name.toHtmlEscaped(), label, this)});
    // When this signal arrives only the QObject part of the curve is left, so removeItem may
    // compare and disconnect the pointer but must not call the curve's own methods.
    connect(item, &QObject::destroyed, this, [this, item] { removeItem(item); });
    lay_out_entries();
}

// Removes the first entry of this curve and does nothing when there is none.
void LegendItem::removeItem(PlotDataItem* item)
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item != item)
            continue;
        const Entry entry = entries_.takeAt(i);
        // Both widgets leave the layout before they are deleted, so it holds no dangling pointers.
        layout_->removeItem(entry.sample);
        layout_->removeItem(entry.label);
        delete entry.sample;
        delete entry.label;
        // Drops the destroyed connection too, so a removed curve no longer calls back into the
        // legend.
        disconnect(item, nullptr, this, nullptr);
        lay_out_entries();
        return;
    }
}

// Ends because the front entry's curve is always found, so each call shortens the list.
void LegendItem::clear()
{
    while (!entries_.isEmpty())
        removeItem(entries_.front().item);
}

QList<std::pair<QGraphicsWidget*, LabelItem*>> LegendItem::items() const
{
    QList<std::pair<QGraphicsWidget*, LabelItem*>> list;
    for (const Entry& entry : entries_)
        list.append({entry.sample, entry.label});
    return list;
}

LabelItem* LegendItem::labelOf(PlotDataItem* item) const
{
    for (const Entry& entry : entries_) {
        if (entry.item == item)
            return entry.label;
    }
    return nullptr;
}

// Refills the grid from scratch, which closes the gap of a removed entry. Taking items out does
// not delete them. Each entry uses two grid columns: with colCount 2, the entry at index 3 goes to
// row 1, its sample in column 2 and its label in column 3.
void LegendItem::lay_out_entries()
{
    while (layout_->count() > 0)
        layout_->removeAt(layout_->count() - 1);
    const int columns = std::max(1, options_.colCount);
    for (int i = 0; i < entries_.size(); ++i) {
        const int row = i / columns;
        const int column = 2 * (i % columns);
        layout_->addItem(entries_[i].sample, row, column);
        layout_->addItem(entries_[i].label, row, column + 1);
    }
    updateSize();
}

// Leaves a fixed size alone. Otherwise the cached hints are discarded before the preferred size is
// read, and activate arranges the entries at once instead of at a later layout request.
void LegendItem::updateSize()
{
    if (options_.size)
        return;
    layout_->invalidate();
    resize(entries_.isEmpty() ? QSizeF(0, 0) : layout_->effectiveSizeHint(Qt::PreferredSize));
    layout_->activate();
}

void LegendItem::setPen(const QPen& pen)
{
    options_.pen = pen;
    update();
}

void LegendItem::setBrush(const QBrush& brush)
{
    options_.brush = brush;
    update();
}

QColor LegendItem::labelTextColor() const
{
    return options_.labelTextColor.isNone() ? config_options().foreground
                                            : options_.labelTextColor.color();
}

void LegendItem::setLabelTextColor(const ColorSpec& color)
{
    options_.labelTextColor = mkColor(color);
    label_style_changed();
}

void LegendItem::setLabelTextSize(const QString& size)
{
    options_.labelTextSize = size;
    label_style_changed();
}

void LegendItem::label_style_changed()
{
    for (const Entry& entry : entries_) {
        // Starts from the label's own options to keep its justification and font style. Its text
        // is already escaped and is passed on as it is; escaping it again would show the entities.
        LabelOptions label = entry.label->options();
        label.color = options_.labelTextColor;
        label.size = options_.labelTextSize;
        entry.label->setText(entry.label->text(), label);
    }
    updateSize();
    update();
}

void LegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!options_.frame)
        return;
    painter->setPen(options_.pen);
    painter->setBrush(options_.brush);
    painter->drawRect(rect());
}

void LegendItem::hoverEvent(HoverEvent* event)
{
    if (!event->isExit())
        event->acceptDrags(Qt::LeftButton);
}

void LegendItem::mouseDragEvent(MouseDragEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Adds the pointer's step since the last event to the current position, then anchors to the
    // corner that is nearest from there.
    autoAnchor(pos() + (event->pos() - event->lastPos()));
}

}  // namespace plotkit
