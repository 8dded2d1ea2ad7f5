#pragma once

// What the object editors share: the form frame (a vertical splitter whose first pane is the
// "Parameters" group box with a ParametersArea, rows of a label and its field, separators), the
// record of one edited value (what was loaded and whether the user changed it), and the seams of
// the clock, the random numbers and the picture cropper.

#include "api/database/base/forward.h"
#include "tabs/base.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QModelIndex;
class QTableView;
class QFrame;
class QGridLayout;
class QGroupBox;
class QSplitter;

namespace tervalis {

class DescriptionTextEdit;
class NameLineEdit;
class ParametersArea;

// The upper part of an editor tab, built into `tab`: the tab's vertical layout holds
// main_splitter, whose first pane is parameters_groupbox. The rows go into the area's grid from
// row 0 down; every widget is a child of `tab`. The caller adds the lower pane.
class EditorForm {
public:
    explicit EditorForm(QWidget* tab);

    QSplitter* main_splitter() const { return main_splitter_; }
    QGroupBox* parameters_groupbox() const { return parameters_groupbox_; }
    ParametersArea* parameters_area() const { return parameters_area_; }
    QGridLayout* parameters_layout() const;
    // The grid row the next row goes into.
    int next_row() const { return row_; }

    // A label in column 0 and the field in column 1 of the next row.
    void add_row(const QString& label, QWidget* field);
    // A widget across both columns of the next row.
    void add_wide(QWidget* widget);
    // A sunken horizontal line across both columns.
    void add_separator();
    // "Name" and "Description" rows with new edits.
    NameLineEdit* add_name_row();
    DescriptionTextEdit* add_description_row();
    // Keeps every row in sight however the splitter shares the height (for a short form whose
    // lower pane would otherwise take it all).
    void keep_rows_visible();

private:
    QWidget* tab_;
    QSplitter* main_splitter_;
    QGroupBox* parameters_groupbox_;
    ParametersArea* parameters_area_;
    int row_ = 0;
};

// Builds the form frame into an editor tab and gives the editor its members main_splitter,
// parameters_groupbox and parameters_area.
template <class Editor>
EditorForm editor_form(Editor& editor)
{
    EditorForm form(&editor);
    editor.main_splitter = form.main_splitter();
    editor.parameters_groupbox = form.parameters_groupbox();
    editor.parameters_area = form.parameters_area();
    return form;
}

// The sunken horizontal line of the forms.
QFrame* form_separator(QWidget* parent);

// The index of a database, unit or point in the controller's project tree; Error when the tree
// does not show it.
QModelIndex project_tree_index(const BaseObject& object);
// A table of the object's children in the project tree, for viewing: no row numbers, the one
// column as wide as the table.
void show_children(QTableView* table, const BaseObject& object);

// One value of an edited object: the stored value the editor loaded and whether the user has
// changed its widget since. A save writes it only when the user changed it and it differs from
// what was loaded, so a value the user left alone keeps whatever is stored by then.
template <typename T>
struct EditedValue {
    T loaded{};
    bool edited = false;

    void load(const T& value)
    {
        loaded = value;
        edited = false;
    }
    // The value to write, or nullopt when there is nothing to write.
    std::optional<T> change(const T& current) const
    {
        if (!edited || current == loaded)
            return std::nullopt;
        return current;
    }
    // After a save that wrote `written` (nullopt: nothing of this value).
    void saved(const std::optional<T>& written)
    {
        if (written)
            loaded = *written;
        edited = false;
    }
};

// Marks `value` edited at each emission of the widget's `signal`, then calls the receiver's
// `changed` slot.
template <typename Widget, typename Signal, typename T, typename Receiver>
void track_edits(Widget* widget, Signal signal, EditedValue<T>& value, Receiver* receiver, void (Receiver::*changed)())
{
    QObject::connect(widget, signal, receiver, [&value, receiver, changed] {
        value.edited = true;
        (receiver->*changed)();
    });
}

// Selects the combo box item `value`; a value without an item is shown as a disabled extra item
// with the number, current. Signals blocked.
void show_stored_index(QComboBox* box, int value);
// The value the box shows: the item index, or the number of the extra item of a stored value.
int shown_index(const QComboBox* box);

// The clock of the change stamps the editors write. Tests install their own through
// ScopedInstance<EditorClock>; without one the system clock is used.
class EditorClock {
public:
    virtual ~EditorClock() = default;
    virtual QDateTime now() const = 0;
};
// The local date and time without a time zone.
QDateTime editor_now();

// Random whole numbers for placing new fields. Tests install their own through
// ScopedInstance<EditorRandom>.
class EditorRandom {
public:
    virtual ~EditorRandom() = default;
    // Uniform in [low, high], both included.
    virtual int bounded(int low, int high) = 0;
};
int editor_random(int low, int high);

// Runs the picture cropper: the picture the user made, or nullopt when the dialog was left
// without one. Tests install their own through ScopedInstance<ImageCropperRunner>.
class ImageCropperRunner {
public:
    virtual ~ImageCropperRunner() = default;
    virtual std::optional<QImage> crop(QWidget* parent) = 0;
};
std::optional<QImage> run_image_cropper(QWidget* parent);

[[noreturn]] void throw_wrong_node(const BaseTabContent& content);

// The content's node as the node kind `Node`; throws Error for another kind.
template <typename Node>
const Node& content_node(const BaseTabContent& content)
{
    const auto* node = dynamic_cast<const Node*>(content.node().get());
    if (!node)
        throw_wrong_node(content);
    return *node;
}

}  // namespace tervalis
