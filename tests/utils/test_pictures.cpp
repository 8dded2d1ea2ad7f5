/*
 * Feeds read_picture with files made on the spot and crop_picture with images made in memory. The
 * file tests write into a temporary directory, then compare format, size and a probed pixel, or
 * the kind of the error thrown. The crop tests place a picture under a frame of 496 x 377 pixels
 * and probe single pixels, expecting grey wherever no picture lies.
 */
#include "support/testing.h"
#include "utils/pictures.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <vector>

namespace tervalis {
namespace {

// What the canvas shows where the picture does not cover it. The crop tests compare it exactly,
// without a tolerance.
const QColor grey(211, 211, 211);

// GoogleTest builds a new fixture object for each test, so each has its own directory and two
// tests can both write "cut.jpg". The directory goes when the fixture does, so paths from write()
// and save() hold only within one test.
class PictureFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file closes as it leaves scope, which flushes the bytes before the caller opens the
        // path.
        return path;
    }
    QString save(const QString& name, const QImage& image, int rotation_tag = 0)
    {
        const QString path = dir_.filePath(name);
        QImageWriter writer(path);
        // Only zero or not zero counts: a value other than 0 gives the quarter turn. The writer
        // gets the picture unturned with the turn as a separate setting, which a JPEG stores as a
        // tag for the reader to apply.
        if (rotation_tag)
            writer.setTransformation(QImageIOHandler::TransformationRotate90);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }

private:
    QTemporaryDir dir_;
};

QImage two_halves(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(QColor(220, 30, 30));
    QPainter painter(&image);
    // Taking width - width / 2 gives an odd column to the right half: a width of 101 splits into
    // 50 red and 51 blue columns.
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(30, 30, 220));
    return image;
}

// Builds one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data. Both are big-endian. With a correct checksum a made-up file is
// refused for its size or its lack of pixels, not for a damaged chunk.
QByteArray png_chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    // CRC-32 worked out bit by bit, lowest bit first: it starts with all bits set and is inverted
    // when written.
    quint32 crc = 0xffffffff;
    for (char byte : body) {
        crc ^= quint8(byte);
        // The term 0 - (crc & 1) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    QByteArray check(4, '\0');
    qToBigEndian(~crc, check.data());
    return length + body + check;
}

// A PNG file claiming `width` x `height` pixels and holding no pixel data.
QByteArray png_without_pixels(quint32 width, quint32 height)
{
    // Thirteen bytes: width, height, depth, colour type, then compression, filter and interlace,
    // which stay zero.
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 2;  // red, green, blue
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) + png_chunk("IDAT", QByteArray())
        + png_chunk("IEND", QByteArray());
}

::testing::AssertionResult near_colour(QColor actual, QColor expected, int tolerance)
{
    // The tolerance applies to each colour channel by itself and makes room for JPEG loss and
    // scaling. Alpha must match exactly, whatever the tolerance.
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance && actual.alpha() == expected.alpha())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not near "
                                         << expected.name(QColor::HexArgb).toStdString();
}

TEST_F(PictureFiles, EveryKindIsReadAsArgb32)
{
    QImage deep(30, 20, QImage::Format_RGBA64);
    deep.fill(QColor(10, 200, 30));
    QImage grey_picture(30, 20, QImage::Format_Grayscale8);
    grey_picture.fill(128);
    QImage indexed(30, 20, QImage::Format_Indexed8);
    // Entry 0 is fully transparent and entry 1 opaque red. The picture is filled with entry 1 and
    // only pixel (0, 0) uses entry 0, so two probes of the same picture cover both.
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(220, 30, 30)});
    indexed.fill(1);
    indexed.setPixel(0, 0, 0);

    // The size and the probe refer to the picture as read, after any turn or shrinking, not as
    // stored in the file.
    struct Case {
        QString name;
        QString path;
        QSize size;
        QPoint probe;
        QColor colour;
        int tolerance;
    };
    // The wide picture is shrunk to 8192 columns with its proportions kept: 100 * 8192 / 12000 =
    // 68.27, so 68 rows. Its colours now meet at column 4096, which puts the probe at 8000 in the
    // blue half. The 40 x 20 JPEG comes out as 20 x 40 once its tag is applied.
    const std::vector<Case> cases = {
        {QStringLiteral("16-bit PNG"), save(QStringLiteral("deep.png"), deep), {30, 20}, {5, 5}, QColor(10, 200, 30), 1},
        {QStringLiteral("grey PNG"), save(QStringLiteral("grey.png"), grey_picture), {30, 20}, {5, 5}, QColor(128, 128, 128), 0},
        {QStringLiteral("indexed, opaque entry"), save(QStringLiteral("indexed.png"), indexed), {30, 20}, {5, 5},
         QColor(220, 30, 30), 0},
        {QStringLiteral("indexed, transparent entry"), save(QStringLiteral("indexed2.png"), indexed), {30, 20}, {0, 0},
         QColor(0, 0, 0, 0), 0},
        {QStringLiteral("BMP"), save(QStringLiteral("plain.bmp"), two_halves(30, 20)), {30, 20}, {25, 5},
         QColor(30, 30, 220), 0},
        {QStringLiteral("CMYK JPEG"), testing::source_dir() + QStringLiteral("/tests/utils/data/cmyk.jpg"), {24, 16},
         {8, 8}, QColor(220, 30, 30), 30},
        // Turned clockwise by its tag: the left half comes out on top.
        {QStringLiteral("JPEG turned by its tag, top"), save(QStringLiteral("turned.jpg"), two_halves(40, 20), 90),
         {20, 40}, {10, 5}, QColor(220, 30, 30), 30},
        {QStringLiteral("JPEG turned by its tag, bottom"), save(QStringLiteral("turned2.jpg"), two_halves(40, 20), 90),
         {20, 40}, {10, 35}, QColor(30, 30, 220), 30},
        {QStringLiteral("12,000 pixels wide"), save(QStringLiteral("wide.png"), two_halves(12000, 100)), {8192, 68},
         {8000, 30}, QColor(30, 30, 220), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QImage image = read_picture(c.path);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_TRUE(near_colour(image.pixelColor(c.probe), c.colour, c.tolerance));
    }
}

