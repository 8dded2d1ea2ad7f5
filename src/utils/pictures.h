#pragma once

// Picture files read for a diagram, and the diagram picture cut from a placed picture.

#include "utils/error.h"

#include <QImage>
#include <QPoint>
#include <QString>

namespace tervalis {

// A picture file that cannot be read or is refused; kind() names the reason.
class PictureReadError : public Error {
public:
    PictureReadError(const QString& kind, const QString& message) : Error(message), kind_(kind) {}
    QString kind() const override { return kind_; }

private:
    QString kind_;
};

// Limits of read_picture: the size in the file's header is checked before decoding.
namespace picture_limits {
inline constexpr int max_side = 30000;          // refused above
inline constexpr qint64 max_pixels = 200'000'000;  // refused above
inline constexpr int read_side = 8192;          // a longer side is read reduced to it
}  // namespace picture_limits

// Reads a picture file as ARGB32, upright by its orientation tag. A picture larger than the
// limits, or one whose header gives no size, is refused; throws PictureReadError.
QImage read_picture(const QString& path);

// Where a picture lies under the 496 x 377 crop frame.
struct PicturePlacement {
    bool fit = false;       // stretched onto the frame; nothing else is read
    QPoint position{};      // of the picture's top-left corner, in frame pixels
    int rotation = 0;       // degrees, clockwise, about that corner
    double scale = 1.0;
};

// The diagram picture: `picture` drawn once onto a 496 x 377 canvas of (211, 211, 211) by its
// placement, bilinear, source over; RGB888. Scaled to floor(W * scale) x floor(H * scale), so a
// side of 0 pixels leaves the canvas grey. Memory stays bounded whatever the scale.
QImage crop_picture(const QImage& picture, const PicturePlacement& placement);

}  // namespace tervalis
