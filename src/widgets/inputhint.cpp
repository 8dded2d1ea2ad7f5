/*
 * Keeps one note window for the whole program, made at the first request and reused for whichever
 * field asks next. While the note is visible it filters the application's events to learn when to
 * go, without consuming them. Each way of ending it, by event, timeout or the field's destruction,
 * runs through dismiss, which undoes what show_for set up.
 */
#include "widgets/inputhint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QTimer>
#include <QWindow>
#include <QToolTip>

#include <algorithm>

namespace tervalis {
namespace {

constexpr int shown_ms = 10000;

// A modifier pressed alone types nothing, so reaching for Shift before a capital leaves the note
// standing.
bool is_modifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// A tool tip look-alike that lets every click and key through to the windows under it.
class HintLabel : public QLabel {
public:
    HintLabel()
        : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                              Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setTextFormat(Qt::PlainText);
        setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &HintLabel::dismiss);
    }

    void show_for(QWidget* field, const QString& text)
    {
        // The old field's connection is dropped first, or its destruction would later take away a
        // note that now belongs to another field.
        if (field_ != field) {
            disconnect(field_gone_);
            field_ = field;
            field_gone_ = connect(field, &QObject::destroyed, this, &HintLabel::dismiss);
        }
        // Cancels a removal that the current key press has queued: this is how a refused key keeps
        // the note up.
        pending_ = false;
        setText(text);
        // The size has to follow the new text before place() reads width() and height().
        adjustSize();
        place();
        // The filter goes in only when the note turns visible and comes out in dismiss, so the two
        // stay paired over repeated calls.
        if (!isVisible()) {
            qApp->installEventFilter(this);
            show();
            pass_input_through();
        }
        raise();
        // Starting a running timer again gives the renewed note its full time.
        timer_.start(shown_ms);
    }

    void dismiss()
    {
        timer_.stop();
        pending_ = false;
        disconnect(field_gone_);
        field_ = nullptr;
        if (isVisible()) {
            qApp->removeEventFilter(this);
            hide();
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStylePainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, option);
        // Ended before the base class paints the text, as two painters may not be active on one
        // widget at once.
        painter.end();
        QLabel::paintEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            dismiss();
            break;
        case QEvent::KeyPress:
            // Goes unless the field refuses this key too and shows the note again.
            if (!is_modifier(static_cast<QKeyEvent*>(event)->key()) && !pending_) {
                // The filter sees the key before the field does. The zero timer runs once the key
                // has been handled: if the field refused it, show_for has cleared pending_ and the
                // note stays, otherwise it goes.
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    if (pending_)
                        dismiss();
                });
            }
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            // Events of every object in the program pass here, so only the field's own count.
            if (watched == field_)
                dismiss();
            break;
        case QEvent::WindowDeactivate:
            if (field_ && watched == field_->window())
                dismiss();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Qt's X11 plug-in gives the window no input region only when the flag changes on a shown
    // window, so it is changed there.
    void pass_input_through()
    {
        QWindow* window = windowHandle();
        if (window == nullptr)
            return;
        const Qt::WindowFlags flags = window->flags();
        window->setFlags(flags & ~Qt::WindowTransparentForInput);
        window->setFlags(flags);
    }

    // Under the field, or over it where the screen ends below.
    void place()
    {
        QPoint at = field_->mapToGlobal(QPoint(0, field_->height()));
        if (const QScreen* screen = field_->screen()) {
            const QRect area = screen->availableGeometry();
            // With the area's bottom at 1079, a field from 1050 to 1074 and a note 30 high, 1074 +
            // 30 passes the edge, and the note goes to 1050 - 30 = 1020.
            if (at.y() + height() > area.bottom())
                at.setY(field_->mapToGlobal(QPoint(0, 0)).y() - height());
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // requires; a note wider than the screen starts at its left edge.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        }
        move(at);
    }

    QPointer<QWidget> field_;
    QMetaObject::Connection field_gone_;
    QTimer timer_;
    bool pending_ = false;
};

// Returned by reference so that show_input_hint can fill it; it turns null by itself if the label
// is destroyed.
QPointer<HintLabel>& label()
{
    static QPointer<HintLabel> made;
    return made;
}

}  // namespace

void show_input_hint(QWidget* field, const QString& text)
{
    if (field == nullptr || !field->isVisible())
        return;
    if (!label())
        label() = new HintLabel;
    label()->show_for(field, text);
}

void hide_input_hint()
{
    // Hiding never creates the label.
    if (label())
        label()->dismiss();
}

QLabel* shown_input_hint()
{
    return label() && label()->isVisible() ? label().data() : nullptr;
}

}  // namespace tervalis
