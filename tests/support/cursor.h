#pragma once

// The cursor the application shows over all its windows, as widget tests read it during an
// action. Header-only: GUI tests include it.

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QHash>

#include <optional>

namespace tervalis::testing {

// The shape of the application's override cursor; none where each window shows its own.
inline std::optional<Qt::CursorShape> override_cursor()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

// For as long as it lives, notes the override cursor as each object is given its parent: what
// a model or widget made by an action was made under.
class CursorAtBirth : public QObject {
public:
    CursorAtBirth() { QCoreApplication::instance()->installEventFilter(this); }
    ~CursorAtBirth() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool noted(const QObject* object) const { return seen_.contains(object); }
    // As the object was last given a parent; none also for one not noted.
    std::optional<Qt::CursorShape> made_under(const QObject* object) const { return seen_.value(object); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            seen_.insert(static_cast<QChildEvent*>(event)->child(), override_cursor());
        return false;
    }

private:
    QHash<const QObject*, std::optional<Qt::CursorShape>> seen_;
};

}  // namespace tervalis::testing
