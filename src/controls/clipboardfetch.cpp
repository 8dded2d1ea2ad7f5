#include "controls/clipboardfetch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#ifdef TERVALIS_X11_CLIPBOARD
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#if __has_include(<X11/Xlib.h>)
// For DisplayString alone, which reads the name of the display Qt opened.
#include <X11/Xlib.h>
#define TERVALIS_X11_DISPLAY_NAME
#endif

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#endif

#include <utility>

namespace tervalis {

namespace {

class AtOnce final : public ClipboardFetch {
public:
    AtOnce(const QClipboard& clipboard, const QString& format)
    {
        const QMimeData* mime_data = clipboard.mimeData();
        if (!mime_data || !mime_data->hasFormat(format))
            return;
        QByteArray bytes = mime_data->data(format);
        if (bytes.isEmpty())
            state_ = State::NO_ANSWER;
        else
            bytes_ = std::move(bytes);
    }

    State wait(std::chrono::milliseconds) override { return state_; }
    std::optional<QByteArray> take() override { return std::exchange(bytes_, std::nullopt); }

private:
    State state_ = State::FETCHED;
    std::optional<QByteArray> bytes_;
};

#ifdef TERVALIS_X11_CLIPBOARD

using Clock = std::chrono::steady_clock;

// How often a fetch that waits for the X server looks whether it was given up.
constexpr std::chrono::milliseconds look_every{20};
// The most one reply of the X server carries of a property, in 32-bit units (4 MiB).
constexpr uint32_t part_units = uint32_t(1) << 20;
// A size announced for a transfer in parts is taken as a hint up to so many bytes.
constexpr qsizetype reserved_at_most = qsizetype(1) << 30;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T* answer)
{
    return Reply<T>(answer, &std::free);
}

// The selection protocol between two X clients: this fetch asks the server to have the owner of
// CLIPBOARD convert it to the format into a property of a window of its own. The owner writes the
// property and says so (SelectionNotify), or says that it cannot (no property, or one it did not
// write). Large data comes
// in parts: the owner first writes a property of type INCR, and then one part each time the last
// is deleted, until a part of no bytes. An owner that is stopped or busy says nothing; nor does
// one that dies on the way, but the server then gives the clipboard to no one, which the fetch
// looks at while it waits. The fetch runs on a thread of its own with its own connection, which
// only that thread uses while it runs.
class X11Fetch final : public ClipboardFetch {
public:
    X11Fetch(xcb_connection_t* connection, QByteArray format, std::chrono::milliseconds answer_within)
        : connection_(connection), format_(std::move(format)), answer_within_(answer_within), worker_([this] {
              Outcome outcome = fetch();
              const std::lock_guard lock(mutex_);
              state_ = outcome.state;
              bytes_ = std::move(outcome.bytes);
              ended_.notify_all();
          })
    {
    }

    ~X11Fetch() override
    {
        given_up_ = true;
        worker_.join();
        xcb_disconnect(connection_);
    }

    X11Fetch(const X11Fetch&) = delete;
    X11Fetch& operator=(const X11Fetch&) = delete;

    State wait(std::chrono::milliseconds most) override
    {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, most, [this] { return state_ != State::RUNNING; });
        return state_;
    }

    std::optional<QByteArray> take() override
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(bytes_, std::nullopt);
    }

    std::optional<double> part_done() const override
    {
        const qint64 announced = announced_;
        if (announced <= 0)
            return std::nullopt;
        return std::min(1.0, double(received_) / double(announced));
    }

