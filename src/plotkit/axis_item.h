#pragma once

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <optional>
#include <vector>

#include "plotkit/graphics_object.h"

namespace plotkit {

class ViewBox;

// Tick positions of an axis and the distance between neighbouring ticks, in data units.
struct Ticks {
    double spacing = 0;
    std::vector<double> values;
};

// Which tick labels are drawn: every label, except one that was moved inside the axis at an
// end (`moved` differs from `centred`, its box centred on the tick) and would cover a
// neighbour's centred box.
std::vector<bool> shown_tick_labels(const std::vector<QRectF>& centred, const std::vector<QRectF>& moved);

// An axis beside a view box: a line with ticks and tick labels, an optional label shown as
// "text (units)", and an optional grid that the view draws. The tick step is a "nice" step
// (1, 2 or 5 times a power of ten), the smallest at which neighbouring labels do not overlap.
// Tick values and units are drawn as they are: the toolkit never rescales them with an SI
// prefix, so enableAutoSIPrefix only records the switch.
class AxisItem : public GraphicsWidget {
    Q_OBJECT
public:
    // `orientation` is "left", "bottom", "right" or "top".
    explicit AxisItem(const QString& orientation, QGraphicsItem* parent = nullptr);
    ~AxisItem() override;

    QString orientation() const { return orientation_; }
    bool isHorizontal() const;

    // No text and no units clear the label; empty texts count as none.
    void setLabel(const std::optional<QString>& text = std::nullopt,
                  const std::optional<QString>& units = std::nullopt);
    QString labelString() const;
    void enableAutoSIPrefix(bool enable = true) { auto_si_prefix_ = enable; }
    bool autoSIPrefixEnabled() const { return auto_si_prefix_; }
    // Opacity of the grid lines, 0 (no grid) to 1.
    void setGrid(double alpha);
    double grid() const { return grid_; }
    void setTickFont(const QFont& font);
    QFont tickFont() const { return font_; }

    void linkToView(ViewBox* view);
    ViewBox* linkedView() const;

    // Ticks for the range [min, max] drawn over `size` pixels.
    virtual Ticks tickValues(double min, double max, double size) const;
    virtual QStringList tickStrings(const std::vector<double>& values, double spacing) const;
    // Ticks of the linked view's current range.
    Ticks currentTicks() const;

protected:
    // The least distance in pixels between the ticks of the given labels.
    double requiredSpacing(const QStringList& labels) const;
    // The tick distance below which no step is tried, in pixels.
    double minimumSpacing() const;

private:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF& constraint = QSizeF()) const override;

    void view_changed();
    double axis_position(double value) const;
    double view_length() const;
    double text_height() const;

    QString orientation_;
    std::optional<QString> label_text_;
    std::optional<QString> label_units_;
    bool auto_si_prefix_ = true;
    double grid_ = 0;
    QFont font_;
    QPointer<ViewBox> view_;
    QMetaObject::Connection view_connection_;
    double label_width_ = 0;  // widest tick label so far (vertical axes only grow)
    mutable std::optional<Ticks> ticks_;
};

}  // namespace plotkit
