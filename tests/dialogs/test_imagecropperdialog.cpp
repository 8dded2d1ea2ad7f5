/*
 * Drives the image cropping dialog through its actions, buttons and cropper view, and checks what
 * the user would see: labels, enabled states, prompts and the saved result. Small helpers build
 * one-coloured pictures and gather the states of four actions into a vector that is compared
 * whole. File choices and warnings go through scripted prompts, whose answers must be queued
 * before the action that asks is triggered. No dialog is shared between tests, so zoom, scale and
 * fit start afresh in each.
 */
#include "dialogs/imagecropper.h"
#include "support/logcapture.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "widgets/imagecropper.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QFile>
#include <QTemporaryDir>

namespace tervalis {
namespace {

using Kind = testing::ScriptedPrompts::Kind;

QPushButton* save_button(const ImageCropperDialog& dialog)
{
    return dialog.button_box()->button(QDialogButtonBox::Save);
}

// One flat colour lets a single pixel tell whether a spot shows the picture or the background
// around it.
QImage picture(int width, int height, QColor colour = QColor(220, 30, 30))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Enabled states of fit, reset, scale down and scale up (Qt counts hidden actions as disabled).
std::vector<bool> picture_actions(const ImageCropperDialog& d)
{
    // The order here is the one the expected vectors below rely on.
    return {d.fit_action()->isEnabled(), d.reset_action()->isEnabled(), d.scale_down_action()->isEnabled(),
            d.scale_up_action()->isEnabled()};
}

const std::vector<bool> none_enabled(4, false);
const std::vector<bool> all_enabled(4, true);
// In fit mode the picture fills the frame, so scaling is off, while fit stays enabled to be
// switched off and reset stays usable.
const std::vector<bool> fit_on = {true, true, false, false};

TEST(ImageCropperDialog, OpensWithoutAPicture)
{
    ImageCropperDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image Cropping"));
    EXPECT_EQ(picture_actions(dialog), none_enabled);
    EXPECT_TRUE(dialog.load_image_action()->isEnabled());
    EXPECT_TRUE(dialog.zoom_in_action()->isEnabled());
    EXPECT_TRUE(dialog.zoom_out_action()->isEnabled());
    EXPECT_FALSE(save_button(dialog)->isEnabled());
    EXPECT_TRUE(dialog.button_box()->button(QDialogButtonBox::Cancel)->isEnabled());
    EXPECT_EQ(dialog.scale_label()->text(), QStringLiteral("100%"));
    EXPECT_EQ(dialog.zoom_label()->text(), QStringLiteral("100%"));
    EXPECT_FALSE(dialog.flip_action()->isVisible());
    EXPECT_FALSE(dialog.rotate_left_action()->isVisible());
    EXPECT_FALSE(dialog.rotate_right_action()->isVisible());
    EXPECT_EQ(dialog.toolbar()->objectName(), QStringLiteral("mediumToolbar"));
    EXPECT_EQ(dialog.scale_down_action()->toolTip(), QStringLiteral("Scale Down\nShift+Mouse Wheel Down"));
    EXPECT_EQ(dialog.zoom_in_action()->toolTip(), QStringLiteral("Zoom In\nCtrl+Mouse Wheel Up"));
}

TEST(ImageCropperDialog, ZoomLabelRoundsHalfToEven)
{
    struct Case {
        int in;
        int out;
        QString label;
    };
    // The labels agree with a factor of 1.04 for a step in and 0.96 for a step out, which are not
    // inverses: 1.04 * 0.96 = 0.9984 still shows 100%, but four of both give about 0.9936, so 99%.
    // At the low end 0.96^129 is about 0.52%, shown as 1%, and 0.96^130 about 0.496%, shown as 0%.
    const std::vector<Case> cases = {
        {1, 0, QStringLiteral("104%")}, {4, 0, QStringLiteral("117%")}, {0, 1, QStringLiteral("96%")},
        {1, 1, QStringLiteral("100%")}, {4, 4, QStringLiteral("99%")},  {0, 129, QStringLiteral("1%")},
        {0, 130, QStringLiteral("0%")},
    };
    for (const Case& c : cases) {
        // Zoom steps accumulate, so every case needs a dialog that starts at 100%.
        ImageCropperDialog dialog;
        for (int i = 0; i < c.in; ++i)
            dialog.zoom_in_action()->trigger();
        for (int i = 0; i < c.out; ++i)
            dialog.zoom_out_action()->trigger();
        EXPECT_EQ(dialog.zoom_label()->text(), c.label) << c.in << " in, " << c.out << " out";
        EXPECT_EQ(dialog.scale_label()->text(), QStringLiteral("100%"));
    }
}

TEST(ImageCropperDialog, ActionsFollowPictureAndFit)
{
    ImageCropperDialog dialog;
    // Zooming before there is a picture sets the view apart from the picture's scale: the 104%
    // must outlast the reset and the new picture below, while the scale returns to 100%.
    dialog.zoom_in_action()->trigger();
    dialog.set_image(picture(600, 400));
    EXPECT_EQ(picture_actions(dialog), all_enabled);
    EXPECT_TRUE(save_button(dialog)->isEnabled());
    dialog.scale_up_action()->trigger();
    EXPECT_EQ(dialog.scale_label()->text(), QStringLiteral("104%"));
    EXPECT_EQ(dialog.zoom_label()->text(), QStringLiteral("104%"));

    dialog.fit_action()->setChecked(true);
    EXPECT_TRUE(dialog.cropper_view()->fit_enabled());
    EXPECT_EQ(picture_actions(dialog), fit_on);

    // Moved off the origin first, so that the position check after the reset proves the reset put
    // it back.
    dialog.cropper_view()->image_item()->setPos(-20, 15);
    dialog.reset_action()->trigger();
    EXPECT_FALSE(dialog.fit_action()->isChecked());
    EXPECT_FALSE(dialog.cropper_view()->fit_enabled());
    EXPECT_TRUE(dialog.cropper_view()->image_item()->isVisible());
    EXPECT_EQ(dialog.cropper_view()->image_position(), QPoint(0, 0));
    EXPECT_EQ(dialog.scale_label()->text(), QStringLiteral("100%"));
    EXPECT_EQ(dialog.zoom_label()->text(), QStringLiteral("104%"));
    EXPECT_EQ(picture_actions(dialog), all_enabled);

    // Fit is switched on again because the reset above ended it, and the next step has to show
    // that a new picture ends it too.
    dialog.fit_action()->setChecked(true);
    dialog.set_image(picture(100, 100));  // a new picture leaves fit mode
    EXPECT_FALSE(dialog.fit_action()->isChecked());
    EXPECT_FALSE(dialog.cropper_view()->fit_enabled());
    EXPECT_EQ(dialog.zoom_label()->text(), QStringLiteral("104%"));

    dialog.set_image(std::nullopt);
    EXPECT_EQ(picture_actions(dialog), none_enabled);
    EXPECT_FALSE(save_button(dialog)->isEnabled());
}

TEST(ImageCropperDialog, SaveCropsThePictureAsPlaced)
{
    ImageCropperDialog dialog;
    // Called directly, since Save is disabled without a picture and a click on a disabled button
    // does nothing.
    dialog.save_pressed();  // no picture: stays open without a result
    EXPECT_FALSE(dialog.result_image().has_value());

    dialog.set_image(picture(100, 50));
    dialog.cropper_view()->image_item()->setPos(10, 20);
    // With its corner at (10, 20) the picture's first column is x = 10; x = 9 lies just outside
    // and takes the light grey background.
    EXPECT_EQ(dialog.get_image()->pixelColor(10, 20), QColor(220, 30, 30));
    EXPECT_EQ(dialog.get_image()->pixelColor(9, 20), QColor(211, 211, 211));
    // Without fit the corner pixel of the result would be grey, as the picture starts at (10, 20).
    // Stretched, it covers (0, 0) as well.
    dialog.fit_action()->setChecked(true);
    // Shown first, otherwise the closing check at the end would hold even if Save left the dialog
    // open.
    dialog.show();
    save_button(dialog)->click();
    ASSERT_TRUE(dialog.result_image().has_value());
    EXPECT_EQ(dialog.result_image()->size(), QSize(496, 377));
    EXPECT_EQ(dialog.result_image()->format(), QImage::Format_RGB888);
    EXPECT_EQ(dialog.result_image()->pixelColor(0, 0), QColor(220, 30, 30)) << "fit: stretched onto the frame";
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ImageCropperDialog, CancelLeavesNoResult)
{
    ImageCropperDialog dialog;
    dialog.set_image(picture(100, 50));
    dialog.show();
    dialog.button_box()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.result_image().has_value());
}

TEST(ImageCropperDialog, LoadsTheChosenFileThroughTheFilters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pump.png"));
    ASSERT_TRUE(picture(640, 480, Qt::blue).save(path));
    testing::ScopedPrompts prompts;
    prompts->answer_text(path);
    ImageCropperDialog dialog;
    dialog.load_image_action()->trigger();
    // Fatal on a mismatch, because the next lines index the first prompt.
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked[0].kind, Kind::OPEN_FILE);
    // Qt splits the filter string at the double semicolons and offers the first entry by default,
    // so the order is part of what is checked.
    EXPECT_EQ(prompts->asked[0].detail,
              QStringLiteral("Images (*.jpg *.jpeg *.jfif *.jpe *.png *.bmp *.dib *.rle);;"
                             "JPEG File Interchange Format (*.jpg *.jpeg *.jfif *.jpe);;"
                             "Portable Network Graphics (*.png);;Bitmap Image File (*.bmp *.dib *.rle);;"
                             "Any files (*)"));
    ASSERT_TRUE(dialog.current_image().has_value());
    EXPECT_EQ(dialog.current_image()->size(), QSize(640, 480));
    EXPECT_EQ(dialog.current_image()->format(), QImage::Format_ARGB32);
    EXPECT_TRUE(save_button(dialog)->isEnabled());