private:
    struct Outcome {
        State state = State::NO_ANSWER;
        std::optional<QByteArray> bytes;
    };
    using Event = Reply<xcb_generic_event_t>;

    Outcome fetch()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        clipboard_ = atom("CLIPBOARD");
        const xcb_atom_t target = atom(format_);
        const xcb_atom_t incr = atom("INCR");
        const xcb_atom_t into = atom("TERVALIS_CLIPBOARD");
        if (!clipboard_ || !target || !incr || !into)
            return {};
        const std::optional<bool> held_at_first = held();
        if (!held_at_first)
            return {};
        if (!*held_at_first)
            return {State::UNHELD, std::nullopt};
        xcb_convert_selection(connection_, window, clipboard_, target, into, XCB_CURRENT_TIME);
        xcb_flush(connection_);

        const Event notified = next_event([window](const xcb_generic_event_t& event) {
            return (event.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window;
        });
        if (!notified)
            return silent();
        const xcb_atom_t property = reinterpret_cast<const xcb_selection_notify_event_t&>(*notified).property;
        if (property == XCB_NONE)
            return {State::FETCHED, std::nullopt};
        std::optional<Property> first = read(window, property);
        if (!first)
            return silent();
        // Qt's owner names its property also where it wrote none, for a format it does not hold.
        if (first->type == XCB_NONE)
            return {State::FETCHED, std::nullopt};
        if (first->type != incr)
            return {State::FETCHED, std::move(first->bytes)};

        // Reading the INCR property deleted it, which asks for the first part.
        QByteArray bytes;
        if (first->bytes.size() >= qsizetype(sizeof(uint32_t))) {
            uint32_t announced = 0;
            std::memcpy(&announced, first->bytes.constData(), sizeof announced);
            bytes.reserve(std::min(qsizetype(announced), reserved_at_most));
            announced_ = qint64(announced);
        }
        for (;;) {
            const Event written = next_event([window, property](const xcb_generic_event_t& event) {
                if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return change.window == window && change.atom == property && change.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!written)
                return silent();
            std::optional<Property> part = read(window, property);
            if (!part)
                return silent();
            if (part->bytes.isEmpty())
                return {State::FETCHED, std::move(bytes)};
            bytes.append(part->bytes);
            received_ = qint64(bytes.size());
        }
    }

    xcb_atom_t atom(const QByteArray& name)
    {
        const auto answer = reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(name.size()), name.constData()), nullptr));
        return answer ? answer->atom : XCB_NONE;
    }

    // Whether a program holds the clipboard; none when the connection broke.
    std::optional<bool> held()
    {
        const auto answer = reply(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
        if (!answer)
            return std::nullopt;
        return answer->owner != XCB_NONE;
    }

    // How a fetch ends that got no more from the program: it went away, or it did not answer.
    Outcome silent() const { return {gone_ ? State::GONE : State::NO_ANSWER, std::nullopt}; }

    // The next event that `wanted` takes, within `answer_within_`; none when it did not come, when
    // no one holds the clipboard any more (gone_), or when the fetch was given up or the
    // connection broke.
    template <class Wanted>
    Event next_event(const Wanted& wanted)
    {
        const Clock::time_point deadline = Clock::now() + answer_within_;
        Clock::time_point next_look = Clock::now() + look_every;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                Event held(event, &std::free);
                if (wanted(*held))
                    return held;
            }
            const Clock::time_point now = Clock::now();
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            if (given_up_ || xcb_connection_has_error(connection_) || left.count() <= 0)
                return Event(nullptr, &std::free);
            // What the program gave before it went is taken above, before this look.
            if (now >= next_look) {
                next_look = now + look_every;
                if (held() == false) {
                    gone_ = true;
                    return Event(nullptr, &std::free);
                }
            }
            pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&ready, 1, int(std::min(left, look_every).count()));
        }
    }

    struct Property {
        xcb_atom_t type = XCB_NONE;
        QByteArray bytes;
    };

    // The whole property, read a reply at a time and deleted with the last; none when the fetch
    // was given up or the connection broke.
    std::optional<Property> read(xcb_window_t window, xcb_atom_t property)
    {
        Property read;
        uint32_t offset = 0;
        for (;;) {
            if (given_up_)
                return std::nullopt;
            const auto part = reply(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, part_units),
                nullptr));
            if (!part)
                return std::nullopt;
            read.type = part->type;
            const int length = xcb_get_property_value_length(part.get());
            read.bytes.append(static_cast<const char*>(xcb_get_property_value(part.get())), length);
            if (part->bytes_after == 0)
                return read;
            offset += uint32_t(length) / 4;
        }
    }

    xcb_connection_t* const connection_;
    const QByteArray format_;
    const std::chrono::milliseconds answer_within_;
    // Used by the worker alone.
    xcb_atom_t clipboard_ = XCB_NONE;
    bool gone_ = false;
    std::atomic<bool> given_up_{false};
    // The size announced for a transfer in parts, and how much of it came.
    std::atomic<qint64> announced_{0};
    std::atomic<qint64> received_{0};
    std::mutex mutex_;
    std::condition_variable ended_;
    State state_ = State::RUNNING;
    std::optional<QByteArray> bytes_;
    // Last: it starts once the rest is made.
    std::thread worker_;
};

#endif

}  // namespace

std::unique_ptr<ClipboardFetch> fetch_at_once(const QClipboard& clipboard, const QString& format)
{
    return std::make_unique<AtOnce>(clipboard, format);
}

std::unique_ptr<ClipboardFetch> fetch_beside(const QString& format, std::chrono::milliseconds answer_within)
{
#ifdef TERVALIS_X11_CLIPBOARD
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    // The server Qt shows the windows on: the one DISPLAY names, or the program's -display.
    const char* display = nullptr;
#ifdef TERVALIS_X11_DISPLAY_NAME
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->display())
        display = DisplayString(x11->display());
#endif
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<X11Fetch>(connection, format.toLatin1(), answer_within);
#else
    Q_UNUSED(format);
    Q_UNUSED(answer_within);
    return nullptr;
#endif
}

}  // namespace tervalis
