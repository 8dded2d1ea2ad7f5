#pragma once

#include <QImage>
#include <QPixmap>

namespace tervalis {

// A picture as a pixmap for display; a null image gives a null pixmap. Needs a QGuiApplication.
QPixmap pil2pixmap(const QImage& image);

}  // namespace tervalis
