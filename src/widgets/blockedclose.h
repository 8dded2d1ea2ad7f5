#pragma once

// A close of a window that an application-modal window blocks.
//
// The window system asks to close a window at its close button or Alt+F4; while an
// application-modal window is up, Qt drops that request for every other window before any of
// the program's handlers sees it. Where the window system tells the request apart (X11), this
// takes it while it lives.

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace tervalis {

// While it lives, a request of the window system to close `window` calls `asked` in place of
// what Qt would do (nothing, while a modal window blocks it); elsewhere than X11 it never calls.
class BlockedClose final : public QAbstractNativeEventFilter {
public:
    BlockedClose(QWidget& window, std::function<void()> asked);
    ~BlockedClose() override;
    BlockedClose(const BlockedClose&) = delete;
    BlockedClose& operator=(const BlockedClose&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> asked_;
    // The window system's names of the request; none elsewhere than X11.
    std::uint32_t protocols_ = 0;
    std::uint32_t delete_window_ = 0;
};

}  // namespace tervalis
