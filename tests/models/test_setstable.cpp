// The saved-sets table.

#include "config/config.h"
#include "fixtures/controller.h"
#include "fixtures/models.h"
#include "fixtures/projects.h"
#include "models/setstable.h"
#include "support/logcapture.h"

namespace tervalis::testing {
namespace {

// Builds a temporary project, creates sets in it and reads them back through SetsTableModel's item
// model interface, comparing the answers with what the project itself reports. The first test
// covers the three columns, the roles, the headers and the two ways the table shrinks:
// update_indices after a set is deleted, and set_project with null. The second removes a set's
// name attribute in the file and expects an empty name and no log output.
TEST(SetsTable, ListsTheSetsByTypeNameAndTimeOfTheLastChange)
{
    TemporaryProject fixture(TreeShape{1, 1, 1, 1});
    hdf5::Project& project = fixture.project();
    const int comparison = project.create_set(SetType::ARRAY, QStringLiteral("compare"), {});
    const int trend = project.create_set(SetType::DYNAMIC, QStringLiteral("trend"), {});
    ModelWatch watch;
    SetsTableModel model(fixture.shared());
    watch.watch(&model);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.sets_index_list(), project.get_set_indices_list());
    const struct {
        int index;
        QString type;
        QString name;
    } cases[] = {{comparison, "C", "compare"}, {trend, "D", "trend"}};
    for (const auto& c : cases) {
        // The row is looked up by set index, so the test holds in whatever order the project lists
        // its sets. A missing set would give -1, which the assertion below stops before the row is
        // used.
        const int row = int(model.sets_index_list().indexOf(c.index));
        ASSERT_GE(row, 0);
        EXPECT_EQ(model.set_index_by_row(row), c.index);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(model.data(model.index(row, column), Qt::UserRole), c.index);
        EXPECT_EQ(model.data(model.index(row, 0)), c.type);
        EXPECT_EQ(model.data(model.index(row, 1)), c.name);
        const QDateTime changed = model.data(model.index(row, 2)).toDateTime();
        EXPECT_EQ(changed, project.get_set_datetime(c.index));
        // The project's time and the shown time both carry whole seconds.
        EXPECT_EQ(changed.time().msec(), 0);
        EXPECT_FALSE(model.data(model.index(row, 1), Qt::EditRole).isValid());
        // The whole name as the tool tip of its cell, where the column cuts it.
        EXPECT_EQ(model.data(model.index(row, 1), Qt::ToolTipRole), c.name);
        EXPECT_FALSE(model.data(model.index(row, 2), Qt::ToolTipRole).isValid());
    }
    // The table is flat, so a valid parent index has neither rows nor columns below it.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal), "Date/Time");
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());

    project.delete_set(comparison);
    // The deletion was made on the project directly; the model is told to read its indices again
    // before the list is compared.
    model.update_indices();
    EXPECT_EQ(model.sets_index_list(), QList<int>{trend});
    model.set_project(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(watch.clean());
}

TEST(SetsTable, ASetWithoutANameShowsAnEmptyNameWithoutAnError)
{
    TemporaryProject fixture(TreeShape{1, 1, 1, 1});
    const int index = fixture.project().create_set(SetType::DYNAMIC, QStringLiteral("trend"), {});
    // The attribute is deleted straight from the set's group, which leaves a set that exists and
    // has a type but no name.
    fixture.project().h5_file().root().open_group(hdf5::layout::SETS).open_group(QString::number(index))
        .delete_attribute("name");
    // Capturing starts after the attribute is gone, so the lines checked at the end come from
    // building the model and reading its cells.
    LogCapture log;
    SetsTableModel model(fixture.shared());
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)), QString());
    EXPECT_EQ(model.data(model.index(0, 0)), QStringLiteral("D"));
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace tervalis::testing
