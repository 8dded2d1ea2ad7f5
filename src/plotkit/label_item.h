#pragma once

#include <QColor>
#include <QString>

#include "plotkit/graphics_object.h"
#include "plotkit/plotkit.h"

class QGraphicsTextItem;

namespace plotkit {

struct LabelOptions {
    ColorSpec color{};                           // none: the foreground colour
    QString justify = QStringLiteral("center");  // "left", "center" or "right"
    QString size = QStringLiteral("9pt");        // "<n>pt" or "<n>px"
    bool bold = false;
    bool italic = false;
};

// A line of rich text as a graphics widget. Its options stay until they are changed;
// setText changes only the text unless new options are given.
class LabelItem : public GraphicsWidget {
    Q_OBJECT
public:
    using Options = LabelOptions;

    explicit LabelItem(const QString& text = QString(), const Options& options = {},
                       QGraphicsItem* parent = nullptr);

    void setText(const QString& text);
    void setText(const QString& text, const Options& options);
    QString text() const { return text_; }
    Options options() const { return options_; }

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF& constraint = QSizeF()) const override;
    void render_text();
    void place_text();

    QString text_;
    Options options_;
    QGraphicsTextItem* item_;
};

}  // namespace plotkit
