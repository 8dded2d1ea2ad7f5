/*
 * Checks the cropper, in which a picture is moved, rotated and scaled beneath a fixed 496 by 377
 * frame. ImageCropperView holds two versions of the picture, a movable one and one stretched to
 * the frame, and fit mode switches which of them is visible. Moves start in DraggableImage, whose
 * position_signal callback announces them, and reach the outside as the view's
 * position_changed_signal. The tests pin which actions emit signals and in what order, since a
 * listener may read the view while it is changing.
 */
#include "support/events.h"
#include "support/testing.h"
#include "widgets/imagecropper.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace tervalis {
namespace {

// The pixels of a new QImage are uninitialised, so it is filled before use.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return image;
}

TEST(ImageCropperView, StartsWithTheFrameAlone)
{
    ImageCropperView view;
    EXPECT_EQ(view.scene()->items().size(), 1);
    // The scene leaves a margin of a quarter of the frame on each side: 496 / 4 = 124 and 377 / 4
    // = 94.25, which makes it 1.5 times the frame's size.
    EXPECT_EQ(view.scene()->sceneRect(), QRectF(-124.0, -94.25, 744.0, 565.5));
    EXPECT_EQ(view.cropping_border()->rect(), QRectF(0, 0, 496, 377));
    EXPECT_EQ(view.cropping_border()->zValue(), 100);
    // With no flags set the frame can be neither moved nor selected, although it lies above the
    // picture.
    EXPECT_EQ(view.cropping_border()->flags(), QGraphicsItem::GraphicsItemFlags());
    EXPECT_FALSE(view.fit_enabled());
    EXPECT_EQ(view.image_item(), nullptr);
}

TEST(ImageCropperView, SetImageSignalsBeforeTheNewPictureExists)
{
    ImageCropperView view;
    std::vector<QString> order;
    bool item_seen = false;
    // Records the order of the signals and whether a picture item existed during any of them. A
    // slot that reads image_item() at that moment has to cope with null.
    auto note = [&](const QString& what) {
        order.push_back(what);
        item_seen = item_seen || view.image_item() != nullptr;
    };
    QObject::connect(&view, &ImageCropperView::rotation_changed_signal,
                     [&](int a) { note(QStringLiteral("rotation %1").arg(a)); });
    QObject::connect(&view, &ImageCropperView::position_changed_signal,
                     [&](int x, int y) { note(QStringLiteral("position %1 %2").arg(x).arg(y)); });
    QObject::connect(&view, &ImageCropperView::scale_changed_signal, [&] { note(QStringLiteral("scale")); });

    const std::vector<QString> expected = {QStringLiteral("rotation 0"), QStringLiteral("position 0 0"),
                                           QStringLiteral("scale")};
    view.set_image(picture(1000, 500));
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(item_seen);
    ASSERT_NE(view.image_item(), nullptr);
    EXPECT_EQ(view.image_item()->pixmap().size(), QSize(1000, 500));
    // The fit version takes the frame's exact size without keeping proportions: 1000 by 500
    // becomes 496 by 377.
    EXPECT_EQ(view.fit_image_item()->pixmap().size(), QSize(496, 377));
    EXPECT_FALSE(view.fit_image_item()->isVisible());
    EXPECT_EQ(view.image_position(), QPoint(0, 0));
    EXPECT_EQ(view.image_rotation(), 0);
    EXPECT_DOUBLE_EQ(view.image_scale(), 1.0);

    // Second round with a picture already present and fit mode on. The old items must go before
    // the signals, and the three items left are the frame and the two versions of the new picture.
    order.clear();
    view.toggle_fit_image(true);
    view.set_image(picture(300, 300));
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(item_seen) << "the old picture is gone before the signals";
    EXPECT_EQ(view.scene()->items().size(), 3);
    EXPECT_TRUE(view.fit_enabled());
    EXPECT_TRUE(view.image_item()->isVisible()) << "a new picture shows movable even in fit mode";

    order.clear();
    // Passing no picture removes both versions but still emits the same three resets, so listeners
    // return to their defaults. The fit flag is kept.
    view.set_image(std::nullopt);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(view.scene()->items().size(), 1);
    EXPECT_TRUE(view.fit_enabled());
    view.toggle_fit_image(false);  // without a picture only the flag changes
    EXPECT_FALSE(view.fit_enabled());
}