TEST_F(PictureFiles, WhatCannotBeReadIsRefusedWithItsReason)
{
    QByteArray jpeg;
    {
        QImage noisy(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
        // The buffer writes straight into jpeg, which outlives this block and is cut to its first
        // 200 bytes below.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(noisy.save(&buffer, "JPG"));
    }
    struct Case {
        QString name;
        QString path;
        QString kind;
    };
    // Two cases cross one limit each: 30,001 x 10 has a side too long but few pixels, while 20,000
    // x 10,001 makes 200,010,000 pixels with both sides within 30,000. None of the PNG files here
    // holds pixels, yet the large ones report their size rather than invalid data, so the size has
    // to be judged before the pixels are decoded.
    const std::vector<Case> cases = {
        {QStringLiteral("text"), write(QStringLiteral("notes.png"), "These are no pixels.\n"),
         QStringLiteral("UnsupportedFormatError")},
        {QStringLiteral("missing"), QDir::temp().filePath(QStringLiteral("no-such-picture.png")),
         QStringLiteral("FileNotFoundError")},
        {QStringLiteral("JPEG cut inside its header"), write(QStringLiteral("cut.jpg"), jpeg.left(200)),
         QStringLiteral("NoSizeError")},
        {QStringLiteral("PNG header without pixel data"), write(QStringLiteral("empty.png"), png_without_pixels(40, 30)),
         QStringLiteral("InvalidDataError")},
        {QStringLiteral("100,000 x 100,000"), write(QStringLiteral("huge.png"), png_without_pixels(100000, 100000)),
         QStringLiteral("PictureTooLargeError")},
        {QStringLiteral("a side above 30,000"), write(QStringLiteral("long.png"), png_without_pixels(30001, 10)),
         QStringLiteral("PictureTooLargeError")},
        {QStringLiteral("above 200 megapixels"), write(QStringLiteral("many.png"), png_without_pixels(20000, 10001)),
         QStringLiteral("PictureTooLargeError")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Caught by hand because the kind and message are checked too. A picture that is read
        // without an error is recorded as a failure and the loop goes on to the next case.
        try {
            read_picture(c.path);
            ADD_FAILURE() << "read";
        } catch (const PictureReadError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// The decoder fills what a cut JPEG lacks, as picture viewers show it; the user sees it before
// saving.
TEST_F(PictureFiles, JpegCutInsideItsPixelsShowsWhatItHolds)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(two_halves(200, 150).save(&buffer, "JPG"));
    const QImage image = read_picture(write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2)));
    EXPECT_EQ(image.size(), QSize(200, 150));
    // A baseline JPEG stores its rows from the top, so a probe in row 5 lies in the half that was
    // kept. The size comes from the header and is therefore complete.
    EXPECT_TRUE(near_colour(image.pixelColor(20, 5), QColor(220, 30, 30), 30));
}

// Compares every pixel exactly and stops at the first that differs. An image without pixels counts
// as grey.
bool all_grey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != grey)
                return false;
    return true;
}

