/*
 * Builds the caption frame of a curve and turns clicks on it into requests. The constructor works
 * out the texts once, from the curve's dynamic type and its source; afterwards the line sample is
 * what gets refreshed. The style dialog and the context menu run modally inside their methods,
 * each with a QPointer as the mark that one is open. The outcome leaves as a signal that carries
 * the curve, and the receivers make the change.
 */
#include "widgets/plot/dataframe.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/log.h"
#include "widgets/plot/linewidget.h"
#include "widgets/plot/plotstyle.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

namespace tervalis {
namespace {

// The capture specification a curve was measured by; null when its source is no stored one.
std::shared_ptr<BaseCaptureSpecification> location_spec(const BaseDataObject& data_object)
{
    // An array curve whose source is not a DataSource ends in this branch with null, without being
    // tried as a trend.
    if (const auto* array = dynamic_cast<const ArrayDataObject*>(&data_object)) {
        if (const auto source = std::dynamic_pointer_cast<DataSource>(array->data_source))
            return source->spec;
        return nullptr;
    }
    if (const auto* trend = dynamic_cast<const ScalarDynamicObject*>(&data_object)) {
        // The specification of the first source stands for the whole trend.
        const QList<std::shared_ptr<DataSource>> sources = trend->data_source_list();
        if (!sources.isEmpty() && sources.first())
            return sources.first()->spec;
    }
    return nullptr;
}

QString location_text(const BaseCaptureSpecification& spec)
{
    const std::shared_ptr<BasePoint> point = spec.parent();
    const std::shared_ptr<BaseUnit> unit = point ? point->parent() : nullptr;
    // A missing point or unit leaves its part empty but keeps the separators: specification S at a
    // point P without a unit reads ">P>S".
    return (unit ? unit->name() : QString()) + QLatin1Char('>') + (point ? point->name() : QString()) +
           QLatin1Char('>') + spec.name();
}

}  // namespace

QString data_frame_caption(const BaseDataObject& data_object)
{
    if (const auto* spectrum = dynamic_cast<const SpectrumDataObject*>(&data_object))
        return spectrum->envelope ? QCoreApplication::translate("tervalis::DataFrame", "Spectrum Envelope")
                                  : QCoreApplication::translate("tervalis::DataFrame", "Spectrum");
    if (dynamic_cast<const WaveFormDataObject*>(&data_object))
        return QCoreApplication::translate("tervalis::DataFrame", "Waveform");
    // A value the description does not know yields null and falls through to the last return.
    if (const auto* trend = dynamic_cast<const ScalarDynamicObject*>(&data_object))
        if (const ScalarData* value =
                pellix_description().value_name(trend->capt_type, trend->range_type, trend->scalar_index))
            return value->name;
    return QCoreApplication::translate("tervalis::DataFrame", "Error");
}

DataFrame::DataFrame(std::shared_ptr<BaseDataObject> data_object, QWidget* parent)
    : QFrame(parent), data_object_(std::move(data_object))
{
    setContentsMargins(0, 0, 0, 0);
    main_layout_ = new QGridLayout(this);
    main_layout_->setSpacing(0);
    setLayout(main_layout_);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setStyleSheet(QStringLiteral("QFrame { background-color: white; border-radius: 2px;}"));

    // The curve is dereferenced from here on, so the constructor needs a non-null data_object.
    name_ = data_frame_caption(*data_object_);
    line_widget_ = new LineWidget(data_object_->legend_style_dict(), this);
    main_layout_->addWidget(line_widget_, 0, 0);
    name_label_ = new QLabel(name_, this);
    main_layout_->addWidget(name_label_, 0, 1);
    // The next free row: the measurement goes to row 2 below a location and to row 1 without one.
    int row = 1;
    if (const std::shared_ptr<BaseCaptureSpecification> spec = location_spec(*data_object_)) {
        location_label_ = new QLabel(location_text(*spec), this);
        main_layout_->addWidget(location_label_, row++, 0, 1, 2);
    }
    // Spectra and waveforms, the only array curves, name their measurement.
    if (const auto* array = dynamic_cast<const ArrayDataObject*>(data_object_.get())) {
        QString measurement;
        // A name that cannot be read is logged and leaves the label empty; the frame is still
        // built.
        try {
            measurement = array->data_source->name();
        } catch (const std::exception& e) {
            log::exception(e, QCoreApplication::translate("Logging", "DataFrame"));
        }
        measurement_label_ = new QLabel(measurement, this);
        main_layout_->addWidget(measurement_label_, row, 0, 1, 2);
    }

    connect(line_widget_, &LineWidget::left_button_pressed, this, &DataFrame::open_style_settings_dialog);
    connect(this, &QWidget::customContextMenuRequested, this, &DataFrame::show_context_menu);
}

PlotStyleDialog* DataFrame::style_dialog() const
{
    return style_dialog_;
}

QMenu* DataFrame::context_menu() const
{
    return context_menu_;
}

void DataFrame::open_style_settings_dialog()
{
    // exec() runs an event loop of its own, in which another request can arrive; it must not open
    // a second dialog.
    if (style_dialog_)
        return;
    try {
        style_dialog_ = new PlotStyleDialog(data_object_->legend_style_dict(), this);
        const bool accepted = style_dialog_->exec() == QDialog::Accepted;
        const CurveStyle chosen = style_dialog_ ? style_dialog_->style_settings() : CurveStyle{};
        // Deleting the dialog makes the QPointer null, which lets the next press open one again,
        // so it has to happen before the early return.
        delete style_dialog_;
        if (!accepted)
            return;
        emit change_style_settings_signal(data_object_, chosen);
        line_widget_->style_dict = data_object_->legend_style_dict();
        line_widget_->repaint();
    } catch (const std::exception& e) {
        // Already null, and so harmless to delete, when the exception came from a receiver of the
        // signal.
        delete style_dialog_;
        log::exception(e, QCoreApplication::translate("Logging", "DataFrame"));
    }
}

void DataFrame::show_context_menu(const QPoint& pos)
{
    if (context_menu_)
        return;
    context_menu_ = new QMenu(tr("Context Menu"), this);
    QAction* remove = context_menu_->addAction(tr("Remove Data"));
    connect(remove, &QAction::triggered, this, &DataFrame::remove_data);
    // remove_data() runs while exec() is still on the stack, and context_menu_ is read after it. A
    // receiver must therefore not delete the frame on the spot; DataList uses deleteLater().
    context_menu_->exec(mapToGlobal(pos));
    delete context_menu_;
}

void DataFrame::remove_data()
{
    try {
        emit remove_data_signal(data_object_);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "DataFrame"));
    }
}

}  // namespace tervalis