// A change corrects the sum by 360 at most once, and only above 360 or below 0. So 360 itself
// stays, 360 + 90 = 450 becomes 90, 800 becomes 440 and -450 becomes -90.
TEST(ImageCropperView, RotationWrapsOnceAt360)
{
    struct Case {
        int start;
        int change;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, -90, 270}, {270, 90, 360}, {360, 90, 90}, {0, 800, 440}, {0, -450, -90}, {360, -90, 270},
    };
    for (const Case& c : cases) {
        ImageCropperView view;
        view.set_image(picture(40, 30));
        view.set_image_rotation(c.start);
        // Attached after the start angle is set, so only the change is counted.
        QSignalSpy rotated(&view, &ImageCropperView::rotation_changed_signal);
        view.change_image_rotation(c.change);
        EXPECT_EQ(view.image_rotation(), c.expected) << c.start << " + " << c.change;
        ASSERT_EQ(rotated.count(), 1);
        EXPECT_EQ(rotated.first().first().toInt(), c.expected);
    }
    ImageCropperView view;
    view.set_image(picture(40, 30));
    // Setting an angle directly stores it as given; only changes wrap.
    view.set_image_rotation(-30);
    EXPECT_EQ(view.image_rotation(), -30);
}

TEST(ImageCropperView, ScaleAndResetKeepFitAndEmitOnlyTheRotation)
{
    ImageCropperView view;
    view.set_image(picture(40, 30));
    QSignalSpy scaled(&view, &ImageCropperView::scale_changed_signal);
    QSignalSpy rotated(&view, &ImageCropperView::rotation_changed_signal);
    view.change_image_scale(1.04);
    view.change_image_scale(1.04);
    // Changes multiply, so two steps of 1.04 give 1.0816 and not 1.08.
    EXPECT_DOUBLE_EQ(view.image_scale(), 1.04 * 1.04);
    view.image_item()->setPos(-120, 35);
    EXPECT_EQ(view.image_position(), QPoint(-120, 35));
    view.toggle_fit_image(true);
    EXPECT_FALSE(view.image_item()->isVisible());
    EXPECT_TRUE(view.fit_image_item()->isVisible());

    view.reset_image();
    EXPECT_DOUBLE_EQ(view.image_scale(), 1.0);
    EXPECT_EQ(view.image_position(), QPoint(0, 0));
    EXPECT_EQ(view.image_rotation(), 0);
    EXPECT_TRUE(view.fit_enabled());
    // Neither change_image_scale nor reset_image announces the scale. A caller that displays it
    // has to read image_scale() afterwards; the Shift wheel, by contrast, does emit the signal.
    EXPECT_EQ(scaled.count(), 0);
    EXPECT_EQ(rotated.count(), 1);
}

TEST(DraggableImage, RoundsAndReportsMovesOnlyInAScene)
{
    DraggableImage image(QPixmap(10, 10));
    std::vector<QPoint> reported;
    image.position_signal = [&](int x, int y) { reported.emplace_back(x, y); };
    image.setPos(2.7, 1.2);  // in no scene
    EXPECT_EQ(image.pos(), QPointF(2.7, 1.2));
    EXPECT_TRUE(reported.empty());

    QGraphicsScene scene;
    scene.addItem(&image);
    QPointF during;
    image.position_signal = [&](int x, int y) {
        reported.emplace_back(x, y);
        during = image.pos();
    };
    image.setPos(10.4, 20.6);
    EXPECT_EQ(image.pos(), QPointF(10, 21));
    // The callback runs while pos() still returns the old place, so a handler has to use its
    // arguments. The diagram's marker and label work the other way round and report after the
    // move.
    EXPECT_EQ(during, QPointF(2.7, 1.2)) << "reported before the move is taken";
    image.setPos(-3.6, -0.2);
    EXPECT_EQ(image.pos(), QPointF(-4, 0));
    EXPECT_EQ(reported, (std::vector<QPoint>{{10, 21}, {-4, 0}}));

    // The callback is optional; without one the position is still rounded.
    image.position_signal = nullptr;
    image.setPos(5.5, 5.4);
    EXPECT_EQ(image.pos(), QPointF(6, 5));
    // The scene is declared after the image and so is destroyed first. It would delete an image it
    // still held, and this one is a local variable.
    scene.removeItem(&image);
}

