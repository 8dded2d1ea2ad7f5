#pragma once

// A read-only browser of a unit's diagrams: a strip of thumbnails below a viewer that shows
// the chosen diagram, fitted.

#include <QList>
#include <QListWidget>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tervalis {

class BaseDiagram;
class DiagramViewerFit;

// The thumbnail strip; row i shows diagram i of the scroller. It asks for the height of one
// row of thumbnails and the scroll bar, no more.
class ThumbnailList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override;
};

class DiagramScroller : public QWidget {
    Q_OBJECT

public:
    static constexpr int thumbnail_width = 100;
    static constexpr int thumbnail_height = 76;

    explicit DiagramScroller(QWidget* parent = nullptr);

    // Replaces the thumbnails; afterwards none is current and the viewer is empty. Errors of
    // the store pass to the caller.
    void set_diagrams(const QList<std::shared_ptr<BaseDiagram>>& diagrams);
    // Draws the current diagram anew from the project, or empties the viewer when there is
    // none. Errors of the store pass to the caller.
    void update_current_diagram();

    const QList<std::shared_ptr<BaseDiagram>>& diagrams() const { return diagrams_; }
    // The diagram of the current thumbnail, or nullptr.
    const std::shared_ptr<BaseDiagram>& current_diagram() const { return current_diagram_; }
    DiagramViewerFit* viewer() const { return viewer_; }
    ThumbnailList* thumbnail_list() const { return thumbnail_list_; }

public slots:
    void current_thumbnail_changed(int row);

private:
    QVBoxLayout* main_layout_;
    QList<std::shared_ptr<BaseDiagram>> diagrams_;
    std::shared_ptr<BaseDiagram> current_diagram_;
    DiagramViewerFit* viewer_;
    ThumbnailList* thumbnail_list_;
};

}  // namespace tervalis
