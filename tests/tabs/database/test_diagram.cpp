// The diagram editor: ticks, placement, zoom, the picture, and what a save writes.

#include "tabs/database/editors_fixture.h"

#include "models/pointscheckbox.h"
#include "tabs/database/diagram.h"
#include "tabs/nodes/database/diagram.h"
#include "widgets/diagramviewer.h"
#include "widgets/projectedit.h"

#include <QLabel>
#include <QListView>
#include <QTest>

namespace tervalis {
namespace {

using DiagramEditorTest = testing::EditorTest;

DiagramTabContent& diagram_editor(TabWidget& frame)
{
    // The reference form of dynamic_cast throws std::bad_cast when the tab holds another content,
    // so a test ends there instead of going on with a null pointer.
    return dynamic_cast<DiagramTabContent&>(*frame.tab_content());
}

// Activating a row flips its tick, so the same call ticks a point and, made again, unticks it.
void tick(DiagramTabContent& editor, const BasePoint& point)
{
    // The tree index belongs to the source model while the list works on the proxy, so it has to
    // be mapped first.
    editor.list_activated(editor.model->mapFromSource(project_tree_index(point)));
}

// Fields are matched by the address of their point, not by its name. The result is null when the
// diagram holds no field for the point, which the tests use as the sign of a removed field.
std::shared_ptr<BaseField> stored_field(const BaseDiagram& diagram, const BasePoint& point)
{
    for (const auto& field : diagram.fields_list())
        if (field->point().get() == &point)
            return field;
    return nullptr;
}

TEST_F(DiagramEditorTest, OpensWithTheStoredFieldsTicked)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    // The list shows one branch of a larger tree, so rows are counted and read under its root
    // index.
    const QModelIndex root = editor.points_list->rootIndex();
    ASSERT_EQ(editor.model->rowCount(root), 3);
    const QList<int> ticks{Qt::Checked, Qt::Checked, Qt::Unchecked};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(editor.model->index(row, 0, root).data(Qt::CheckStateRole).toInt(), ticks[row]);
    // The lookup goes by raw pointer and gives null for an unticked point, hence the assertion
    // before the positions are read.
    const auto p1 = editor.points_fields.find(plant().points[0].get());
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->point_pos(), QPoint(10, 20));
    EXPECT_EQ(p1->field_pos(), QPoint(40, 50));
    EXPECT_EQ(editor.name_edit->text(), QStringLiteral("Front"));
    EXPECT_EQ(editor.zoom_label->text(), QStringLiteral("100%"));
}

TEST_F(DiagramEditorTest, TickedPointLandsInTheStartSquareWithItsLabelUpAndLeft)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    tick(editor, *plant().points[2]);
    EXPECT_TRUE(editor.dirty());
    const auto field = editor.points_fields.find(plant().points[2].get());
    ASSERT_NE(field, nullptr);
    // The exact place is left open: the marker may land anywhere from 150 to 250 on both axes. The
    // label is then tied to it, so a marker at (180, 200) has its label at (130, 150).
    const QPoint marker = field->point_pos();
    EXPECT_GE(marker.x(), 150);
    EXPECT_LE(marker.x(), 250);
    EXPECT_GE(marker.y(), 150);
    EXPECT_LE(marker.y(), 250);
    EXPECT_EQ(field->field_pos(), marker - QPoint(50, 50));

    EXPECT_TRUE(frame->save_changes());
    const auto stored = stored_field(*plant().diagram, *plant().points[2]);
    ASSERT_NE(stored, nullptr);
    // The saved coordinates must be the ones the editor showed before the save, not a place chosen
    // anew.
    EXPECT_EQ(QPoint(stored->point_x(), stored->point_y()), marker);
    EXPECT_EQ(QPoint(stored->field_x(), stored->field_y()), marker - QPoint(50, 50));
    EXPECT_EQ(plant().diagram->last_change_datetime(), clock().time);
}

TEST_F(DiagramEditorTest, UntickAndReTickKeepsTheStoredField)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    // Holding the pointer keeps the old field alive, so the comparison after the save proves it is
    // the same object and not a new one with equal values.
    const auto before = stored_field(*plant().diagram, *plant().points[0]);
    tick(editor, *plant().points[0]);
    // The point was ticked on opening, so this first activation takes its field out of the editor.
    // The diagram itself is not saved until the point is ticked again.
    EXPECT_FALSE(editor.points_fields.contains(plant().points[0].get()));
    EXPECT_EQ(editor.viewer->fields().size(), 1);
    tick(editor, *plant().points[0]);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(stored_field(*plant().diagram, *plant().points[0]), before);
    EXPECT_EQ(plant().diagram->fields_list().size(), 2);

    // Unticked and saved, the field goes.
    tick(editor, *plant().points[1]);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(stored_field(*plant().diagram, *plant().points[1]), nullptr);
    EXPECT_EQ(plant().diagram->fields_list().size(), 1);
}

