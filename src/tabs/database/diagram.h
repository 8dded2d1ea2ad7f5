#pragma once

// The editor of a diagram: name, description and picture, and the unit's points placed on the
// picture by ticking them and dragging their markers and labels.

#include "models/objectlist.h"
#include "tabs/base.h"
#include "tabs/database/editorform.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QModelIndex;
class QSplitter;
class QToolBar;

namespace tervalis {

class DescriptionTextEdit;
class DiagramField;
class DiagramViewer;
class NameLineEdit;
class ParametersArea;
class PointsCheckboxProxyModel;

// The field shown for each ticked point, in the order the points were placed; found by the point
// object's identity.
class PointsFields {
public:
    struct Entry {
        std::shared_ptr<BasePoint> point;
        std::shared_ptr<DiagramField> field;
    };

    void insert(const std::shared_ptr<BasePoint>& point, const std::shared_ptr<DiagramField>& field);
    // The field of the point, or nullptr.
    std::shared_ptr<DiagramField> find(const BasePoint* point) const;
    bool contains(const BasePoint* point) const { return places_.count(point) != 0; }
    // Takes the point's entry out and gives its field (nullptr without one).
    std::shared_ptr<DiagramField> take(const BasePoint* point);
    int size() const { return int(entries_.size()); }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    std::list<Entry> entries_;
    std::unordered_map<const BasePoint*, std::list<Entry>::iterator> places_;
};

class DiagramTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;
    // Where a newly ticked point goes: its marker at start + a random offset of up to
    // placement_spread in x and in y, its label label_offset up and to the left of it.
    static constexpr int placement_start = 150;
    static constexpr int placement_spread = 100;
    static constexpr int label_offset = 50;

    explicit DiagramTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BaseDiagram>& diagram() const { return diagram_; }

    // Fills the edits and the viewer from the diagram; run once, by the constructor.
    void update_content();
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    // Deletes the fields of unticked points, creates the fields of newly ticked ones where they
    // stand, rewrites the fields that moved, then the changed name, description and picture with
    // a new stamp. Nothing when nothing changed. Errors pass on and leave the tab dirty.
    bool save_changes() override;
    // A point deleted elsewhere leaves the picture; a changed one is relabelled.
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

    // A position on the picture as the store keeps it: inside 0 <= x < 496, 0 <= y < 377 (the
    // viewer lets an item stand on the right and bottom edges).
    static QPoint stored_position(QPoint position);

    PointsFields points_fields;
    std::optional<QImage> image;
    bool image_changed = false;
    // The ticked points, each once; shared with the model.
    std::shared_ptr<ObjectList<BaseObject>> enabled_points;
    PointsCheckboxProxyModel* model = nullptr;
    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    NameLineEdit* name_edit = nullptr;
    DescriptionTextEdit* description_edit = nullptr;
    QGroupBox* points_groupbox = nullptr;
    QSplitter* diagram_splitter = nullptr;
    QWidget* points_widget = nullptr;
    QListView* points_list = nullptr;
    QWidget* viewer_widget = nullptr;
    QToolBar* scale_toolbar = nullptr;
    QAction* change_image_action = nullptr;
    QAction* zoom_in_action = nullptr;
    QLabel* zoom_label = nullptr;
    QAction* zoom_out_action = nullptr;
    DiagramViewer* viewer = nullptr;

public slots:
    void open_cropping_dialog();
    void list_activated(const QModelIndex& index);
    void add_point(const std::shared_ptr<tervalis::BaseObject>& point);
    void remove_point(const std::shared_ptr<tervalis::BaseObject>& point);
    void zoom_in();
    void zoom_out();
    void update_scale_label();
    void parameters_changed();

private:
    std::shared_ptr<DiagramField> show_field(const BasePoint& point, QPoint point_pos, QPoint field_pos);

    std::shared_ptr<BaseDiagram> diagram_;
    EditedValue<QString> name_;
    EditedValue<QString> description_;
};

}  // namespace tervalis
