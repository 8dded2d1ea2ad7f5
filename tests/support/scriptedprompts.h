/*
 * Stands in for the dialogs during a test: each prompt appends what it was asked to a list and
 * returns at once, without showing anything. Prompts that need a reply take it from the front of
 * one queue shared by all kinds, so a test queues its answers in the order the prompts will come.
 * An answer is used only if its type suits the prompt; otherwise it stays queued and the prompt
 * returns its cancelled or negative result. The scoped guard at the end installs such an object
 * and gives tests access to it.
 */
#pragma once

// A Prompts that answers from a queue and records what was asked. Header-only: GUI tests
// include it and link tervalis_gui.

#include "utils/instance.h"
#include "widgets/prompts.h"

#include <deque>
#include <memory>
#include <variant>
#include <vector>

namespace tervalis::testing {

class ScriptedPrompts : public Prompts {
public:
    enum class Kind { QUESTION, WARNING, INFORMATION, CRITICAL, TEXT, OPEN_FILE, OPEN_FILES, SAVE_FILE, FOLDER, COLOR };

    struct Asked {
        Kind kind;
        QString title;
        QString text;    // message, label or caption
        QString detail;  // detail text, or the file filters joined the Qt way
        QString directory;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton default_button;
        QString window_icon{};  // a question's window icon file
    };
    // Leaves window_icon empty; question() fills it in afterwards.
    static Asked make(Kind kind, const QString& title, const QString& text, const QString& detail = QString(),
                      const QString& directory = QString(), QMessageBox::StandardButtons buttons = {},
                      QMessageBox::StandardButton default_button = QMessageBox::NoButton)
    {
        return Asked{kind, title, text, detail, directory, buttons, default_button, QString()};
    }

    // An answer: a button, a text (nullopt: cancelled), a list of files, or a colour.
    using Answer = std::variant<QMessageBox::StandardButton, std::optional<QString>, QStringList, std::optional<QColor>>;

    void answer(Answer a) { answers.push_back(std::move(a)); }
    void answer_button(QMessageBox::StandardButton b) { answers.push_back(b); }
    // The explicit optional picks the text alternative of Answer, which the file and folder
    // prompts read too.
    void answer_text(const QString& text) { answers.push_back(std::optional<QString>(text)); }
    // This is an empty text, so it cancels text, file and folder prompts. color() looks for an
    // optional QColor instead: it would return nullopt but leave this entry at the front, where it
    // holds up the answers behind it.
    void answer_cancel() { answers.push_back(std::optional<QString>()); }

    std::vector<Asked> asked;
    // Answers not yet used; what is left after an action shows prompts that did not come or did
    // not match.
    std::deque<Answer> answers;

    int count(Kind kind) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Asked& a : asked)
            n += a.kind == kind;
        return n;
    }

    QMessageBox::StandardButton question(QWidget*, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton default_button, QMessageBox::Icon,
                                         const QString& window_icon) override
    {
        asked.push_back(make(Kind::QUESTION, title, text, QString(), QString(), buttons, default_button));
        asked.back().window_icon = window_icon;
        if (auto* b = next<QMessageBox::StandardButton>())
            return *b;
        // Without a button at the front of the queue the question is declined: Cancel if it is
        // offered, else No, even where No is not among the buttons.
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    }
    // Like information() and critical(), this only records. It takes nothing from the queue, so a
    // test queues no answer for it.
    void warning(QWidget*, const QString& title, const QString& text, const QString& detail) override
    {
        asked.push_back(make(Kind::WARNING, title, text, detail));
    }
    void information(QWidget*, const QString& title, const QString& text, const QString& detail) override
    {
        asked.push_back(make(Kind::INFORMATION, title, text, detail));
    }
    void critical(QWidget*, const QString& title, const QString& text, const QString& detail) override
    {
        asked.push_back(make(Kind::CRITICAL, title, text, detail));
    }
    std::optional<QString> text_input(QWidget*, const QString& title, const QString& label,
                                      const QString& initial) override
    {
        // The initial text is recorded as the detail.
        asked.push_back(make(Kind::TEXT, title, label, initial));
        if (auto* t = next<std::optional<QString>>())
            return *t;
        return std::nullopt;
    }
    QString open_file(QWidget*, const QString& caption, const QString& directory, const QStringList& filters,
                      QString* selected_filter) override
    {
        // The caption is recorded as both title and text, so a test can look in either.
        asked.push_back(make(Kind::OPEN_FILE, caption, caption, file_filters(filters), directory));
        // Reports the first filter as the chosen one, before the answer is known and so also when
        // the prompt is cancelled. An empty filter list leaves the caller's string as it was.
        if (selected_filter && !filters.isEmpty())
            *selected_filter = file_filters(filters.mid(0, 1));
        return file_answer();
    }
    QStringList open_files(QWidget*, const QString& caption, const QString& directory,
                           const QStringList& filters) override
    {
        asked.push_back(make(Kind::OPEN_FILES, caption, caption, file_filters(filters), directory));
        // A queued list is returned as it is, even when empty. Failing that, a single text serves
        // as a list of one: "a.txt" gives {"a.txt"}, while a cancel or an empty text gives an
        // empty list.
        if (auto* l = next<QStringList>())
            return *l;
        const QString one = file_answer();
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    QString save_file(QWidget*, const QString& caption, const QString& directory, const QStringList& filters,
                      QString* selected_filter) override
    {
        asked.push_back(make(Kind::SAVE_FILE, caption, caption, file_filters(filters), directory));
        if (selected_filter && !filters.isEmpty())
            *selected_filter = file_filters(filters.mid(0, 1));
        return file_answer();
    }
    QString folder(QWidget*, const QString& caption, const QString& directory) override
    {
        asked.push_back(make(Kind::FOLDER, caption, caption, QString(), directory));
        return file_answer();
    }
    std::optional<QColor> color(QWidget*, const QColor& initial, const QString& title, bool) override
    {
        // The initial colour is recorded as text with its alpha first, so opaque red reads
        // "#ffff0000".
        asked.push_back(make(Kind::COLOR, title, initial.name(QColor::HexArgb)));
        if (auto* c = next<std::optional<QColor>>())
            return *c;
        return std::nullopt;
    }

private:
    // Takes the front answer if it holds a T, else returns null and leaves the queue alone. It
    // does not search further back: with a text in front of a button, a question gets null until
    // some prompt has used the text.
    template <typename T>
    T* next()
    {
        if (answers.empty() || !std::holds_alternative<T>(answers.front()))
            return nullptr;
        // The answer is moved into last_ before the pop destroys its place in the queue. The
        // pointer returned stays good until the next answer is taken, so callers copy the value at
        // once.
        last_ = std::move(answers.front());
        answers.pop_front();
        return &std::get<T>(last_);
    }
    QString file_answer()
    {
        // A cancelled answer and a missing one both end as an empty string; the difference is that
        // the cancelled one is used up.
        if (auto* t = next<std::optional<QString>>())
            return t->value_or(QString());
        return QString();
    }
    Answer last_;
};

// Installs a ScriptedPrompts for the life of the guard.
class ScopedPrompts {
public:
    // The cast relies on instance_ being created with a ScriptedPrompts below; a different Prompts
    // there would make it invalid.
    ScriptedPrompts& get() { return static_cast<ScriptedPrompts&>(instance_.get()); }
    ScriptedPrompts* operator->() { return &get(); }

private:
    ScopedInstance<Prompts> instance_{std::make_unique<ScriptedPrompts>()};
};

}  // namespace tervalis::testing
