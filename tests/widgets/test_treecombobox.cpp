#include "controls/steps.h"
#include "fixtures/controller.h"
#include "models/routestree.h"
#include "models/unitsproxy.h"
#include "widgets/treecombobox.h"

#include <QApplication>
#include <QIdentityProxyModel>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace tervalis::testing {
namespace {

// Units u0, u1 in database d0 and u2 in d1, offered through a units proxy over the routes tree.
class TreeCombo : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        d0 = control().create_database({.name = QStringLiteral("d0")});
        d1 = control().create_database({.name = QStringLiteral("d1")});
        u0 = control().create_unit(d0, {.name = QStringLiteral("u0")});
        u1 = control().create_unit(d0, {.name = QStringLiteral("u1")});
        u2 = control().create_unit(d1, {.name = QStringLiteral("u2")});
        install();
    }
    void TearDown() override
    {
        box.set_model(nullptr);
        ControllerTest::TearDown();
    }

    // What a panel does with a new project's tree.
    UnitsProxyModel* install()
    {
        auto* proxy = new UnitsProxyModel;
        proxy->setSourceModel(control().routes_model());
        watch().watch(proxy);
        box.set_model(proxy);
        box.set_root_index(proxy->mapFromSource(*control().routes_model()->item_index(*control().project())));
        box.setCurrentIndex(-1);
        return proxy;
    }
    QString named(const QModelIndex& index) const { return index.data().toString(); }

    TreeComboBox box;
    std::shared_ptr<BaseDatabase> d0, d1;
    std::shared_ptr<BaseUnit> u0, u1, u2;
};

TEST_F(TreeCombo, SetCurrentItemFindsTheObjectByIdentity)
{
    QSignalSpy spy(&box, &TreeComboBox::current_changed_signal);
    const auto last = [&] { return spy.last().at(0).value<QModelIndex>(); };

    box.set_current_item(u0);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(named(last()), "u0");
    EXPECT_EQ(named(last().parent()), "d0");
    EXPECT_EQ(box.currentText(), "u0");

    box.set_current_item(u0);  // current already
    EXPECT_EQ(spy.size(), 1);

    box.set_current_item(u2);  // the same row under another parent
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(named(last()), "u2");
    EXPECT_EQ(box.currentText(), "u2");

    // Objects the proxy leaves out, or no tree row shows, change nothing.
    const auto point = control().create_point(u1, {.name = QStringLiteral("p")});
    box.set_current_item(point);
    box.set_current_item(control().create_route(u1, {.name = QStringLiteral("r")}));
    EXPECT_EQ(spy.size(), 2);
    EXPECT_EQ(box.currentText(), "u2");
    EXPECT_EQ(named(box.tree_view()->currentIndex()), "u2");

    // The project is the top-level row.
    box.set_current_item(control().project());
    ASSERT_EQ(spy.size(), 3);
    EXPECT_FALSE(box.rootModelIndex().isValid());
    EXPECT_EQ(box.currentIndex(), 0);
}

TEST_F(TreeCombo, PopupOpensAtTheRootFullyExpanded)
{
    box.set_current_item(u2);
    box.showPopup();
    EXPECT_EQ(box.tree_view()->rootIndex(), box.root_index());
    EXPECT_TRUE(box.tree_view()->isExpanded(box.model()->index(0, 0, box.root_index())));
    EXPECT_EQ(box.currentText(), "u2");
    box.hidePopup();
}

TEST_F(TreeCombo, PopupIsWideEnoughForItsNames)
{
    control().change_unit_parameters(u2, {.name = QStringLiteral("A unit with a name far longer than the box")});
    box.resize(60, box.sizeHint().height());
    box.show();
    box.showPopup();
    QTreeView* view = box.tree_view();
    EXPECT_GE(view->viewport()->width(), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0));
    EXPECT_GT(view->window()->width(), box.width());
    box.hidePopup();
}

