/*
 * Lets the user pick a plot or the whole scene and writes it as PNG or SVG. show() rebuilds the
 * list, and choices_ runs parallel to its rows, with null in row 0 for the whole scene. A row
 * change refills the size fields, and a format change enables or disables them. exportToFile reads
 * these widgets, asks for a path and closes the dialog only once the file is written.
 */
#include "plotkit/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <exception>

#include "plotkit/exporters.h"
#include "plotkit/graphics_scene.h"
#include "plotkit/plot_item.h"

namespace plotkit {
namespace {

ExportDialog::FileChooser& file_chooser()
{
    // Shared by all dialogs and empty until setFileChooser fills it; while it is empty,
    // choose_file opens Qt's own save dialog.
    static ExportDialog::FileChooser chooser;
    return chooser;
}

QString choose_file(QWidget* parent, const QString& caption, const QString& directory,
                    const QString& filter)
{
    if (file_chooser())
        return file_chooser()(parent, caption, directory, filter);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

// The values equal the rows in which the constructor adds the formats, so both must change
// together.
enum Format { Png = 0, Svg = 1 };

}  // namespace

void ExportDialog::setFileChooser(FileChooser chooser)
{
    file_chooser() = std::move(chooser);
}

ExportDialog::ExportDialog(GraphicsScene* scene, QWidget* parent)
    : QDialog(parent), scene_(scene), items_(new QListWidget(this)), format_(new QComboBox(this)),
      width_(new QSpinBox(this)), height_(new QSpinBox(this)), status_(new QLabel(this))
{
    setWindowTitle(tr("Export"));
    format_->addItem(tr("PNG Image"));
    format_->addItem(tr("SVG Image"));
    for (QSpinBox* box : {width_, height_})
        box->setRange(1, 20000);
    auto* form = new QFormLayout;
    form->addRow(tr("Format"), format_);
    form->addRow(tr("Width"), width_);
    form->addRow(tr("Height"), height_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // With ActionRole a click does not close the dialog, so it stays open after a failed or
    // cancelled export.
    QPushButton* export_button = buttons->addButton(tr("Export..."), QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Item to export"), this));
    layout->addWidget(items_);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(export_button, &QPushButton::clicked, this, [this] { exportToFile(); });
    connect(items_, &QListWidget::currentRowChanged, this, [this] { item_changed(); });
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { format_changed(); });
}

void ExportDialog::show(QGraphicsItem* item)
{
    fill_items(item);
    status_->clear();
    QDialog::show();
}

void ExportDialog::fill_items(QGraphicsItem* selected)
{
    PlotItem* holder = nullptr;
    // The item may lie deep inside a plot, so its parents are climbed up to the first PlotItem;
    // without one, the whole scene is selected.
    for (QGraphicsItem* parent = selected; parent != nullptr && holder == nullptr;
         parent = parent->parentItem())
        holder = dynamic_cast<PlotItem*>(parent);
    // Reset before the list is cleared, so that a row change signalled meanwhile cannot reach a
    // plot from the last fill.
    choices_ = {nullptr};
    items_->clear();
    items_->addItem(tr("Entire Scene"));
    if (!scene_.isNull()) {
        for (QGraphicsItem* item : scene_->items(Qt::AscendingOrder)) {
            auto* plot = dynamic_cast<PlotItem*>(item);
            if (plot == nullptr)
                continue;
            choices_ << plot;
            // The plot is already in choices_ and row 0 is the scene, so size minus 1 is its
            // number. Named plots count too: an unnamed plot after one named plot is "Plot 2".
            items_->addItem(plot->name().isEmpty() ? tr("Plot %1").arg(choices_.size() - 1)
                                                   : plot->name());
        }
    }
    const qsizetype row = holder != nullptr ? choices_.indexOf(holder) : 0;
    items_->setCurrentRow(static_cast<int>(std::max<qsizetype>(row, 0)));
    item_changed();
}

QGraphicsItem* ExportDialog::chosen_item() const
{
    const int row = items_->currentRow();
    return row >= 0 && row < choices_.size() ? choices_[row] : nullptr;
}

void ExportDialog::item_changed()
{
    if (scene_.isNull())
        return;
    QGraphicsItem* item = chosen_item();
    const QSizeF size = item != nullptr ? item->sceneBoundingRect().size() : scene_->sceneRect().size();
    // Scene units become pixels one to one. A size that rounds to 0 becomes 1, the box's range
    // caps it at 20000, and a value typed before is replaced.
    width_->setValue(std::max(1, qRound(size.width())));
    height_->setValue(std::max(1, qRound(size.height())));
}

void ExportDialog::format_changed()
{
    // The size applies to PNG alone; the SVG branch of exportToFile does not pass it on.
    const bool image = format_->currentIndex() == Png;
    width_->setEnabled(image);
    height_->setEnabled(image);
}

QString ExportDialog::statusText() const
{
    return status_->text();
}

bool ExportDialog::exportToFile()
{
    if (scene_.isNull())
        return false;
    const bool png = format_->currentIndex() == Png;
    const QString suffix = png ? QStringLiteral("png") : QStringLiteral("svg");
    const QString filter = png ? tr("PNG Image (*.png)") : tr("SVG Image (*.svg)");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = choose_file(this, tr("Export"), folder, filter);
    if (path.isEmpty())
        return false;
    // With PNG chosen, "plot" becomes "plot.png"; a name that has a suffix is kept, whatever the
    // suffix is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    bool written = false;
    // A standard exception counts as a failed write, so it ends in the same message as a save that
    // returns false.
    try {
        QGraphicsItem* item = chosen_item();
        if (png) {
            ImageExporter exporter = item != nullptr ? ImageExporter(item) : ImageExporter(scene_.data());
            exporter.setWidth(width_->value());
            exporter.setHeight(height_->value());
            written = exporter.save(path);
        } else {
            const SvgExporter exporter = item != nullptr ? SvgExporter(item) : SvgExporter(scene_.data());
            written = exporter.save(path);
        }
    } catch (const std::exception& e) {
        qWarning("plotkit: export failed: %s", e.what());
    }
    if (!written) {
        status_->setText(tr("Could not write the file %1.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    accept();
    return true;
}

}  // namespace plotkit
