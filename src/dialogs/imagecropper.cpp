/*
 * Connects a toolbar, a crop view and a Save button into one picture editor. A loaded picture
 * passes through set_image(), which keeps the original in current_image_ and gives it to the view;
 * the toolbar commands then change only the view's state. Saving reads the placement back from the
 * view and crops the untouched original, so repeated scaling does not wear the picture down. Scale
 * belongs to the picture and affects the result, while zoom belongs to the view and does not.
 */
#include "dialogs/imagecropper.h"

#include "utils/log.h"
#include "utils/pictures.h"
#include "widgets/imagecropper.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace tervalis {
namespace {

// A factor as a whole percentage, an exact half going to the even neighbour.
QString percent_text(double factor)
{
    // In the default rounding mode 0.125 gives 12.5 and so "12%", while 0.375 gives 37.5 and so
    // "38%".
    return QString::number(std::nearbyint(factor * 100), 'f', 0) + QLatin1Char('%');
}

QAction* add_action(QToolBar* toolbar, const char* icon, const QString& text)
{
    return toolbar->addAction(QIcon(QString::fromLatin1(icon)), text);
}

}  // namespace

ImageCropperDialog::ImageCropperDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Image Cropping"));
    main_layout_ = new QVBoxLayout(this);
    setLayout(main_layout_);
    const QString mouse_wheel_up_text = tr("Mouse Wheel Up");
    const QString mouse_wheel_down_text = tr("Mouse Wheel Down");

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("mediumToolbar"));
    main_layout_->addWidget(toolbar_);

    load_image_action_ = add_action(toolbar_, "icon:upload_file.svg", tr("Load Image"));
    toolbar_->addSeparator();
    scale_up_action_ = add_action(toolbar_, "icon:zoom_out_map.svg", tr("Scale Up"));
    scale_up_action_->setToolTip(scale_up_action_->text() + QStringLiteral("\nShift+") + mouse_wheel_up_text);
    scale_label_ = new QLabel(QStringLiteral("100%"), this);
    toolbar_->addWidget(scale_label_);
    scale_down_action_ = add_action(toolbar_, "icon:zoom_in_map.svg", tr("Scale Down"));
    scale_down_action_->setToolTip(scale_down_action_->text() + QStringLiteral("\nShift+") + mouse_wheel_down_text);
    toolbar_->addSeparator();
    fit_action_ = add_action(toolbar_, "icon:fit_screen.svg", tr("Fit Image"));
    fit_action_->setCheckable(true);
    toolbar_->addSeparator();
    flip_action_ = add_action(toolbar_, "icon:flip.svg", tr("Flip Image"));
    flip_action_->setCheckable(true);
    flip_action_->setVisible(false);
    rotate_left_action_ = add_action(toolbar_, "icon:rotate_left.svg", tr("Rotate Left"));
    rotate_left_action_->setVisible(false);
    rotate_right_action_ = add_action(toolbar_, "icon:rotate_right.svg", tr("Rotate Right"));
    rotate_right_action_->setVisible(false);
    toolbar_->addSeparator();
    reset_action_ = add_action(toolbar_, "icon:reset_image.svg", tr("Reset"));
    toolbar_->addSeparator();
    zoom_in_action_ = add_action(toolbar_, "icon:zoom_in.svg", tr("Zoom In"));
    zoom_in_action_->setToolTip(zoom_in_action_->text() + QStringLiteral("\nCtrl+") + mouse_wheel_up_text);
    zoom_label_ = new QLabel(QStringLiteral("100%"), this);
    toolbar_->addWidget(zoom_label_);
    zoom_out_action_ = add_action(toolbar_, "icon:zoom_out.svg", tr("Zoom Out"));
    zoom_out_action_->setToolTip(zoom_out_action_->text() + QStringLiteral("\nCtrl+") + mouse_wheel_down_text);

    cropper_view_ = new ImageCropperView(this);
    main_layout_->addWidget(cropper_view_);

    button_box_ = new QDialogButtonBox(this);
    button_box_->setStandardButtons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    main_layout_->addWidget(button_box_);
    // There is nothing to crop yet; set_image() switches Save on and off with the picture.
    button_box_->button(QDialogButtonBox::Save)->setEnabled(false);

    connect(load_image_action_, &QAction::triggered, this, &ImageCropperDialog::load_image_dialog);
    connect(fit_action_, &QAction::toggled, this, &ImageCropperDialog::fit_toggled);
    connect(rotate_left_action_, &QAction::triggered, this, &ImageCropperDialog::rotate_left);
    connect(rotate_right_action_, &QAction::triggered, this, &ImageCropperDialog::rotate_right);
    connect(reset_action_, &QAction::triggered, this, &ImageCropperDialog::reset);
    connect(zoom_in_action_, &QAction::triggered, this, &ImageCropperDialog::zoom_in);
    connect(zoom_out_action_, &QAction::triggered, this, &ImageCropperDialog::zoom_out);
    connect(scale_down_action_, &QAction::triggered, this, &ImageCropperDialog::scale_down);
    connect(scale_up_action_, &QAction::triggered, this, &ImageCropperDialog::scale_up);
    connect(button_box_, &QDialogButtonBox::accepted, this, &ImageCropperDialog::save_pressed);
    connect(button_box_, &QDialogButtonBox::rejected, this, &ImageCropperDialog::cancel_pressed);
    // The view reports its own changes too, such as those made with the mouse wheel, so the labels
    // do not depend on the toolbar commands alone.
    connect(cropper_view_, &ImageCropperView::scale_changed_signal, this, &ImageCropperDialog::update_scale_label);
    connect(cropper_view_, &ImageCropperView::zoom_changed_signal, this, &ImageCropperDialog::update_zoom_label);

    // Needs the actions made above; with no picture loaded it disables all the commands that work
    // on one.
    update_buttons();
}

