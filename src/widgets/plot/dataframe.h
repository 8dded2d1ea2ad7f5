#pragma once

// The caption frame of one plotted curve: its line sample, what it shows (the curve kind, or the
// trended value), where it was measured (unit>point>capture specification) and, for a spectrum or
// a waveform, the measurement's name. A left press on the sample opens the plot-style dialog; the
// context menu offers the curve's removal. The frame changes nothing itself: it announces.

#include "widgets/plot/dataobjects.h"

#include <QFrame>
#include <QPointer>
#include <QString>

#include <memory>

class QGridLayout;
class QLabel;
class QMenu;

namespace tervalis {

class LineWidget;
class PlotStyleDialog;

class DataFrame : public QFrame {
    Q_OBJECT

public:
    explicit DataFrame(std::shared_ptr<BaseDataObject> data_object, QWidget* parent = nullptr);

    const std::shared_ptr<BaseDataObject>& data_object() const { return data_object_; }
    const QString& name() const { return name_; }
    LineWidget* line_widget() const { return line_widget_; }
    QLabel* name_label() const { return name_label_; }
    // The location and measurement rows; null when the curve has none.
    QLabel* location_label() const { return location_label_; }
    QLabel* measurement_label() const { return measurement_label_; }
    QGridLayout* main_layout() const { return main_layout_; }
    // The dialog or menu while one runs.
    PlotStyleDialog* style_dialog() const;
    QMenu* context_menu() const;

public slots:
    // Runs the plot-style dialog on the curve's current style; an accepted style is announced and
    // the sample then shows the curve's style as the receivers left it.
    void open_style_settings_dialog();
    // Runs the context menu at `pos` (frame coordinates).
    void show_context_menu(const QPoint& pos);
    void remove_data();

signals:
    void remove_data_signal(std::shared_ptr<tervalis::BaseDataObject> data_object);
    void change_style_settings_signal(std::shared_ptr<tervalis::BaseDataObject> data_object,
                                      tervalis::CurveStyle style);

private:
    const std::shared_ptr<BaseDataObject> data_object_;
    QGridLayout* main_layout_ = nullptr;
    QString name_;
    LineWidget* line_widget_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* location_label_ = nullptr;
    QLabel* measurement_label_ = nullptr;
    QPointer<PlotStyleDialog> style_dialog_;
    QPointer<QMenu> context_menu_;
};

// The caption of a curve: its kind, or for a trend the name of its value; "Error" otherwise.
QString data_frame_caption(const BaseDataObject& data_object);

}  // namespace tervalis