TEST(ImageCropperView, DraggingThePictureReportsItsPosition)
{
    ImageCropperView view;
    // Larger than the 744 by 565.5 scene, so nothing needs to scroll, and at scale 1 a pointer
    // step of (30, 20) moves the picture by the same amount.
    view.resize(800, 620);
    view.set_image(picture(200, 100));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy moved(&view, &ImageCropperView::position_changed_signal);
    // This point lies within both the picture and the frame above it, so the drag works only if
    // the press gets through to the picture.
    const QPoint start = view.mapFromScene(QPointF(50, 50));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(view.viewport(), start + QPoint(30, 20));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(30, 20));
    EXPECT_EQ(view.image_position(), QPoint(30, 20)) << "the frame takes no mouse press";
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last(), (QList<QVariant>{30, 20}));
}

TEST(ImageCropperView, WheelZoomsWithCtrlAndScalesWithShift)
{
    struct Case {
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        bool with_picture;
        double zoom;
        double scale;
    };
    // Ctrl zooms the view and takes precedence over Shift, which scales the picture. Only the sign
    // counts: a turn of 8 makes a full step, and zero counts as downward. Without a picture Shift
    // changes nothing and emits nothing.
    const std::vector<Case> cases = {
        {{0, 120}, Qt::ControlModifier, true, 1.02, 1.0},
        {{0, 0}, Qt::ControlModifier, true, 0.98, 1.0},
        {{0, 120}, Qt::ControlModifier | Qt::ShiftModifier, true, 1.02, 1.0},
        {{0, -120}, Qt::ShiftModifier, true, 1.0, 0.98},
        {{0, 8}, Qt::ShiftModifier, true, 1.0, 1.02},
        {{120, 0}, Qt::ShiftModifier, true, 1.0, 1.02},  // Shift+wheel delivered sideways
        {{0, 120}, Qt::ShiftModifier, false, 1.0, 1.0},
        {{0, 120}, Qt::NoModifier, true, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        ImageCropperView view;
        if (c.with_picture)
            view.set_image(picture(40, 30));
        QSignalSpy zoomed(&view, &ImageCropperView::zoom_changed_signal);
        QSignalSpy scaled(&view, &ImageCropperView::scale_changed_signal);
        QWheelEvent event = testing::wheel_event(c.angle, c.modifiers);
        QCoreApplication::sendEvent(view.viewport(), &event);
        EXPECT_DOUBLE_EQ(view.transform().m11(), c.zoom) << c.angle.x() << "," << c.angle.y();
        EXPECT_DOUBLE_EQ(view.image_scale(), c.scale);
        EXPECT_EQ(zoomed.count(), c.zoom != 1.0 ? 1 : 0);
        EXPECT_EQ(scaled.count(), c.scale != 1.0 ? 1 : 0);
    }
}

// The hidden movable picture takes the scale, so the change shows once fit mode is left, while the
// stretched version keeps its identity transform and goes on filling the frame.
TEST(ImageCropperView, ShiftWheelInFitModeScalesTheHiddenPicture)
{
    ImageCropperView view;
    view.set_image(picture(40, 30));
    view.toggle_fit_image(true);
    QWheelEvent event = testing::wheel_event({0, -120}, Qt::ShiftModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
    EXPECT_DOUBLE_EQ(view.image_scale(), 0.98);
    EXPECT_TRUE(view.fit_image_item()->transform().isIdentity());
}

}  // namespace
}  // namespace tervalis
