#pragma once

#include <QLineEdit>

class QRegularExpressionValidator;

namespace tervalis {

// Characters the collector's cp1251 text fields can hold: Latin and Russian letters (no Ё, ё),
// digits, the space, ASCII punctuation but the circumflex accent, and 30 typographic signs.
extern const char* const validator_regex;

// The one validator every name and description edit uses; made on first use, owned by the
// application. Texts set by the program are not judged by it.
QRegularExpressionValidator* project_text_validator();

// What an edit of at most `max_length` characters takes. An edit shows it under itself when it
// cuts or refuses what the user typed, pasted or dropped (widgets/inputhint.h).
QString project_text_hint(int max_length);

// Name of a unit, point, capture specification, diagram or route.
class NameLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NameLineEdit(QWidget* parent = nullptr);
};

// Description of such an object (one line).
class DescriptionTextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DescriptionTextEdit(QWidget* parent = nullptr);
};

// Name of a database.
class DatabaseNameLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DatabaseNameLineEdit(QWidget* parent = nullptr);
};

}  // namespace tervalis
