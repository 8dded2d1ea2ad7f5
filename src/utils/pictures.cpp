/*
 * Reads picture files into ARGB32 images of bounded size and draws them onto a grey canvas of
 * fixed size. read_picture() judges the size in the header before decoding, has large pictures
 * reduced during the read, and reports each failure it detects as a PictureReadError.
 * crop_picture() places an image on the canvas and returns it as RGB888, plain grey when there is
 * nothing to draw. The allocation limit of QImageReader is raised only while read_picture()
 * decodes and converts.
 */
#include "utils/pictures.h"

#include "utils/diagramsize.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tervalis {
namespace {

QString reader_error_kind(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("FileNotFoundError");
    case QImageReader::DeviceError:
        return QStringLiteral("DeviceError");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("UnsupportedFormatError");
    case QImageReader::InvalidDataError:
        return QStringLiteral("InvalidDataError");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("UnknownError");
}

PictureReadError reader_error(const QImageReader& reader)
{
    return PictureReadError(reader_error_kind(reader.error()), reader.errorString());
}

// Raises QImageReader's allocation limit (a process-wide setting) for one read.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit())
    {
        // A limit of 0 means unlimited in Qt, so it is left alone; any other limit is only ever
        // raised, not lowered.
        if (previous_ != 0 && megabytes > previous_)
            QImageReader::setAllocationLimit(megabytes);
    }
    // Runs on a throw as well, so a failed read also puts the earlier limit back.
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

QImage grey_canvas()
{
    QImage canvas(image_width, image_height, QImage::Format_RGB32);
    canvas.fill(QColor(211, 211, 211));
    return canvas;
}

}  // namespace

QImage read_picture(const QString& path)
{
    QImageReader reader(path);
    // The turn stored in the file is applied by read(), while size() reports the picture unturned.
    // The checks below treat both sides alike, so a quarter turn does not change their outcome.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw reader_error(reader);
    const QSize size = reader.size();  // from the header, before anything is decoded
    if (!size.isValid() || size.isEmpty())
        throw PictureReadError(QStringLiteral("NoSizeError"),
                               QCoreApplication::translate("Logging", "The picture file gives no picture size"));
    // Widened before multiplying, as two int sides can overflow an int. The count also sets the
    // allocation limit: 4000 x 3000 is 12,000,000 pixels, 96,000,000 bytes at 8 each, 91 whole
    // megabytes, and the added one covers the remainder.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.width() > picture_limits::max_side || size.height() > picture_limits::max_side
        || pixels > picture_limits::max_pixels)
        throw PictureReadError(
            QStringLiteral("PictureTooLargeError"),
            QCoreApplication::translate("Logging",
                                        "The picture is %1 x %2 pixels; at most %3 pixels a side and %4 "
                                        "megapixels are read")
                .arg(size.width())
                .arg(size.height())
                .arg(picture_limits::max_side)
                .arg(picture_limits::max_pixels / 1'000'000));
    const int longer = std::max(size.width(), size.height());
    if (longer > picture_limits::read_side) {
        // One factor for both sides keeps the proportions. At a factor of 0.25 a side of 1 pixel
        // would round to 0, so each side is held at 1 or more.
        const double factor = double(picture_limits::read_side) / longer;
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * factor))),
                                   std::max(1, int(std::lround(size.height() * factor)))));
    }
    // Decoders may hold the whole picture at up to 8 bytes a pixel before reducing it.
    const AllocationLimit limit(int(pixels * 8 / (1024 * 1024)) + 1);
    QImage image;
    if (!reader.read(&image))
        throw reader_error(reader);
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        throw PictureReadError(QStringLiteral("MemoryError"),
                               QCoreApplication::translate("Logging", "Not enough memory for the picture"));
    return image;
}

QImage crop_picture(const QImage& picture, const PicturePlacement& placement)
{
    QImage canvas = grey_canvas();
    if (picture.isNull())
        return canvas.convertToFormat(QImage::Format_RGB888);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Stretches the picture over the whole canvas, whatever its proportions; scale, position and
    // rotation are ignored.
    if (placement.fit) {
        painter.drawImage(QRectF(0, 0, image_width, image_height), picture);
    } else {
        // Whole pixels, rounded down: 333 wide at scale 0.5 gives 166. A scale that leaves a side
        // below 1 or not finite draws nothing.
        const double width = std::floor(picture.width() * placement.scale);
        const double height = std::floor(picture.height() * placement.scale);
        if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1) {
            QTransform transform;
            // QTransform applies the last call first: the picture is scaled, then turned about its
            // top left corner, then that corner is moved to the position.
            transform.translate(placement.position.x(), placement.position.y());
            if (placement.rotation % 360 != 0)
                transform.rotate(placement.rotation);
            if (width != picture.width() || height != picture.height())
                transform.scale(width / picture.width(), height / picture.height());
            painter.setTransform(transform);
            painter.drawImage(QPointF(0, 0), picture);
        }
    }
    painter.end();
    return canvas.convertToFormat(QImage::Format_RGB888);
}

}  // namespace tervalis