TEST_F(TreeCombo, PickingInThePopupAnnouncesThePickedUnit)
{
    box.set_current_item(u0);
    QSignalSpy spy(&box, &TreeComboBox::current_changed_signal);
    QTreeView* view = box.tree_view();
    const auto click = [&](const QModelIndex& index) {
        box.showPopup();
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // the popup ignores an early release
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    };
    const QModelIndex database = box.model()->index(1, 0, box.root_index());
    click(database);  // a database cannot be picked: the popup closes on the current unit
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(box.currentText(), "u0");
    click(box.model()->index(0, 0, database));
    ASSERT_EQ(spy.size(), 1);
    const QModelIndex picked = spy.last().at(0).value<QModelIndex>();
    EXPECT_EQ(named(picked), "u2");
    EXPECT_EQ(named(picked.parent()), "d1");
    EXPECT_EQ(box.currentText(), "u2");
    EXPECT_FALSE(view->isVisible());
}

TEST_F(TreeCombo, RootFollowsRowsInsertedAboveIt)
{
    QStandardItemModel source;
    for (const char* name : {"a", "b"}) {
        auto* item = new QStandardItem(QString::fromLatin1(name));
        item->appendRow(new QStandardItem(QStringLiteral("child")));
        source.appendRow(item);
    }
    auto* proxy = new QSortFilterProxyModel;
    proxy->setSourceModel(&source);
    box.set_model(proxy);
    box.set_root_index(proxy->index(1, 0));
    source.insertRow(0, new QStandardItem(QStringLiteral("first")));
    box.showPopup();
    EXPECT_EQ(named(box.tree_view()->rootIndex()), "b");
    box.hidePopup();
    box.set_model(nullptr);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Fault: the box went on showing the name of an object deleted with what holds it (its parent
// row, the root of the box's current row), until something else made it paint, and announced
// nothing, so that a panel went on with the object.
TEST_F(TreeCombo, TheBoxPaintsNoNameOnceItsRowWentWithItsParent)
{
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    box.set_current_item(u0);
    ASSERT_EQ(box.currentText(), "u0");
    QTest::qWait(20);
    const PaintCount count(&box);
    QSignalSpy spy(&box, &TreeComboBox::current_changed_signal);
    ImmediateSteps steps;
    ASSERT_TRUE(control().delete_structure({d0}, steps));
    QTest::qWait(20);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());
    EXPECT_GT(count.paints, 0);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy.last().at(0).value<QModelIndex>().isValid());
}

// Fault: a unit picked in the popup (the box's root stays the project) or from outside (its root
// becomes the unit's database), then deleted in the tree stayed named, or the box took another
// row of its root (a database) in its place. A box whose object went shows and announces nothing;
// one whose object stays keeps it without a word.
TEST_F(TreeCombo, TheBoxLetsGoOfItsDeletedObjectAndOnlyOfIt)
{
    struct Case {
        const char* name;
        bool in_popup;
        // Of the units a0, a1 in database da and b0 in db, made for the case.
        int picked;  // a0, a1, b0
        int deleted;  // a0, a1, b0, da, db
        bool gone;
    };
    const Case cases[] = {
        {"unit with a sibling, popup", true, 0, 0, true},
        {"unit with a sibling, outside", false, 0, 0, true},
        {"last unit of its database, popup", true, 2, 2, true},
        {"last unit of its database, outside", false, 2, 2, true},
        {"its database, popup", true, 0, 3, true},
        {"its database, outside", false, 0, 3, true},
        {"the second unit of its database, popup", true, 1, 1, true},
        {"a sibling, popup", true, 1, 0, false},
        {"a sibling, outside", false, 1, 0, false},
        {"the database above, popup", true, 2, 3, false},
        {"the database above, outside", false, 2, 3, false},
        {"another database, popup", true, 0, 4, false},
    };
    QTreeView* view = box.tree_view();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tag = QString::number(&c - cases);
        const auto da = control().create_database({.name = QStringLiteral("da") + tag});
        const auto db = control().create_database({.name = QStringLiteral("db") + tag});
        const std::shared_ptr<BaseObject> units[] = {control().create_unit(da, {.name = QStringLiteral("a0-") + tag}),
                                                     control().create_unit(da, {.name = QStringLiteral("a1-") + tag}),
                                                     control().create_unit(db, {.name = QStringLiteral("b0-") + tag})};
        const std::shared_ptr<BaseObject> objects[] = {units[0], units[1], units[2], da, db};
        const QString picked = named(box.get_index_recursive(units[c.picked].get(), box.model()->index(0, 0)));
        if (c.in_popup) {
            box.showPopup();
            view->setCurrentIndex(box.get_index_recursive(units[c.picked].get(), box.model()->index(0, 0)));
            QTest::keyClick(view, Qt::Key_Return);
        } else {
            box.set_current_item(units[c.picked]);
        }
        ASSERT_EQ(box.currentText(), picked);
        QSignalSpy spy(&box, &TreeComboBox::current_changed_signal);
        ImmediateSteps steps;
        ASSERT_TRUE(control().delete_structure({objects[c.deleted]}, steps));
        QList<bool> announced;  // whether each announcement named a row
        for (const QList<QVariant>& arguments : spy)
            announced.append(arguments.at(0).value<QModelIndex>().isValid());
        if (c.gone) {
            EXPECT_EQ(box.currentIndex(), -1);
            EXPECT_EQ(box.currentText(), QString());
            EXPECT_EQ(announced, QList<bool>{false});
        } else {
            EXPECT_EQ(box.currentText(), picked);
            EXPECT_EQ(announced, QList<bool>{});
        }
    }
}