// ARGB32 keeps the alpha of the colour, which the translucent and transparent cases below depend
// on.
QImage flat(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(CropPicture, PlacesThePictureUnderTheFrame)
{
    const QColor red(220, 30, 30);
    const QColor blue(30, 30, 220);
    QImage corner = flat(200, 200, red);  // blue from (30, 40) on
    // The painter is a temporary that ends with the statement, so the drawing is finished before
    // the image is copied into the cases.
    QPainter(&corner).fillRect(30, 40, 170, 160, blue);
    QImage blocks = flat(800, 600, red);
    QPainter(&blocks).fillRect(400, 300, 400, 300, blue);

    struct Probe {
        QPoint at;
        QColor colour;
    };
    struct Case {
        QString name;
        QImage picture;
        PicturePlacement placement;
        std::vector<Probe> probes;
    };
    // The fit case carries an offset and a scale of 7 that must have no effect. Its colours meet
    // at 50 * 4.96 = 248, and the probes keep 8 pixels away from that blurred edge. Moved by (-30,
    // -40), the corner picture shows its pixel (30, 40) at (0, 0) and ends at column 169. The
    // quarter turn pivots on the placed corner (100, 0), so 50 x 20 covers columns 80 to 99 and
    // rows 0 to 49. Black at alpha 128 over 211 leaves 211 * 127 / 255 = 105.
    const std::vector<Case> cases = {
        {QStringLiteral("fit stretches the whole picture"), two_halves(100, 50, QImage::Format_ARGB32), {true, {-300, 40}, 0, 7.0},
         {{{5, 5}, red}, {{240, 370}, red}, {{256, 5}, blue}, {{490, 370}, blue}}},
        {QStringLiteral("800 x 600 gives its top left"), blocks, {},
         {{{0, 0}, red}, {{399, 299}, red}, {{400, 300}, blue}, {{495, 376}, blue}}},
        {QStringLiteral("100 x 50 on grey"), flat(100, 50, red), {},
         {{{0, 0}, red}, {{99, 49}, red}, {{100, 10}, grey}, {{10, 50}, grey}, {{495, 376}, grey}}},
        {QStringLiteral("moved to (10, 20)"), flat(100, 50, red), {false, {10, 20}, 0, 1.0},
         {{{9, 30}, grey}, {{30, 19}, grey}, {{10, 20}, red}, {{109, 69}, red}, {{110, 69}, grey}}},
        {QStringLiteral("moved to (-30, -40)"), corner, {false, {-30, -40}, 0, 1.0},
         {{{0, 0}, blue}, {{169, 159}, blue}, {{170, 100}, grey}}},
        // floor(801 * 1.04) = 833, floor(601 * 1.04) = 625: the far edges at 333 and 225.
        {QStringLiteral("801 x 601 at 1.04"), flat(801, 601, red), {false, {-500, -400}, 0, 1.04},
         {{{331, 100}, red}, {{335, 100}, grey}, {{100, 223}, red}, {{100, 227}, grey}}},
        {QStringLiteral("turned a quarter clockwise"), flat(50, 20, red), {false, {100, 0}, 90, 1.0},
         {{{90, 25}, red}, {{60, 10}, grey}, {{110, 10}, grey}}},
        {QStringLiteral("alpha over the canvas"), flat(10, 10, QColor(0, 0, 0, 128)), {},
         {{{5, 5}, QColor(105, 105, 105)}}},
        {QStringLiteral("transparent"), flat(10, 10, QColor(0, 0, 0, 0)), {}, {{{5, 5}, grey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QImage result = crop_picture(c.picture, c.placement);
        EXPECT_EQ(result.size(), QSize(496, 377));
        EXPECT_EQ(result.format(), QImage::Format_RGB888);
        for (const Probe& p : c.probes)
            EXPECT_EQ(result.pixelColor(p.at), p.colour) << p.at.x() << ", " << p.at.y();
    }
    // At scale 1 without an offset the result must equal a plain copy in every pixel, so no
    // resampling may take place.
    EXPECT_EQ(crop_picture(blocks, {}), blocks.copy(0, 0, 496, 377).convertToFormat(QImage::Format_RGB888));
}

TEST(CropPicture, NothingUnderTheFrameLeavesItGrey)
{
    const QImage picture = flat(400, 300, Qt::red);
    // Column 496 is the first beyond the frame, and (-400, -300) puts the last pixel of the
    // picture at (-1, -1). A scale of 0.0001 turns 400 pixels into 0.04, less than one pixel, and
    // a scale of 0 must be accepted as well.
    for (const PicturePlacement& placement :
         {PicturePlacement{false, {496, 0}, 0, 1.0}, PicturePlacement{false, {-400, -300}, 0, 1.0},
          PicturePlacement{false, {0, 0}, 0, 0.0001}, PicturePlacement{false, {0, 0}, 0, 0.0}})
        EXPECT_TRUE(all_grey(crop_picture(picture, placement))) << placement.position.x() << " " << placement.scale;
}

}  // namespace
}  // namespace tervalis