    prompts->answer_cancel();  // no file chosen: nothing changes
    dialog.load_image_action()->trigger();
    EXPECT_TRUE(dialog.current_image().has_value());
}

TEST(ImageCropperDialog, AFileThatIsNoPictureIsLoggedShownAndClearsThePicture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readme.txt"));
    {
        // The inner scope closes the file, which flushes its text to disk before the dialog tries
        // to read it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
    }
    testing::LogCapture log;
    testing::ScopedPrompts prompts;
    ImageCropperDialog dialog;
    // A picture in fit mode is in place beforehand, so that the failed load has something to
    // clear; an empty dialog would pass the later checks without any clearing.
    dialog.set_image(picture(100, 50));
    dialog.fit_action()->setChecked(true);
    prompts->answer_text(path);
    dialog.load_image_action()->trigger();

    ASSERT_EQ(prompts->count(Kind::WARNING), 1);
    EXPECT_EQ(prompts->asked.back().text, QStringLiteral("Can't load image"));
    const QStringList errors = log.lines_starting_with(QStringLiteral("ERROR:root:"));
    // Two lines are expected for one failure: the path first, then the error's type with its
    // message. Only the start of the second is compared, leaving the message wording free.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], QStringLiteral("ERROR:root:Could not load image ") + path);
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("ERROR:root:(UnsupportedFormatError) "))) << errors[1].toStdString();
    EXPECT_FALSE(dialog.current_image().has_value());
    // The view must drop its item along with the dialog's image, or the old picture would stay on
    // screen with nothing to save.
    EXPECT_EQ(dialog.cropper_view()->image_item(), nullptr);
    EXPECT_FALSE(dialog.fit_action()->isChecked());
    EXPECT_FALSE(dialog.cropper_view()->fit_enabled());
    EXPECT_EQ(picture_actions(dialog), none_enabled);
    EXPECT_FALSE(save_button(dialog)->isEnabled());
    EXPECT_EQ(dialog.scale_label()->text(), QStringLiteral("100%"));
}

}  // namespace
}  // namespace tervalis
