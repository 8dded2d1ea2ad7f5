#pragma once

// Ready-made pieces of the object editor forms.

#include <QGridLayout>
#include <QScrollArea>

namespace tervalis {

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