void ImageCropperDialog::update_buttons()
{
    const bool loaded = current_image_.has_value();
    for (QAction* action : {fit_action_, flip_action_, rotate_left_action_, rotate_right_action_, reset_action_})
        action->setEnabled(loaded);
    // Fit and manual scaling exclude each other. With a picture loaded and fit on, Reset and the
    // fit switch stay enabled but both scale commands are off.
    const bool scalable = loaded && !fit_action_->isChecked();
    scale_down_action_->setEnabled(scalable);
    scale_up_action_->setEnabled(scalable);
}

void ImageCropperDialog::zoom_in()
{
    // Steps multiply the present zoom, so one step in and one out give 1.04 * 0.96 = 0.9984, shown
    // as 100%; four such pairs give about 0.9936, shown as 99%.
    cropper_view_->scale(1.04, 1.04);
    update_zoom_label();
}

void ImageCropperDialog::zoom_out()
{
    cropper_view_->scale(0.96, 0.96);
    update_zoom_label();
}

void ImageCropperDialog::update_zoom_label()
{
    // The horizontal factor is enough, as zoom_in() and zoom_out() scale both axes alike.
    zoom_label_->setText(percent_text(cropper_view_->transform().m11()));
}

void ImageCropperDialog::scale_up()
{
    // Changes the picture under the crop frame, unlike zoom_in(), and so changes what get_image()
    // returns.
    cropper_view_->change_image_scale(1.04);
    update_scale_label();
}

void ImageCropperDialog::scale_down()
{
    cropper_view_->change_image_scale(0.96);
    update_scale_label();
}

void ImageCropperDialog::update_scale_label()
{
    // Without a picture there is no item to read a factor from, so the label goes back to its
    // starting text.
    if (!cropper_view_->image_item()) {
        scale_label_->setText(QStringLiteral("100%"));
        return;
    }
    scale_label_->setText(percent_text(cropper_view_->image_item()->transform().m11()));
}

void ImageCropperDialog::rotate_left()
{
    cropper_view_->change_image_rotation(-90);
}

void ImageCropperDialog::rotate_right()
{
    cropper_view_->change_image_rotation(90);
}

void ImageCropperDialog::fit_toggled(bool checked)
{
    cropper_view_->toggle_fit_image(checked);
    // Scaling depends on the fit switch, so the buttons must follow each toggle.
    update_buttons();
}

void ImageCropperDialog::reset()
{
    // If fit was on, this runs fit_toggled() at once, so the view has left fit and the scale
    // commands are enabled again before the picture is reset.
    fit_action_->setChecked(false);
    cropper_view_->reset_image();
    update_scale_label();
}

void ImageCropperDialog::load_image_dialog()
{
    const QStringList filters = {
        tr("Images (*.jpg;*.jpeg;*.jfif;*.jpe;*.png;*.bmp;*.dib;*.rle)"),
        tr("JPEG File Interchange Format (*.jpg;*.jpeg;*.jfif;*.jpe)"),
        tr("Portable Network Graphics (*.png)"),
        tr("Bitmap Image File (*.bmp;*.dib;*.rle)"),
        tr("Any files (*)"),
    };
    const QString path = prompts().open_file(this, QString(), documents_folder(), filters);
    // An empty path means no file was chosen; the present picture and its placement stay.
    if (path.isEmpty())
        return;
    try {
        set_image(read_picture(path));
    } catch (const std::exception& e) {
        log::error(
            QCoreApplication::translate("Logging", "Could not load image %1").arg(QDir::toNativeSeparators(path)));
        log::exception(e);
        prompts().warning(this, QString(), tr("Can't load image"), QString::fromUtf8(e.what()));
        // A failed load also drops the picture loaded before, which disables Save and the picture
        // commands.
        set_image(std::nullopt);
    }
}

void ImageCropperDialog::set_image(const std::optional<QImage>& image)
{
    // A null image counts as none, so has_value() is the only test the other methods need.
    current_image_ = image && !image->isNull() ? image : std::nullopt;
    cropper_view_->set_image(current_image_);
    // The view already holds the new picture when this reaches it through fit_toggled(). The
    // signal comes only if fit was on, so update_buttons() is still called below.
    fit_action_->setChecked(false);
    update_buttons();
    button_box_->button(QDialogButtonBox::Save)->setEnabled(current_image_.has_value());
    update_scale_label();
}

std::optional<QImage> ImageCropperDialog::get_image() const
{
    if (!current_image_)
        return std::nullopt;
    // The placement holds all that shapes the result; the view's zoom is left out on purpose of
    // showing only.
    PicturePlacement placement;
    placement.fit = cropper_view_->fit_enabled();
    placement.position = cropper_view_->image_position();
    placement.rotation = cropper_view_->image_rotation();
    placement.scale = cropper_view_->image_scale();
    return crop_picture(*current_image_, placement);
}

void ImageCropperDialog::save_pressed()
{
    try {
        result_image_ = get_image();
    } catch (const std::exception& e) {
        log::exception(e);
        result_image_.reset();
    }
    // A failed crop is logged, clears any earlier result and leaves the dialog open, so the user
    // can adjust the picture or cancel. As close() does not accept the dialog, the caller must
    // judge success by result_image(), not by what exec() returns.
    if (result_image_)
        close();
}

void ImageCropperDialog::cancel_pressed()
{
    // Leaves result_image_ alone, so it is empty unless an earlier Save filled it.
    close();
}

}  // namespace tervalis
