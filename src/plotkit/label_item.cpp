/*
 * Shows rich text through a child text item and positions it inside the widget's rectangle. New
 * text or options go through render_text, which styles the document, reports the new size hint to
 * the layout and places the text; a resize only places it again.
 */
#include "plotkit/label_item.h"

#include <QFont>
#include <QGraphicsTextItem>
#include <QTextDocument>

namespace plotkit {

LabelItem::LabelItem(const QString& text, const Options& options, QGraphicsItem* parent)
    : GraphicsWidget(parent), options_(options), item_(new QGraphicsTextItem(this))
{
    // Keeps the child from taking mouse presses, so they go on to the items beneath it.
    item_->setAcceptedMouseButtons(Qt::NoButton);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void LabelItem::setText(const QString& text)
{
    text_ = text;
    render_text();
}

void LabelItem::setText(const QString& text, const Options& options)
{
    options_ = options;
    setText(text);
}

// A number that cannot be read, or one below 1, gives size 1. A size without "px" or "pt" leaves
// the font's current size unchanged.
void LabelItem::render_text()
{
    QFont font = item_->font();
    const QString size = options_.size.trimmed();
    if (size.endsWith(QLatin1String("px")))
        font.setPixelSize(std::max(1, size.chopped(2).trimmed().toInt()));
    else if (size.endsWith(QLatin1String("pt")))
        font.setPointSizeF(std::max(1.0, size.chopped(2).trimmed().toDouble()));
    font.setBold(options_.bold);
    font.setItalic(options_.italic);
    // Each change of the document lays it out again: the font and the margin are set only when
    // they change, and before the text, so that a label is laid out once.
    if (font != item_->font())
        item_->setFont(font);
    const QColor color = options_.color.isNone() ? config_options().foreground : options_.color.color();
    item_->setDefaultTextColor(color);
    QTextDocument* document = item_->document();
    if (document->documentMargin() != 1)
        document->setDocumentMargin(1);
    item_->setHtml(text_);
    // The layout may keep the widget's size, in which case no resize event follows; the text is
    // therefore placed here as well.
    updateGeometry();
    place_text();
}

// The minimum and preferred sizes are both the laid out text's size.
QSizeF LabelItem::sizeHint(Qt::SizeHint which, const QSizeF& constraint) const
{
    if (which == Qt::MaximumSize)
        return QGraphicsWidget::sizeHint(which, constraint);
    const QRectF bounds = item_->boundingRect();
    return bounds.size();
}

void LabelItem::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    GraphicsWidget::resizeEvent(event);
    place_text();
}

// Centres the text vertically. In an area 100 wide, text 40 wide starts at 30 for "center" and at
// 60 for "right"; other values leave it at 0.
void LabelItem::place_text()
{
    const QRectF bounds = item_->boundingRect();
    const QRectF area = rect();
    double x = 0;
    if (options_.justify == QLatin1String("center"))
        x = (area.width() - bounds.width()) / 2;
    else if (options_.justify == QLatin1String("right"))
        x = area.width() - bounds.width();
    item_->setPos(x, (area.height() - bounds.height()) / 2);
}

}  // namespace plotkit
