/*
 * Exports a small plot to images and files and checks the result by its pixels or first bytes. The
 * image tests call ImageExporter directly and look for the red curve or the bottom axis line. The
 * dialog tests put a function in place of the file chooser, so no window waits for a user, and
 * then read the written file or the status text. That function is shared by all dialogs, so a test
 * that sets it clears it again at the end.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QComboBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "plotkit/axis_item.h"
#include "plotkit/export_dialog.h"
#include "plotkit/exporters.h"
#include "plotkit_fixture.h"
#include "support/testing.h"

namespace plotkit {
namespace {

// The curve is thick and pure red so that its pixels can be told from the axes and the background.
std::unique_ptr<PlotWidget> plot_with_curve()
{
    auto widget = testing::shown_plot({400, 300});
    PlotDataOptions options;
    options.y = {0, 3, 1, 4, 1, 5};
    options.pen = mkPen(QColor(255, 0, 0), 3);
    widget->plot(std::move(options));
    return widget;
}

TEST(ExportTest, ImageHasTheAskedSizeAndShowsTheCurve)
{
    auto widget = plot_with_curve();
    PlotItem* plot = widget->getPlotItem();
    // Kept to show that rendering at another size leaves the plot on screen as it was laid out.
    const QRectF geometry = plot->geometry();

    ImageExporter exporter(plot);
    exporter.setWidth(1280);
    exporter.setHeight(960);
    const QImage image = exporter.toImage();
    EXPECT_EQ(image.size(), QSize(1280, 960));
    EXPECT_EQ(plot->geometry(), geometry);
    int red = 0;
    // Looks at every second pixel both ways, a quarter of the picture. Thresholds in place of
    // exact red also count edge pixels slightly blended with the background.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    EXPECT_GT(red, 200);
}

// Rows from the picture's bottom edge up to the bottom axis line (the lowest row mostly drawn).
int bottom_axis_height(const QImage& image)
{
    // Takes the bottom left pixel as background, so nothing may be drawn in that corner.
    const QRgb background = image.pixel(0, image.height() - 1);
    for (int y = image.height() - 1; y >= 0; --y) {
        int drawn = 0;
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != background;
        // Label rows leave most of their width empty, while the axis line fills it. At a width of
        // 1280 a row needs more than 512 drawn pixels; found at y = 900 of 960, it gives 59.
        if (drawn > image.width() * 2 / 5)
            return image.height() - 1 - y;
    }
    return -1;
}

TEST(ExportTest, AScaleLaysTheWidgetOutSmallerAndDrawsItEnlarged)
{
    auto widget = plot_with_curve();
    widget->getPlotItem()->setLabel(QStringLiteral("bottom"), QStringLiteral("Time"), QStringLiteral("ms"));
    ImageExporter exporter(widget->getPlotItem());
    exporter.setWidth(1280);
    exporter.setHeight(960);
    const int plain = bottom_axis_height(exporter.toImage());
    // The picture keeps its size while its contents double: an axis 40 rows high should come out
    // near 80.
    exporter.setScale(2);
    const QImage scaled = exporter.toImage();
    EXPECT_EQ(scaled.size(), QSize(1280, 960));
    // Also rejects the -1 for a line not found. Two such results would pass the comparison below,
    // as -1 is within 4 of -2.
    ASSERT_GT(plain, 10);
    EXPECT_NEAR(bottom_axis_height(scaled), 2 * plain, 4);
}

// format is the index in the dialog's format box, chosen the name the chooser returns, and written
// the file that must then exist: "plot" as SVG becomes "plot.svg".
struct FormatCase {
    const char* name;
    int format;
    const char* chosen;
    const char* written;
};

TEST(ExportTest, DialogWritesTheChosenFormatWhereTheChooserSays)
{
    const FormatCase cases[] = {
        {"png", 0, "plot.png", "plot.png"},
        {"svg without suffix", 1, "plot", "plot.svg"},
    };
    QTemporaryDir folder;
    auto widget = plot_with_curve();
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString start_folder;
        // Holds references to locals of this pass. The next pass replaces it, and the last one is
        // cleared after the loop, before the folder goes away.
        ExportDialog::setFileChooser([&](QWidget*, const QString&, const QString& directory,
                                         const QString&) {
            start_folder = directory;
            return folder.filePath(QString::fromLatin1(c.chosen));
        });
        ExportDialog dialog(widget->scene());
        dialog.show(widget->getPlotItem()->getAxis(QStringLiteral("left")));
        ASSERT_EQ(dialog.itemList()->count(), 2);
        EXPECT_EQ(dialog.itemList()->currentRow(), 1);  // the plot holding the axis
        dialog.formatBox()->setCurrentIndex(c.format);
        EXPECT_TRUE(dialog.exportToFile()) << dialog.statusText().toStdString();
        // Filled in by the chooser alone, so this also shows that the dialog asked it.
        EXPECT_EQ(start_folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QFile file(folder.filePath(QString::fromLatin1(c.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(200);
        // A PNG begins with a fixed signature; an SVG may or may not have an XML declaration
        // before its root element.
        if (c.format == 0)
            EXPECT_TRUE(head.startsWith("\x89PNG"));
        else
            EXPECT_TRUE(head.contains("<svg") || head.contains("<?xml"));
    }
    ExportDialog::setFileChooser({});
}

TEST(ExportTest, DialogReportsAFileItCannotWrite)
{
    auto widget = plot_with_curve();
    // Names a folder that does not exist, so writing fails after a file was chosen. The dialog
    // must return false and leave a message.
    ExportDialog::setFileChooser([](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/no/such/folder/plot.png");
    });
    ExportDialog dialog(widget->scene());
    // Without an item to start from, the first row is selected.
    dialog.show(nullptr);
    EXPECT_EQ(dialog.itemList()->currentRow(), 0);
    EXPECT_FALSE(dialog.exportToFile());
    EXPECT_FALSE(dialog.statusText().isEmpty());
    ExportDialog::setFileChooser({});
}

}  // namespace
}  // namespace plotkit
