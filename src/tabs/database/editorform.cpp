/*
 * Builds the form frame that the object editors share and supplies their common helpers.
 * EditorForm stacks rows into a grid with a running row counter, so the order of the add calls is
 * the order on screen. The other functions locate objects in the open project's tree, show stored
 * numbers in combo boxes, and provide the time, random numbers and cropped pictures. Those last
 * three ask an installed single instance first and fall back to the real source without one.
 */
#include "tabs/database/editorform.h"

#include "controls/project.h"
#include "dialogs/imagecropper.h"
#include "models/project.h"
#include "tabs/template.h"
#include "utils/error.h"
#include "utils/instance.h"
#include "widgets/projectedit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRandomGenerator>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tervalis {

namespace {

// Looks the text up at run time in the "EditorForm" context. Callers wrap their literals in
// QT_TRANSLATE_NOOP, because the translation tools cannot collect a text that reaches translate
// through a variable.
QString form_text(const char* text)
{
    return QCoreApplication::translate("EditorForm", text);
}

}  // namespace

EditorForm::EditorForm(QWidget* tab) : tab_(tab)
{
    auto* layout = new QVBoxLayout(tab);
    main_splitter_ = new QSplitter(Qt::Vertical, tab);
    layout->addWidget(main_splitter_);
    parameters_groupbox_ = new QGroupBox(form_text(QT_TRANSLATE_NOOP("EditorForm", "Parameters")), tab);
    auto* group_layout = new QVBoxLayout(parameters_groupbox_);
    parameters_area_ = new ParametersArea(tab);
    group_layout->addWidget(parameters_area_);
    main_splitter_->addWidget(parameters_groupbox_);
}

QGridLayout* EditorForm::parameters_layout() const
{
    return parameters_area_->parameters_layout();
}

void EditorForm::add_row(const QString& label, QWidget* field)
{
    parameters_layout()->addWidget(new QLabel(label, tab_), row_, 0);
    parameters_layout()->addWidget(field, row_, 1);
    ++row_;
}

// Spans one row and two columns, and moves the row counter on just as add_row does.
void EditorForm::add_wide(QWidget* widget)
{
    parameters_layout()->addWidget(widget, row_, 0, 1, 2);
    ++row_;
}

void EditorForm::add_separator()
{
    add_wide(form_separator(tab_));
}

NameLineEdit* EditorForm::add_name_row()
{
    auto* edit = new NameLineEdit(tab_);
    add_row(form_text(QT_TRANSLATE_NOOP("EditorForm", "Name")), edit);
    return edit;
}

DescriptionTextEdit* EditorForm::add_description_row()
{
    auto* edit = new DescriptionTextEdit(tab_);
    add_row(form_text(QT_TRANSLATE_NOOP("EditorForm", "Description")), edit);
    return edit;
}

namespace {

// Gives a scroll area the height of its rows once they are laid out for showing.
class RowsHeight final : public QObject {
public:
    using QObject::QObject;

    // Sets the minimum height to what the rows ask for plus the frame above and below: a hint of
    // 120 with a frame width of 1 gives 122.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            // The cast is unchecked, so this filter may be installed on a QScrollArea only.
            auto* area = static_cast<QScrollArea*>(watched);
            if (QWidget* rows = area->widget())
                area->setMinimumHeight(rows->sizeHint().height() + 2 * area->frameWidth());
        }
        // Returning false lets the event go on to the area, which still has to handle it.
        return false;
    }
};

}  // namespace

void EditorForm::keep_rows_visible()
{
    // The area is the filter's parent and deletes it along with itself.
    parameters_area_->installEventFilter(new RowsHeight(parameters_area_));
}

QFrame* form_separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The index belongs to the project model, so a view on a proxy must map it first. Like any plain
// QModelIndex it should be used at once and not kept across model changes.
QModelIndex project_tree_index(const BaseObject& object)
{
    ProjectTreeModel* model = project_control().project_model();
    if (!model)
        throw Error(QCoreApplication::translate("Program", "No project is open"));
    const std::optional<QModelIndex> index = model->item_index(object);
    if (!index)
        throw Error(QCoreApplication::translate("Program", "The project tree does not show the object"));
    return *index;
}

void show_children(QTableView* table, const BaseObject& object)
{
    // Looked up first, so that a failure throws before the table is altered.
    const QModelIndex root = project_tree_index(object);
    table->setModel(project_control().project_model());
    table->setRootIndex(root);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
}

namespace {

// The extra item of a stored value without an item of its own is the last one, marked by its
// value in the user role.
constexpr int stored_value_role = Qt::UserRole + 1;

// An ordinary item has no data in this role, so a valid value there identifies the extra item.
// Looking at the last item is enough, since the extra one is appended at the end.
bool has_extra_item(const QComboBox* box)
{
    return box->count() > 0 && box->itemData(box->count() - 1, stored_value_role).isValid();
}

}  // namespace

// Signals are blocked so that showing a stored value does not pass for a choice of the user; the
// earlier blocking state is put back at the end.
void show_stored_index(QComboBox* box, int value)
{
    const bool blocked = box->blockSignals(true);
    // The old extra item must go before the range test, which takes the count as the number of
    // real items. In a box of four items showing a stored 7 in row 4, the value 4 would otherwise
    // select the item "7".
    if (has_extra_item(box))
        box->removeItem(box->count() - 1);
    if (value >= 0 && value < box->count()) {
        box->setCurrentIndex(value);
    } else {
        box->addItem(QString::number(value));
        const int row = box->count() - 1;
        box->setItemData(row, value, stored_value_role);
        // Disabled, the item can show the stored value but cannot be picked again once the user
        // has chosen another. A box with a different kind of model keeps the item enabled.
        if (auto* items = qobject_cast<QStandardItemModel*>(box->model()))
            items->item(row)->setEnabled(false);
        box->setCurrentIndex(row);
    }
    box->blockSignals(blocked);
}

// The inverse of show_stored_index: an extra item in row 4 holding 7 gives 7, not 4. A box without
// a current item gives -1.
int shown_index(const QComboBox* box)
{
    const int index = box->currentIndex();
    const QVariant stored = box->itemData(index, stored_value_role);
    return stored.isValid() ? stored.toInt() : index;
}

QDateTime editor_now()
{
    if (SingleInstance<EditorClock>::exists())
        return SingleInstance<EditorClock>::get().now();
    return QDateTime::currentDateTime();
}

int editor_random(int low, int high)
{
    if (SingleInstance<EditorRandom>::exists())
        return SingleInstance<EditorRandom>::get().bounded(low, high);
    // QRandomGenerator leaves out its upper bound, so 1 is added to include high: (0, 100) draws
    // from 0 to 100. high must therefore be below the largest int.
    return QRandomGenerator::global()->bounded(low, high + 1);
}

std::optional<QImage> run_image_cropper(QWidget* parent)
{
    if (SingleInstance<ImageCropperRunner>::exists())
        return SingleInstance<ImageCropperRunner>::get().crop(parent);
    ImageCropperDialog dialog(parent);
    // exec returns once the dialog is closed, and the picture is read while the dialog object
    // still exists.
    dialog.exec();
    return dialog.result_image();
}

// Kept out of the content_node template, so the header does not need the Error class. The message
// names the content by its kind's id.
void throw_wrong_node(const BaseTabContent& content)
{
    throw Error(QCoreApplication::translate("Program", "%1 cannot show this node")
                    .arg(QString::fromLatin1(content.content_kind().id)));
}

}  // namespace tervalis