TEST_F(DiagramEditorTest, OnlyMovedFieldsAreRewrittenAndEdgesAreKeptInside)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    // The spy is set up after opening, so it counts what the move and the save announce. The
    // untouched field of the first point must add nothing; rewriting it as well would make three.
    QSignalSpy changed(&control(), &ProjectControl::object_changed_signal);
    // Both coordinates lie one past what gets stored: 496 is saved as 495 and 377 as 376. The
    // label was not moved and keeps (340, 150).
    editor.points_fields.find(plant().points[1].get())->point_object()->setPos(496, 377);
    EXPECT_TRUE(editor.dirty());
    EXPECT_TRUE(frame->save_changes());
    ASSERT_EQ(changed.size(), 2);  // the moved field, then the diagram
    const auto moved = stored_field(*plant().diagram, *plant().points[1]);
    EXPECT_EQ(QPoint(moved->point_x(), moved->point_y()), QPoint(495, 376));
    EXPECT_EQ(QPoint(moved->field_x(), moved->field_y()), QPoint(340, 150));
    const auto kept = stored_field(*plant().diagram, *plant().points[0]);
    EXPECT_EQ(QPoint(kept->point_x(), kept->point_y()), QPoint(10, 20));
}

TEST_F(DiagramEditorTest, FollowsPointsDeletedOrRenamedElsewhere)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    // The test itself links the project's signals to the frame, since the editor learns of outside
    // changes through these two slots. With the frame as receiver, the links end when it is
    // destroyed.
    QObject::connect(&control(), &ProjectControl::object_deleted_signal, frame.get(), &TabWidget::object_deleted);
    QObject::connect(&control(), &ProjectControl::object_changed_signal, frame.get(), &TabWidget::object_changed);
    control().change_point_parameters(plant().points[0], {.name = QStringLiteral("DE")});
    EXPECT_EQ(editor.points_fields.find(plant().points[0].get())->frame_object()->text(), QStringLiteral("DE"));
    control().delete_point(plant().points[1]);
    EXPECT_FALSE(editor.points_fields.contains(plant().points[1].get()));
    EXPECT_EQ(editor.viewer->fields().size(), 1);
    // Dropping a field because its point was deleted is not an edit by the user, so the tab stays
    // clean.
    EXPECT_FALSE(editor.dirty());
    // Counted after the deletion: the save must not bring back a field for the point that is gone.
    const int before = plant().diagram->fields_list().size();
    QSignalSpy created(&control(), &ProjectControl::object_created_signal);
    EXPECT_TRUE(frame->save_changes());
    EXPECT_EQ(created.size(), 0);
    EXPECT_EQ(plant().diagram->fields_list().size(), before);
}

TEST_F(DiagramEditorTest, ZoomLabelRoundsTheScale)
{
    struct Case {
        int in;
        int out;
        QString label;
    };
    // The labels fit a factor of 1.04 for a step in and 0.94 for a step out. Ten steps in give
    // about 1.4802, shown as 148%; one step each way gives 0.9776, shown as 98%, so a step out
    // does not undo a step in.
    const QList<Case> cases{{1, 0, QStringLiteral("104%")},  {2, 0, QStringLiteral("108%")},
                            {0, 1, QStringLiteral("94%")},   {1, 1, QStringLiteral("98%")},
                            {10, 0, QStringLiteral("148%")}};
    for (const Case& c : cases) {
        // A new frame for each case starts again at 100%, so steps do not add up across cases.
        const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
        DiagramTabContent& editor = diagram_editor(*frame);
        for (int i = 0; i < c.in; ++i)
            editor.zoom_in();
        for (int i = 0; i < c.out; ++i)
            editor.zoom_out();
        EXPECT_EQ(editor.zoom_label->text(), c.label) << c.in << " in, " << c.out << " out";
        // Zoom belongs to the view and not to the diagram, so it leaves nothing to save.
        EXPECT_FALSE(editor.dirty());
    }
}

TEST_F(DiagramEditorTest, PictureFromTheCropperIsStoredAndACancelChangesNothing)
{
    const auto frame = open(std::make_shared<DiagramNode>(plant().diagram));
    DiagramTabContent& editor = diagram_editor(*frame);
    // No result has been given to the cropper yet, which stands for a cancel. The run count shows
    // that it was asked all the same.
    editor.change_image_action->trigger();
    EXPECT_EQ(cropper().runs, 1);
    EXPECT_FALSE(editor.dirty());
    EXPECT_FALSE(editor.image_changed);

    const QImage picture = testing::diagram_picture(QColor(250, 200, 120));
    cropper().result = picture;
    editor.change_image_action->trigger();
    EXPECT_TRUE(editor.dirty());
    EXPECT_TRUE(frame->save_changes());
    const std::optional<QImage> stored = plant().diagram->get_image();
    ASSERT_TRUE(stored);
    // QImage compares formats as well as pixels, so the stored picture is brought to RGB888 before
    // the comparison.
    EXPECT_EQ(stored->convertToFormat(QImage::Format_RGB888), picture);
    EXPECT_FALSE(editor.image_changed);
}

}  // namespace
}  // namespace tervalis
