/*
 * Keeps a column of caption frames in step with a list of curves. data_list_ holds the order and a
 * share in the ownership, data_widgets_ finds a frame by its curve's address, and add_data() and
 * drop_data() change both together with the layout. Requests from the frames and dropped
 * measurement lists are passed on as signals.
 */
#include "widgets/plot/datalist.h"

#include "controls/clipboard.h"
#include "utils/log.h"
#include "widgets/plot/dataframe.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QVBoxLayout>

namespace tervalis {
namespace {

bool carries_data_list(const QMimeData* mime_data)
{
    return mime_data && mime_data->hasFormat(QString::fromLatin1(structure_data_list_mime_str));
}

}  // namespace

DataList::DataList(QWidget* parent) : QScrollArea(parent)
{
    groupbox_ = new QGroupBox(this);
    groupbox_layout_ = new QVBoxLayout();
    groupbox_->setLayout(groupbox_layout_);
    setWidgetResizable(true);
    setWidget(groupbox_);
    setMinimumWidth(160);
    groupbox_layout_->addStretch();
    setAcceptDrops(true);
    // Drag events reach a scroll area through its viewport.
    viewport()->setAcceptDrops(true);
}

void DataList::add_data(std::shared_ptr<BaseDataObject> data_object)
{
    // The address can serve as the key because data_list_ keeps a curve alive while it is listed.
    if (!data_object || data_widgets_.contains(data_object.get()))
        return;
    data_list_.append(data_object);
    auto* frame = new DataFrame(data_object, groupbox_);
    connect(frame, &DataFrame::change_style_settings_signal, this, &DataList::change_style_settings_signal);
    connect(frame, &DataFrame::remove_data_signal, this, &DataList::remove_data);
    data_widgets_.insert(data_object.get(), frame);
    // The list already holds the new curve, so the third one goes to index 2, just above the
    // stretch that stays last.
    groupbox_layout_->insertWidget(int(data_list_.size()) - 1, frame);
}

void DataList::remove_data(std::shared_ptr<BaseDataObject> data_object)
{
    if (!data_widgets_.contains(data_object.get()))
        return;
    // A receiver may call drop_data() itself during this signal; the call below then finds no
    // frame and returns.
    emit remove_signal(data_object);
    drop_data(data_object);
}

void DataList::drop_data(const std::shared_ptr<BaseDataObject>& data_object)
{
    DataFrame* frame = data_widgets_.value(data_object.get());
    if (!frame)
        return;
    groupbox_layout_->removeWidget(frame);
    // Hidden at once, since deleteLater() keeps the frame until control is back in the event loop.
    frame->hide();
    frame->deleteLater();
    data_widgets_.remove(data_object.get());
    data_list_.removeIf([&](const std::shared_ptr<BaseDataObject>& listed) { return listed == data_object; });
}

void DataList::dragEnterEvent(QDragEnterEvent* event)
{
    if (carries_data_list(event->mimeData()))
        event->accept();
    else
        event->ignore();
}

void DataList::dropEvent(QDropEvent* event)
{
    if (!carries_data_list(event->mimeData()))
        return;
    event->accept();
    try {
        // The mime data belongs to the drag, so a receiver has to read it during this call.
        emit insert_signal(event->mimeData());
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "DataList"));
    }
}

void DataList::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

}  // namespace tervalis
