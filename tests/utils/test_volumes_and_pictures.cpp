/*
 * Checks two separate helpers: the rule that picks storage volumes from a file system type and two
 * state flags, and the conversion of an image to a pixmap. The pixmap part needs a running
 * QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "utils/imageconversion.h"
#include "utils/usbstorage.h"

namespace tervalis {
namespace {

TEST(UsbStorages, KeepsReadyDiskVolumesOnly)
{
    struct Case {
        const char* type;
        bool valid;
        bool ready;
        bool kept;
    };
    // "fuseblk" is kept and "fuse.sshfs" is not, so a "fuse" prefix alone decides nothing. "TMPFS"
    // shows that case does not matter.
    const Case cases[] = {
        {"vfat", true, true, true},      {"exfat", true, true, true},     {"ntfs3", true, true, true},
        {"fuseblk", true, true, true},   {"ext4", true, true, true},      {"vfat", false, true, false},
        {"vfat", true, false, false},    {"proc", true, true, false},     {"sysfs", true, true, false},
        {"tmpfs", true, true, false},    {"devtmpfs", true, true, false}, {"overlay", true, true, false},
        {"squashfs", true, true, false}, {"cgroup2", true, true, false},  {"nfs4", true, true, false},
        {"cifs", true, true, false},     {"smb3", true, true, false},     {"fuse.sshfs", true, true, false},
        {"autofs", true, true, false},   {"TMPFS", true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_storage_volume(c.type, c.valid, c.ready), c.kept) << c.type << ' ' << c.valid << c.ready;

    // Reads the volumes of the machine running the test. The list may be empty, so only what it
    // contains is checked.
    for (const QStorageInfo& volume : usb_storages())
        EXPECT_TRUE(is_storage_volume(volume.fileSystemType(), volume.isValid(), volume.isReady()));
}

TEST(Pil2Pixmap, KeepsSizeAndColours)
{
    // A row of one RGB888 pixel is padded from 3 to 4 bytes, while a row of 496 pixels needs no
    // padding.
    for (const QSize size : {QSize(496, 377), QSize(1, 1)}) {
        QImage image(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
        const QImage back = pil2pixmap(image).toImage();
        ASSERT_EQ(back.size(), size);
        for (const QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, size.height() / 3)})
            EXPECT_EQ(back.pixelColor(p), image.pixelColor(p)) << p.x() << ',' << p.y();
    }
    // A null image gives a null pixmap.
    EXPECT_TRUE(pil2pixmap(QImage()).isNull());
}

}  // namespace
}  // namespace tervalis
