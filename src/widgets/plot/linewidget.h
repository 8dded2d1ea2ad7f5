#pragma once

// The 20 x 20 line sample at the head of a curve's caption: the curve's line across the sample
// and its symbol at the centre, as a curve style describes them. A left press is reported.

#include "widgets/plot/dataobjects.h"

#include <QFrame>

namespace tervalis {

class LineWidget : public QFrame {
    Q_OBJECT

public:
    explicit LineWidget(CurveStyle style_dict, QWidget* parent = nullptr);

    // The style painted; the holder replaces it and repaints.
    CurveStyle style_dict;

signals:
    void left_button_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps every press, so none reaches the caption beneath.
    void mousePressEvent(QMouseEvent* event) override;
};

// A cosmetic pen of the colour; round caps above a width of 4.
QPen line_pen(const QString& color, int width, std::optional<Qt::PenStyle> style = std::nullopt);

}  // namespace tervalis
