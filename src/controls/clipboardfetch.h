#pragma once

// Fetching what the clipboard holds in one format from the program that holds it.
//
// That program may take long to answer, or not answer at all (it is busy, or hung), and Qt waits
// for it on the GUI thread. Where the window system allows it (X11), another program's clipboard
// is fetched beside the GUI thread through a connection of the fetch's own to the window system,
// so that the window answers while it waits; elsewhere it is read at once, as Qt reads it.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QClipboard;

namespace tervalis {

// One fetch. Letting it go gives it up, at any moment.
class ClipboardFetch {
public:
    enum class State {
        RUNNING,
        // The program that holds the clipboard answered: with the bytes, or that it has none in the
        // format (so does an empty clipboard).
        FETCHED,
        // It did not answer in time.
        NO_ANSWER,
        // No program held the clipboard as the fetch began (fetch_beside alone tells it).
        UNHELD,
        // The program that held the clipboard went away before it had given all of it: it ended,
        // its connection to the window system broke, or it let the clipboard go.
        GONE,
    };

    virtual ~ClipboardFetch() = default;
    // Waits at most `most` for the fetch to end; its state then.
    virtual State wait(std::chrono::milliseconds most) = 0;
    // Once FETCHED, what came, handed over once: none when the clipboard holds nothing in the format.
    virtual std::optional<QByteArray> take() = 0;
    // How much of what the program announced has come so far, from 0 to 1; none before it
    // announced a size, or where nothing is announced.
    virtual std::optional<double> part_done() const { return std::nullopt; }
};

// Reads the clipboard on the GUI thread, and is over when made. Qt gives up on a program that does
// not answer after a while, and gives no bytes then: a format offered with nothing in it (which no
// document of this program is) is taken as no answer.
std::unique_ptr<ClipboardFetch> fetch_at_once(const QClipboard& clipboard, const QString& format);

// Fetches another program's clipboard beside the GUI thread; none where the window system offers
// no way to (not X11, or no connection to its server). A program silent for `answer_within` at any
// moment of the transfer did not answer; one whose clipboard is held by no one from some moment of
// the transfer on went away.
std::unique_ptr<ClipboardFetch> fetch_beside(const QString& format, std::chrono::milliseconds answer_within);

}  // namespace tervalis
