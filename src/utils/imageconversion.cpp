/*
 * Hands a picture to Qt's own conversion with default flags.
 */
#include "utils/imageconversion.h"

namespace tervalis {

QPixmap pil2pixmap(const QImage& image)
{
    return QPixmap::fromImage(image);
}

}  // namespace tervalis
