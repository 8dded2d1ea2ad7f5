#pragma once

// Ready-made pieces of the object editor forms.

#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>

namespace tervalis {

class DescriptionTextEdit;
class NameLineEdit;

// The two standard rows of an object form: "Name" with a name editor, "Description" with a
// description editor. It never grows taller than it needs and takes the full width.
class NameFrame : public QFrame {
    Q_OBJECT

public:
    explicit NameFrame(QWidget* parent = nullptr);

    NameLineEdit* name_edit() const { return name_edit_; }
    DescriptionTextEdit* description_edit() const { return description_edit_; }

private:
    NameLineEdit* name_edit_;
    DescriptionTextEdit* description_edit_;
};

// A vertically scrolling area holding one grid at its top, the free space below it. Editors put
// their rows into parameters_layout (a label in column 0, its editor in column 1).
class ParametersArea : public QScrollArea {
    Q_OBJECT

public:
    explicit ParametersArea(QWidget* parent = nullptr);

    QGridLayout* parameters_layout() const { return parameters_layout_; }

private:
    QGridLayout* parameters_layout_;
};

}  // namespace tervalis
