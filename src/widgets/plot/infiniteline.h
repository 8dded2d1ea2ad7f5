#pragma once

// The vertical line of every cursor, stored marker and indicator: the toolkit's infinite line
// with a hover mode, a target that takes the line's pen, and a label text revealed on hover.

#include "plotkit/infinite_line.h"
#include "plotkit/target_item.h"

#include <QPointer>
#include <QString>

namespace tervalis {

class CustomInfiniteLine : public plotkit::InfiniteLine {
    Q_OBJECT

public:
    enum class HoverMode : int {
        DISABLED = 0,       // hovering changes nothing
        LABEL = 1,          // the label shows label_text and the line rises to hover_z
        LABEL_AND_PEN = 2,  // as LABEL, and the line and its target take the hover pen
    };

    // The z value of any line while hovering reveals its label.
    static constexpr int hover_z = 120;

    // The owner sets the z value itself (default_z is where hovering returns to). With
    // show_label_always the owner alone shows, hides and writes the label.
    explicit CustomInfiniteLine(const plotkit::InfiniteLineOptions& options = {},
                                plotkit::TargetItem* target = nullptr, bool show_label_always = false,
                                int default_z = 100, QGraphicsItem* parent = nullptr);

    HoverMode hover_mode() const { return hover_mode_; }
    // Takes effect at the next hover event.
    void set_hover_mode(HoverMode mode) { hover_mode_ = mode; }
    // What the label shows while hovering reveals it.
    QString label_text() const { return label_text_; }
    void set_label_text(const QString& text) { label_text_ = text; }
    bool show_label_always() const { return show_label_always_; }
    plotkit::TargetItem* target() const { return target_; }
    int default_z() const { return default_z_; }

    // Hovered unless the pointer leaves, the mode is DISABLED, or another item has the left
    // button's drags; a line that cannot be dragged is hovered too.
    void hoverEvent(plotkit::HoverEvent* event) override;
    void setMouseHover(bool hover) override;

private:
    QPointer<plotkit::TargetItem> target_;
    bool show_label_always_;
    int default_z_;
    HoverMode hover_mode_ = HoverMode::DISABLED;
    QString label_text_;
};

}  // namespace tervalis
