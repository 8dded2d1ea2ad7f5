/*
 * Listens to the raw X11 events of the application and turns a window manager's request to close
 * one given window into a call of a handler. The constructor looks up the two atoms that mark such
 * a request and installs the filter only when both exist; the destructor takes it out again. Built
 * without X11 support, the filter lets every event pass.
 */
#include "widgets/blockedclose.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#ifdef TERVALIS_X11_WINDOWS
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <utility>

namespace tervalis {

#ifdef TERVALIS_X11_WINDOWS
namespace {

// The 1 asks only for an atom that already exists, so none is created; a missing atom or a failed
// request gives XCB_NONE, which is 0.
xcb_atom_t existing_atom(xcb_connection_t* connection, const QByteArray& name)
{
    xcb_intern_atom_reply_t* answer = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t atom = answer ? answer->atom : XCB_NONE;
    std::free(answer);
    return atom;
}

}  // namespace
#endif

BlockedClose::BlockedClose(QWidget& window, std::function<void()> asked) : window_(&window), asked_(std::move(asked))
{
#ifdef TERVALIS_X11_WINDOWS
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // On another platform plugin, such as Wayland, both atoms stay 0 and no filter is installed.
    if (!x11 || !x11->connection())
        return;
    protocols_ = existing_atom(x11->connection(), QByteArrayLiteral("WM_PROTOCOLS"));
    delete_window_ = existing_atom(x11->connection(), QByteArrayLiteral("WM_DELETE_WINDOW"));
    if (protocols_ && delete_window_)
        QCoreApplication::instance()->installNativeEventFilter(this);
#endif
}

BlockedClose::~BlockedClose()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool BlockedClose::nativeEventFilter(const QByteArray& type, void* message, qintptr* result)
{
    Q_UNUSED(result);
#ifdef TERVALIS_X11_WINDOWS
    if (type != QByteArrayLiteral("xcb_generic_event_t") || !window_ || !window_->windowHandle())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client, as these requests are: 161 & 0x7f
    // gives 33, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != delete_window_ ||
        client->window != xcb_window_t(window_->windowHandle()->winId()))
        return false;
    asked_();
    // True ends the handling here, so Qt does not see the request as well.
    return true;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

}  // namespace tervalis