// Notes the rows whose name is read.
class ReadRows : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            read.insert(index);
        return QIdentityProxyModel::data(index, role);
    }
    mutable QSet<QPersistentModelIndex> read;
};

// Fault: the popup over a plant's tree (thousands of capture specifications, all expanded) read
// every row's name and icon each time it opened, for a second and more the first time. It reads
// those it shows, and its width still fits them.
TEST_F(TreeCombo, ThePopupReadsTheRowsItShowsOnly)
{
    QStandardItemModel source;
    for (int parent = 0; parent < 3; ++parent) {
        auto* item = new QStandardItem(QStringLiteral("parent %1").arg(parent));
        for (int child = 0; child < 2000; ++child)
            item->appendRow(new QStandardItem(QStringLiteral("child %1").arg(child)));
        source.appendRow(item);
    }
    source.item(0)->child(1)->setText(QStringLiteral("A child with a name far longer than the box"));
    auto* rows = new ReadRows;
    rows->setSourceModel(&source);
    box.set_model(rows);
    box.resize(60, box.sizeHint().height());
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    for (int opened = 0; opened < 2; ++opened) {
        rows->read.clear();
        box.showPopup();
        QTreeView* view = box.tree_view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->isExpanded(rows->index(2, 0)));
        EXPECT_LT(rows->read.size(), 300);
        EXPECT_GE(view->viewport()->width(), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(0));
        EXPECT_GT(view->window()->width(), box.width());
        box.hidePopup();
    }
    box.set_model(nullptr);
}

TEST_F(TreeCombo, ReplacedModelIsDeletedAfterTheEventLoop)
{
    QPointer<QAbstractItemModel> first = box.installed_model();
    QPointer<QItemSelectionModel> selection = box.tree_view()->selectionModel();
    box.set_current_item(u1);
    QSignalSpy spy(&box, &TreeComboBox::current_changed_signal);

    UnitsProxyModel* second = install();
    // Installing makes row 0 current, announced as no choice.
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_FALSE(spy.first().at(0).value<QModelIndex>().isValid());
    EXPECT_TRUE(first);
    drop_deferred();
    EXPECT_FALSE(first);
    EXPECT_FALSE(selection);
    EXPECT_EQ(box.installed_model(), second);
    EXPECT_EQ(control().routes_model()->rowCount(control().routes_model()->index(0, 0)), 2);

    box.set_model(nullptr);
    box.set_model(nullptr);
    drop_deferred();
    EXPECT_EQ(box.installed_model(), nullptr);
    EXPECT_FALSE(box.root_index().isValid());
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.currentText(), QString());
    box.set_current_item(u0);
    EXPECT_EQ(box.currentIndex(), -1);
    box.showPopup();
    box.hidePopup();
}

}  // namespace
}  // namespace tervalis::testing
