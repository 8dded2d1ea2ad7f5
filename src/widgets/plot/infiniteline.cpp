/*
 * Shows a line's label and highlights its pen while the mouse is over it, as far as the hover mode
 * allows. Hover events reach setMouseHover, which acts only on a change of state.
 */
#include "widgets/plot/infiniteline.h"

namespace tervalis {

CustomInfiniteLine::CustomInfiniteLine(const plotkit::InfiniteLineOptions& options, plotkit::TargetItem* target,
                                       bool show_label_always, int default_z, QGraphicsItem* parent)
    : plotkit::InfiniteLine(options, parent), target_(target), show_label_always_(show_label_always),
      default_z_(default_z)
{
}

void CustomInfiniteLine::hoverEvent(plotkit::HoverEvent* event)
{
    // acceptDrags is asked last, so a line being left or with hovering disabled does not claim the
    // drag.
    setMouseHover(!event->isExit() && hover_mode_ != HoverMode::DISABLED && event->acceptDrags(Qt::LeftButton));
}

void CustomInfiniteLine::setMouseHover(bool hover)
{
    if (hover == mouseHovering())
        return;
    if (!show_label_always_ && label() != nullptr) {
        const bool shown = label()->isVisibleTo(this);
        // Hiding ignores the hover mode, so a label shown before hovering was disabled still goes
        // away.
        if (!hover && shown) {
            label()->hide();
            setZValue(default_z_);
        } else if (hover && !shown && hover_mode_ != HoverMode::DISABLED) {
            label()->show();
            label()->setText(label_text_);
            setZValue(hover_z);
        }
    }
    setMouseHovering(hover);
    if (hover_mode_ == HoverMode::LABEL_AND_PEN) {
        // The target copies the pen just made current, so both change colour together.
        setCurrentPen(hover ? hoverPen() : pen());
        if (target_)
            target_->setPen(currentPen());
    }
    update();
}

}  // namespace tervalis
