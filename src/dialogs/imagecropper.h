#pragma once

// The dialog that turns a picture file into a diagram picture of 496 x 377: the user loads a
// picture, places, scales or fits it under the crop frame, and Save leaves the cropped RGB
// picture in result_image(). The caller runs it with exec() and reads result_image().

#include <QDialog>
#include <QImage>

#include <optional>

class QAction;
class QDialogButtonBox;
class QLabel;
class QToolBar;
class QVBoxLayout;

namespace tervalis {

class ImageCropperView;

inline constexpr int required_image_width = 496;
inline constexpr int required_image_height = 377;

class ImageCropperDialog : public QDialog {
    Q_OBJECT

public:
    explicit ImageCropperDialog(QWidget* parent = nullptr);

    // The cropped picture once Save produced one.
    const std::optional<QImage>& result_image() const { return result_image_; }
    const std::optional<QImage>& current_image() const { return current_image_; }

    // Enables the picture commands by whether a picture is loaded and fit is off.
    void update_buttons();
    // Asks for a picture file and loads it; a file that cannot be read is logged and shown.
    void load_image_dialog();
    void set_image(const std::optional<QImage>& image);
    // The cropped picture of the current one as placed, or nullopt without one.
    std::optional<QImage> get_image() const;

    ImageCropperView* cropper_view() const { return cropper_view_; }
    QToolBar* toolbar() const { return toolbar_; }
    QDialogButtonBox* button_box() const { return button_box_; }
    QLabel* scale_label() const { return scale_label_; }
    QLabel* zoom_label() const { return zoom_label_; }
    QAction* load_image_action() const { return load_image_action_; }
    QAction* scale_up_action() const { return scale_up_action_; }
    QAction* scale_down_action() const { return scale_down_action_; }
    QAction* fit_action() const { return fit_action_; }
    QAction* flip_action() const { return flip_action_; }
    QAction* rotate_left_action() const { return rotate_left_action_; }
    QAction* rotate_right_action() const { return rotate_right_action_; }
    QAction* reset_action() const { return reset_action_; }
    QAction* zoom_in_action() const { return zoom_in_action_; }
    QAction* zoom_out_action() const { return zoom_out_action_; }

public slots:
    void zoom_in();
    void zoom_out();
    void update_zoom_label();
    void scale_up();
    void scale_down();
    void update_scale_label();
    void rotate_left();
    void rotate_right();
    void fit_toggled(bool checked);
    void reset();
    void save_pressed();
    void cancel_pressed();

private:
    std::optional<QImage> current_image_;
    std::optional<QImage> result_image_;
    QVBoxLayout* main_layout_;
    QToolBar* toolbar_;
    QAction* load_image_action_;
    QAction* scale_up_action_;
    QLabel* scale_label_;
    QAction* scale_down_action_;
    QAction* fit_action_;
    QAction* flip_action_;
    QAction* rotate_left_action_;
    QAction* rotate_right_action_;
    QAction* reset_action_;
    QAction* zoom_in_action_;
    QLabel* zoom_label_;
    QAction* zoom_out_action_;
    ImageCropperView* cropper_view_;
    QDialogButtonBox* button_box_;
};

}  // namespace tervalis
