// The name filter of the project tree, its dialog and the dock's Filter command.

#include "api/database/base/database.h"
#include "api/database/base/point.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "controls/selection.h"
#include "dialogs/projectfilter.h"
#include "docks/database.h"
#include "fixtures/controller.h"
#include "h5/object.h"
#include "models/project.h"
#include "models/projectfilter.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>

namespace tervalis::testing {
namespace {

class ProjectFilterTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        // Pump / Bearing / Velocity, Pump / Housing; Насос / Опора / Скорость; Fan with a point.
        const auto database = control().create_database({.name = QStringLiteral("DB")});
        const auto pump = control().create_unit(database, {.name = QStringLiteral("Pump")});
        const auto bearing = control().create_point(pump, {.name = QStringLiteral("Bearing")});
        control().create_spec(bearing, {.name = QStringLiteral("Velocity")});
        control().create_point(pump, {.name = QStringLiteral("Housing")});
        const auto nasos = control().create_unit(database, {.name = QStringLiteral("Насос")});
        const auto opora = control().create_point(nasos, {.name = QStringLiteral("Опора")});
        control().create_spec(opora, {.name = QStringLiteral("Скорость 1")});
        const auto fan = control().create_unit(database, {.name = QStringLiteral("Fan")});
        control().create_point(fan, {.name = QStringLiteral("Motor side")});
        proxy.setSourceModel(control().project_model());
        proxy.sort(0);
    }

    // The shown tree below the database, as "unit(point(spec))".
    QString shown(const QModelIndex& parent = QModelIndex(), int depth = 0) const
    {
        QStringList parts;
        for (int row = 0; row < proxy.rowCount(parent); ++row) {
            const QModelIndex index = proxy.index(row, 0, parent);
            const QString below = shown(index, depth + 1);
            const QString name = index.data().toString();
            parts << (depth < 2 ? below : name + (below.isEmpty() ? QString() : QStringLiteral("(%1)").arg(below)));
        }
        return parts.join(QLatin1Char(','));
    }

    ProjectTreeSortFilterProxy proxy{{}};
};

TEST_F(ProjectFilterTest, NamesMatchInLowerCaseAndRevealTheirAncestors)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"", "Fan(Motor side),Pump(Bearing(Velocity),Housing),Насос(Опора(Скорость 1))"},
        {"PUMP", "Pump"},
        {"velo", "Pump(Bearing(Velocity))"},
        {"НАСОС", "Насос"},
        {"скор", "Насос(Опора(Скорость 1))"},
        {"housing", "Pump(Housing)"},
        {" ", "Fan(Motor side),Насос(Опора(Скорость 1))"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        proxy.set_filter_settings({QString::fromUtf8(c.text)});
        EXPECT_EQ(shown(), QString::fromUtf8(c.expected));
        // The project and the database always stay.
        EXPECT_EQ(proxy.rowCount(proxy.index(0, 0)), 1);
    }
}

TEST_F(ProjectFilterTest, DescriptionsNeverMatch)
{
    const auto fan = project().databases_list().at(0)->units_list().at(2);
    control().change_unit_parameters(fan, {.description = QStringLiteral("pump room")});
    proxy.set_filter_settings({QStringLiteral("pump")});
    EXPECT_EQ(shown(), QStringLiteral("Pump"));
}

TEST_F(ProjectFilterTest, FollowsTheControllersEdits)
{
    // A creation reports its ancestors changed (their status icons), so they are tested again at
    // once; a rename tests the renamed row alone until the filter is applied again.
    proxy.set_filter_settings({QStringLiteral("velo")});
    const auto fan_point = project().databases_list().at(0)->units_list().at(2)->points_list().at(0);
    control().create_spec(fan_point, {.name = QStringLiteral("Velocity 2")});
    EXPECT_EQ(shown(), QStringLiteral("Fan(Motor side(Velocity 2)),Pump(Bearing(Velocity))"));
    const auto velocity = project().databases_list().at(0)->units_list().at(0)->points_list().at(0)
                              ->capture_specifications_list().at(0);
    control().change_spec_parameters(velocity, {.name = QStringLiteral("Speed")});
    EXPECT_EQ(shown(), QStringLiteral("Fan(Motor side(Velocity 2)),Pump(Bearing)"));
    proxy.apply_filter_settings();
    EXPECT_EQ(shown(), QStringLiteral("Fan(Motor side(Velocity 2))"));
}

