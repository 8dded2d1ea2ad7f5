/*
 * Links a strip of thumbnails to a viewer, with the row number as the key between them.
 * set_diagrams builds one row per diagram; a change of the current row picks the diagram with that
 * index and has the viewer redrawn from it. The list of diagrams and the rows must therefore keep
 * the same order and length.
 */
#include "widgets/diagramscroller.h"

#include "api/database/base/diagram.h"
#include "api/database/base/point.h"
#include "utils/imageconversion.h"
#include "utils/log.h"
#include "widgets/diagramviewer.h"

#include <QGraphicsPixmapItem>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tervalis {
namespace {

// The picture reduced to fit within the thumbnail size, its aspect ratio kept: a diagram
// picture of 496 x 377 gives exactly 100 x 76.
QPixmap thumbnail(const std::optional<QImage>& picture)
{
    if (!picture || picture->isNull())
        return QPixmap();
    const double factor = std::min(double(DiagramScroller::thumbnail_width) / picture->width(),
                                   double(DiagramScroller::thumbnail_height) / picture->height());
    // Rounding matters: 496 x 377 takes the factor 76 / 377, which makes the width about 99.99,
    // and cutting it off would give 99. The lower bound of 1 keeps very flat pictures visible:
    // 1000 x 2 gives 100 x 1, not a height of 0.
    const int width = std::max(1, int(std::lround(picture->width() * factor)));
    const int height = std::max(1, int(std::lround(picture->height() * factor)));
    return pil2pixmap(picture->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

QSize ThumbnailList::sizeHint() const
{
    // Without a thumbnail yet, one of the thumbnail's size with the margins the style gives.
    const int row = count() > 0 ? sizeHintForRow(0) : DiagramScroller::thumbnail_height + 5;
    return QSize(QListWidget::sizeHint().width(),
                 row + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth() + 2 * spacing());
}

DiagramScroller::DiagramScroller(QWidget* parent) : QWidget(parent)
{
    main_layout_ = new QVBoxLayout(this);
    viewer_ = new DiagramViewerFit(false, this);
    viewer_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    main_layout_->addWidget(viewer_);
    thumbnail_list_ = new ThumbnailList(this);
    // Maximum makes the size hint the greatest height, so spare room goes to the viewer.
    thumbnail_list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    thumbnail_list_->setViewMode(QListView::IconMode);
    thumbnail_list_->setMovement(QListView::Static);
    thumbnail_list_->setWrapping(false);
    thumbnail_list_->setUniformItemSizes(true);
    main_layout_->addWidget(thumbnail_list_);
    connect(thumbnail_list_, &QListWidget::currentRowChanged, this, &DiagramScroller::current_thumbnail_changed);
}

void DiagramScroller::set_diagrams(const QList<std::shared_ptr<BaseDiagram>>& diagrams)
{
    // current_thumbnail_changed looks rows up in this list, so it is replaced before the rows
    // change.
    diagrams_ = diagrams;
    thumbnail_list_->clear();
    for (const std::shared_ptr<BaseDiagram>& diagram : diagrams_) {
        auto* item = new QListWidgetItem();
        // A diagram without a picture still gets a row, with an empty pixmap, so that later rows
        // keep their index.
        item->setData(Qt::DecorationRole, thumbnail(diagram->get_image()));
        thumbnail_list_->addItem(item);
    }
    // The size hint depends on the first row, so the layout has to ask for it again.
    thumbnail_list_->updateGeometry();
    thumbnail_list_->setCurrentRow(-1);
}

void DiagramScroller::current_thumbnail_changed(int row)
{
    // Row -1, sent when nothing is current, leaves no diagram, and the update below then empties
    // the viewer.
    current_diagram_.reset();
    if (row >= 0 && row < diagrams_.size())
        current_diagram_ = diagrams_[row];
    // As a slot this is called from Qt's signal delivery, which exceptions must not cross; they
    // are logged here instead.
    try {
        update_current_diagram();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

void DiagramScroller::update_current_diagram()
{
    viewer_->clear();
    if (!current_diagram_)
        return;
    const std::optional<QImage> picture = current_diagram_->get_image();
    if (picture)
        viewer_->set_image(*picture);
    // The fields are placed even when the diagram has no picture; only the fitting below needs
    // one.
    for (const std::shared_ptr<BaseField>& field : current_diagram_->fields_list()) {
        const std::shared_ptr<BasePoint> point = field->point();
        viewer_->add_field(QPoint(field->point_x(), field->point_y()), QPoint(field->field_x(), field->field_y()),
                           point->name(), point->measure_type(), point->direction());
    }
    if (viewer_->image_item())
        viewer_->fitInView(viewer_->image_item(), Qt::KeepAspectRatio);
}

}  // namespace tervalis
