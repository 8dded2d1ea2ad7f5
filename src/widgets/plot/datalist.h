#pragma once

// The column of curve captions beside a comparison or trend plot, one DataFrame per curve in the
// order of adding, packed at the top. It takes drops of measurement lists and hands them on
// undecoded; a frame's style and removal requests are passed on as its own signals.

#include "widgets/plot/dataobjects.h"

#include <QHash>
#include <QList>
#include <QScrollArea>

#include <memory>

class QGroupBox;
class QMimeData;
class QVBoxLayout;

namespace tervalis {

class DataFrame;

class DataList : public QScrollArea {
    Q_OBJECT

public:
    explicit DataList(QWidget* parent = nullptr);

    // Lists a curve below the others; the object must not be listed yet.
    void add_data(std::shared_ptr<BaseDataObject> data_object);

    const QList<std::shared_ptr<BaseDataObject>>& data_list() const { return data_list_; }
    // The frame of a listed curve (by identity); null otherwise.
    DataFrame* data_widget(const BaseDataObject* data_object) const { return data_widgets_.value(data_object); }
    QGroupBox* groupbox() const { return groupbox_; }
    QVBoxLayout* groupbox_layout() const { return groupbox_layout_; }

public slots:
    // Announces the removal, then takes the frame out; the frame is deleted later, since the
    // request comes from inside its own signal. An object not listed is ignored.
    void remove_data(std::shared_ptr<tervalis::BaseDataObject> data_object);
    // Takes the frame out without a word (the curve left the plot already); an object not listed
    // is ignored.
    void drop_data(const std::shared_ptr<tervalis::BaseDataObject>& data_object);

signals:
    void insert_signal(const QMimeData* mime_data);
    void remove_signal(std::shared_ptr<tervalis::BaseDataObject> data_object);
    void change_style_settings_signal(std::shared_ptr<tervalis::BaseDataObject> data_object,
                                      tervalis::CurveStyle style);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private:
    QGroupBox* groupbox_ = nullptr;
    QVBoxLayout* groupbox_layout_ = nullptr;
    QList<std::shared_ptr<BaseDataObject>> data_list_;
    QHash<const BaseDataObject*, DataFrame*> data_widgets_;
};

}  // namespace tervalis