// Fault: applying the filter to an expanded tree removed and inserted rows parent by parent, and
// every removal searched the view's persistent indexes (one for each expanded row), so the large
// project's expanded tree took seconds. Now the filter changes the layout once; the rows that stay
// keep their expansion and the current row, and no name is read again from the file.
TEST_F(ProjectFilterTest, AFilterOnAnExpandedTreeChangesTheLayoutOnceAndReadsNoName)
{
    QTreeView view;
    view.setModel(&proxy);
    view.expandAll();
    const auto row_of = [&](const QStringList& names) {
        QModelIndex index = proxy.index(0, 0, proxy.index(0, 0));
        for (const QString& name : names) {
            const QModelIndexList found = proxy.match(proxy.index(0, 0, index), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            index = found.isEmpty() ? QModelIndex() : found.first();
        }
        return index;
    };
    view.setCurrentIndex(row_of({QStringLiteral("Pump"), QStringLiteral("Bearing")}));
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
    const h5::Lookups before = h5::lookups();

    proxy.set_filter_settings({QStringLiteral("o")});

    EXPECT_EQ(h5::lookups().attributes, before.attributes);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(shown(), QStringLiteral("Fan(Motor side),Pump(Bearing(Velocity),Housing)"));
    EXPECT_TRUE(view.isExpanded(row_of({QStringLiteral("Pump")})));
    EXPECT_TRUE(view.isExpanded(row_of({QStringLiteral("Pump"), QStringLiteral("Bearing")})));
    EXPECT_EQ(view.currentIndex(), row_of({QStringLiteral("Pump"), QStringLiteral("Bearing")}));
}

class FilterCommandTest : public ProjectFilterTest {
protected:
    // Answers the next Filter dialog: types `text` and presses the button.
    void answer(const QString& text, QDialogButtonBox::StandardButton button)
    {
        QTimer::singleShot(0, [text, button] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<ProjectFilterDialog*>(widget); dialog && dialog->isVisible()) {
                    dialog->name_line_edit()->setText(text);
                    dialog->button_box()->button(button)->click();
                }
        });
    }
    QString icon() const { return dock.filter_action()->property("icon_resource").toString(); }

    ScopedInstance<SelectionControl> selection{std::make_unique<SelectionControl>()};
    ScopedPrompts prompts;
    DatabaseDock dock;
};

// Fault: with no project the Filter opened its dialog over a tree that is not there. It says that
// there is none, as expanding and collapsing do, and the settings stay for the next project.
TEST_F(FilterCommandTest, WithoutAProjectTheFilterSaysThereIsNoTreeAndOpensNoDialogNoProjectFault)
{
    DatabaseDock fresh;
    dock.set_model(control().project_model());
    answer(QStringLiteral("Pump"), QDialogButtonBox::Apply);
    dock.filter_action()->trigger();
    dock.set_model(nullptr);
    // A dialog that opens is counted and closed, so that a fault fails the test rather than holds it.
    int dialogs = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ProjectFilterDialog*>(widget); dialog && dialog->isVisible()) {
                ++dialogs;
                dialog->reject();
            }
    });
    closer.start(10);
    for (DatabaseDock* without : {&fresh, &dock}) {
        SCOPED_TRACE(without == &fresh ? "never a project" : "its project closed");
        EXPECT_TRUE(without->filter_action()->isEnabled());
        prompts->asked.clear();
        without->filter_action()->trigger();
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(prompts->asked.size(), 1U);
        EXPECT_EQ(prompts->asked[0].kind, ScriptedPrompts::Kind::INFORMATION);
        EXPECT_EQ(prompts->asked[0].title, QStringLiteral("Filter"));
        EXPECT_EQ(prompts->asked[0].text, QStringLiteral("No project is open: the tree of its structure is shown "
                                                         "here once a project is opened."));
    }
    EXPECT_EQ(dock.filter_settings().name, QStringLiteral("Pump"));
    // A project again: the filter opens its dialog and says nothing.
    dock.set_model(control().project_model());
    EXPECT_EQ(dock.proxy_model()->filter_settings().name, QStringLiteral("Pump"));
    prompts->asked.clear();
    dock.filter_action()->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(prompts->asked.empty());
    dock.set_model(nullptr);
    drop_deferred();
}

TEST_F(FilterCommandTest, ApplyResetAndCancelDriveTheSettingsAndTheIcon)
{
    dock.set_model(control().project_model());
    answer(QStringLiteral("Pump"), QDialogButtonBox::Apply);
    dock.filter_pressed();
    EXPECT_EQ(dock.filter_settings().name, QStringLiteral("Pump"));
    EXPECT_EQ(icon(), QStringLiteral("icon:filter_alt.svg"));
    EXPECT_EQ(dock.proxy_model()->rowCount(dock.proxy_model()->index(0, 0, dock.proxy_model()->index(0, 0))), 1);

    answer(QStringLiteral("Fan"), QDialogButtonBox::Cancel);
    dock.filter_pressed();
    EXPECT_EQ(dock.filter_settings().name, QStringLiteral("Pump"));

    // Kept across set_model: the next tree is filtered at once.
    dock.set_model(nullptr);
    dock.set_model(control().project_model());
    EXPECT_EQ(dock.proxy_model()->filter_settings().name, QStringLiteral("Pump"));

    answer(QStringLiteral("typed"), QDialogButtonBox::Reset);
    dock.filter_pressed();
    EXPECT_EQ(dock.filter_settings().name, QString());
    EXPECT_EQ(icon(), QStringLiteral("icon:filter_alt_off.svg"));
    dock.set_model(nullptr);
    drop_deferred();
}

}  // namespace
}  // namespace tervalis::testing
