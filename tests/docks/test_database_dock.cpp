// The Database dock: commands enabled by the current kind, the context menu, keys, deletion order
// and the failures it reports.

#include "api/database/base/database.h"
#include "api/database/base/point.h"
#include "api/database/base/spec.h"
#include "api/database/base/unit.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/route.h"
#include "controls/clipboard.h"
#include "controls/selection.h"
#include "docks/database.h"
#include "h5/driver.h"
#include "h5/journal.h"
#include "fixtures/controller.h"
#include "models/project.h"
#include "support/cursor.h"
#include "support/databasedock.h"
#include "support/events.h"
#include "support/filesystems.h"
#include "support/logcapture.h"
#include "support/scriptedprompts.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDateTime>
#include <QApplication>
#include <QElapsedTimer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace tervalis::testing {
namespace {

const QString structure_format = QStringLiteral("tervalis/database-structure");

// For as long as it lives, runs `act` as each progress window shows.
class AtProgressWindowShow : public QObject {
public:
    explicit AtProgressWindowShow(std::function<void(QProgressDialog&)> act) : act_(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~AtProgressWindowShow() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QProgressDialog*>(watched))
                act_(*window);
        return false;
    }

private:
    std::function<void(QProgressDialog&)> act_;
};

// For as long as it lives, notes the override cursor as each progress window shows.
class CursorAtProgressWindow {
public:
    std::vector<std::optional<Qt::CursorShape>> seen;

private:
    AtProgressWindowShow shows_{[this](QProgressDialog&) { seen.push_back(override_cursor()); }};
};

// A structure document as another program's clipboard gives it: each look fetches it anew. Notes
// the override cursor at each fetch, and whether a progress window showed.
class FetchedMimeData : public QMimeData {
public:
    explicit FetchedMimeData(std::vector<std::optional<Qt::CursorShape>>& fetches, std::vector<bool>* windows = nullptr)
        : fetches_(fetches), windows_(windows)
    {
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (format == structure_format) {
            fetches_.push_back(override_cursor());
            if (windows_) {
                bool shown = false;
                for (QWidget* widget : QApplication::topLevelWidgets())
                    shown = shown || (qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
                windows_->push_back(shown);
            }
        }
        return QMimeData::retrieveData(format, type);
    }

private:
    std::vector<std::optional<Qt::CursorShape>>& fetches_;
    std::vector<bool>* windows_;
};

// Another program's clipboard as a fetch of it meets that program: each fetch ends with `answer`
// once `after` has passed since it began, and runs on until then (without an answer, until given
// up), waiting as a fetch beside the GUI thread does. Counts the fetches begun and those alive.
class HeldClipboard {
public:
    std::optional<ClipboardFetch::State> answer;
    std::chrono::milliseconds after{0};
    std::optional<QByteArray> bytes;
    int begun = 0;
    int alive = 0;

    ClipboardControl::Fetcher fetcher()
    {
        return [this] { return std::make_unique<Fetch>(*this); };
    }

private:
    class Fetch final : public ClipboardFetch {
    public:
        explicit Fetch(HeldClipboard& held) : held_(held)
        {
            ++held_.begun;
            ++held_.alive;
            since_.start();
        }
        ~Fetch() override { --held_.alive; }
        State wait(std::chrono::milliseconds most) override
        {
            const std::chrono::milliseconds left = held_.after - std::chrono::milliseconds(since_.elapsed());
            if (held_.answer && left.count() <= 0)
                return *held_.answer;
            std::this_thread::sleep_for(held_.answer ? std::min(most, left) : most);
            return held_.answer && since_.elapsed() >= held_.after.count() ? *held_.answer : State::RUNNING;
        }
        std::optional<QByteArray> take() override { return held_.bytes; }

    private:
        HeldClipboard& held_;
        QElapsedTimer since_;
    };
};

class DatabaseDockTest : public ControllerTest, protected DatabaseDockInstances {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch(QStringLiteral("DB"), QStringLiteral("Pump"), QStringLiteral("Bearing"),
                          QStringLiteral("Velocity"));
        point = project().databases_list().at(0)->units_list().at(0)->points_list().at(0);
        unit = project().databases_list().at(0)->units_list().at(0);
        database = project().databases_list().at(0);
        QApplication::clipboard()->clear();
        dock.set_model(control().project_model());
        dock.structure_view()->expandAll();
    }
    void TearDown() override
    {
        dock.set_model(nullptr);
        drop_deferred();
        ControllerTest::TearDown();
    }

    QModelIndex view_index(const std::shared_ptr<BaseObject>& object) const
    {
        if (!object)
            return dock.proxy_model()->index(0, 0);
        return dock.proxy_model()->mapFromSource(*control_ref().project_model()->item_index(*object));
    }
    const ProjectControl& control_ref() const { return const_cast<DatabaseDockTest*>(this)->control(); }
    void select(const QList<std::shared_ptr<BaseObject>>& objects)
    {
        dock.structure_view()->selectionModel()->clear();
        for (const auto& object : objects)
            dock.structure_view()->selectionModel()->select(view_index(object), QItemSelectionModel::Select);
    }
    static QStringList texts(const QMenu& menu)
    {
        QStringList out;
        for (QAction* action : menu.actions())
            out << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return out;
    }
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&dock, &event);
    }
    // A point of a new database with two capture specifications on a route of its unit, whose
    // second route connection the file lost: the point's deletion fails after the first one went.
    struct TornPoint {
        std::shared_ptr<BasePoint> point;
        std::shared_ptr<BaseRoute> route;
        std::shared_ptr<BaseRouteConnection> lost;
    };
    TornPoint torn_point(const QString& database_name)
    {
        const auto first = add_branch(database_name);
        const auto torn = first->parent();
        const auto second = control().create_spec(torn, {.name = QStringLiteral("s2")});
        const auto route = control().create_route(torn->parent());
        control().create_route_connection(route, first, 0);
        const auto lost = control().create_route_connection(route, second, 1);
        auto& stored = dynamic_cast<hdf5::Project&>(project());
        stored.h5_file().root().unlink(dynamic_cast<hdf5::RouteConnection&>(*lost).h5_object().path());
        return {torn, route, lost};
    }
    static QList<std::shared_ptr<BaseRouteConnection>> only(const std::shared_ptr<BaseRouteConnection>& connection)
    {
        return {connection};
    }
    // A unit of the fixture's database: `points` points of `specs` capture specifications, each
    // with a measurement and on one route, and a diagram placing every point.
    std::shared_ptr<BaseUnit> plant_unit(int points, int specs)
    {
        std::shared_ptr<BaseUnit> made;
        control().in_one_save_creating_many([&] {
            made = control().create_unit(database, {.name = QStringLiteral("Plant")});
            const auto route = control().create_route(made);
            const auto diagram = control().create_diagram(made);
            for (int p = 0; p < points; ++p) {
                const auto point = control().create_point(made);
                control().create_field(diagram, point);
                for (int k = 0; k < specs; ++k) {
                    const auto spec = control().create_spec(point);
                    add_measurements(project(), spec, 1);
                    control().create_route_connection(route, spec, std::nullopt);
                }
            }
        });
        return made;
    }
    // The progress window showing, if any.
    static QProgressDialog* progress_window()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<QProgressDialog*>(widget); window && window->isVisible())
                return window;
        return nullptr;
    }
    // The title, label, bar and Cancel of the progress window showing, if any.
    static QStringList progress_shown()
    {
        QProgressDialog* window = progress_window();
        if (!window)
            return {};
        return {window->windowTitle(), window->labelText(),
                window->findChild<QProgressBar*>()->value() > 0 ? QStringLiteral("bar moved") : QStringLiteral("bar at 0"),
                cancel_shown(*window)};
    }
    static QString cancel_shown(const QProgressDialog& window)
    {
        const QPushButton* cancel = window.findChild<QPushButton*>();
        return !cancel ? QStringLiteral("no Cancel")
                       : cancel->isEnabled() ? QStringLiteral("Cancel") : QStringLiteral("Cancel disabled");
    }
    // Clicks Cancel in the first progress window `stopper` finds showing, checking every `interval`
    // ms; it stops once it clicked.
    static void cancel_when_shown(QTimer& stopper, int interval)
    {
        QObject::connect(&stopper, &QTimer::timeout, [&stopper] {
            if (QProgressDialog* window = progress_window())
                if (auto* cancel = window->findChild<QPushButton*>()) {
                    stopper.stop();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
        });
        stopper.start(interval);
    }
    static QByteArray contents(const QString& file_path)
    {
        QFile file(file_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    std::shared_ptr<BasePoint> point;
    std::shared_ptr<BaseCaptureSpecification> spec;
};

TEST_F(DatabaseDockTest, CommandsFollowTheKindOfTheCurrentRow)
{
    struct Case {
        const char* row;
        std::shared_ptr<BaseObject> object;
        bool expand, edit, remove, create;
    };
    // Nothing current right after set_model.
    EXPECT_FALSE(dock.create_action()->isEnabled());
    EXPECT_FALSE(dock.edit_action()->isEnabled());
    const Case cases[] = {
        {"project", nullptr, true, false, false, true}, {"database", database, true, true, true, true},
        {"unit", unit, true, true, true, true},         {"point", point, true, true, true, true},
        {"spec", spec, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        dock.structure_view()->setCurrentIndex(view_index(c.object));
        EXPECT_EQ(dock.expand_recursively_action()->isEnabled(), c.expand);
        EXPECT_EQ(dock.edit_action()->isEnabled(), c.edit);
        EXPECT_EQ(dock.delete_action()->isEnabled(), c.remove);
        EXPECT_EQ(dock.create_action()->isEnabled(), c.create);
    }
}

// Fault: with no project open the dock's Create ("+") looked live and did nothing, as did Edit,
// Delete and Expand Recursively once a project whose unit was current had been closed. They are
// grey while there is no tree; Expand All and Collapse All, which the panel keeps, say that there is
// none; the filter and the link switch stay, for the next project.
TEST_F(DatabaseDockTest, WithoutAProjectTheCommandsOnAnObjectAreGreyAndExpandingSaysThereIsNoTreeNoProjectFault)
{
    dock.structure_view()->setCurrentIndex(view_index(unit));
    ASSERT_TRUE(dock.create_action()->isEnabled());
    DatabaseDock fresh;
    dock.set_model(nullptr);
    for (DatabaseDock* without : {&fresh, &dock}) {
        SCOPED_TRACE(without == &fresh ? "never a project" : "its project closed");
        for (QAction* grey : {without->create_action(), without->edit_action(), without->delete_action(),
                              without->expand_recursively_action()}) {
            SCOPED_TRACE(grey->text().toStdString());
            EXPECT_FALSE(grey->isEnabled());
        }
        for (QAction* live : {without->filter_action(), without->link_selection_action(), without->expand_all_action(),
                              without->collapse_all_action()})
            EXPECT_TRUE(live->isEnabled()) << live->text().toStdString();
        prompts->asked.clear();
        without->expand_all_action()->trigger();
        without->collapse_all_action()->trigger();
        ASSERT_EQ(prompts->asked.size(), 2U);
        for (const auto& [asked, title] : {std::pair{prompts->asked[0], QStringLiteral("Expand All")},
                                           std::pair{prompts->asked[1], QStringLiteral("Collapse All")}}) {
            EXPECT_EQ(asked.kind, ScriptedPrompts::Kind::INFORMATION);
            EXPECT_EQ(asked.title, title);
            EXPECT_EQ(asked.text, QStringLiteral("No project is open: the tree of its structure is shown here once a "
                                                 "project is opened."));
        }
    }
    // A project again: the commands follow its tree, and expanding says nothing.
    dock.set_model(control().project_model());
    EXPECT_FALSE(dock.create_action()->isEnabled());
    dock.structure_view()->setCurrentIndex(view_index(nullptr));
    EXPECT_TRUE(dock.create_action()->isEnabled());
    prompts->asked.clear();
    dock.expand_all_action()->trigger();
    dock.collapse_all_action()->trigger();
    EXPECT_TRUE(prompts->asked.empty());
}

TEST_F(DatabaseDockTest, MenuByTheRowUnderTheCursor)
{
    const QStringList tail{"Copy", "Paste", "Delete", "|"};
    struct Case {
        const char* row;
        std::shared_ptr<BaseObject> object;
        bool nothing;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing", nullptr, true, tail + QStringList{"Expand All", "Collapse All"}},
        {"project", nullptr, false,
         QStringList{"Create Database", "|"} + tail + QStringList{"Expand Recursively", "Expand All", "Collapse All"}},
        {"database", database, false,
         QStringList{"Edit Database", "|", "Create Unit", "|"} + tail +
             QStringList{"Expand Recursively", "Expand All", "Collapse All"}},
        {"point", point, false,
         QStringList{"Edit Point", "|", "Create Capture Specification", "|"} + tail +
             QStringList{"Expand Recursively", "Expand All", "Collapse All"}},
        {"spec", spec, false,
         QStringList{"Edit Capture Specification", "|"} + tail + QStringList{"Expand All", "Collapse All"}},
    };
    dock.resize(300, 600);
    dock.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QPoint at(5, 580);
        if (!c.nothing)
            at = dock.structure_view()->visualRect(view_index(c.object)).center();
        std::unique_ptr<QMenu> menu(dock.build_menu(at));
        QStringList shown = texts(*menu);
        if (QString::fromLatin1(c.row) == QLatin1String("spec")) {
            // A velocity capture specification's first scalar value is described: the trend submenu leads.
            ASSERT_GE(shown.size(), 2);
            EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Dynamic (")));
            EXPECT_EQ(menu->actions().at(0)->menu()->actions().size(), 1);  // "New Tab" alone
            shown = shown.mid(2);
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(DatabaseDockTest, KeysCompareTheKeyAndExactModifiers)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool copies;
        bool asks_deletion;
    };
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"), true, false},
        {"Ctrl+C under a Russian layout", Qt::Key_C, Qt::ControlModifier, QStringLiteral("с"), true, false},
        {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, QString(), false, false},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(), false, true},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, QString(), false, false},
        {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->clear();
        prompts->asked.clear();
        prompts->answer_button(QMessageBox::No);
        select({unit});
        press(c.key, c.modifiers, c.text);
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        EXPECT_EQ(mime && mime->hasFormat(structure_format), c.copies);
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), c.asks_deletion ? 1 : 0);
        prompts->answers.clear();
    }
    // Ctrl+V pastes the copied unit under the current database.
    select({unit});
    press(Qt::Key_C, Qt::ControlModifier);
    dock.structure_view()->setCurrentIndex(view_index(database));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(database->units_list().size(), 2);
}

TEST_F(DatabaseDockTest, DeletesSpecificationsPointsUnitsDatabasesWhateverTheSelectionOrder)
{
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    prompts->answer_button(QMessageBox::No);
    dock.delete_objects({unit, spec, point});
    EXPECT_EQ(deleted.size(), 0);
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({unit, nullptr, spec, point});
    EXPECT_EQ(described(deleted), (QStringList{"Velocity", "Bearing", "Pump"}));
    EXPECT_TRUE(database->units_list().isEmpty());
    // An empty selection asks nothing.
    prompts->asked.clear();
    dock.structure_view()->selectionModel()->clear();
    dock.delete_selected();
    EXPECT_TRUE(prompts->asked.empty());
}

// Fault: a deletion of several objects that stopped part way said only "Deletion error", some of
// them gone. It runs in one save: what went before the failing object is kept, in the file too,
// and the message says how many of the objects that is; one that stops at its first says only why.
TEST_F(DatabaseDockTest, ADeletionStoppedPartWaySaysHowManyOfTheObjectsWereDeleted)
{
    // A point of a database deleted before: the tree no longer shows it.
    const auto gone = add_branch(QStringLiteral("DB2"))->parent();
    const auto kept = add_branch(QStringLiteral("DB3"))->parent();
    control().delete_database(gone->parent()->parent());
    const struct {
        const char* name;
        QList<std::shared_ptr<BaseObject>> objects;
        QString first_line;
    } cases[] = {
        {"stopped at the first", {gone, kept}, {}},
        {"stopped at the second",
         {spec, gone, kept},
         QStringLiteral("1 of the 3 selected objects were deleted before the error; the others are kept.")},
    };
    for (const auto& c : cases) {
        prompts->asked.clear();
        prompts->answer_button(QMessageBox::Yes);
        dock.delete_objects(c.objects);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1) << c.name;
        const QString text = prompts->asked.back().text;
        EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Deletion error")) << c.name;
        if (c.first_line.isEmpty())
            EXPECT_FALSE(text.contains(QStringLiteral("selected objects"))) << c.name << text.toStdString();
        else
            EXPECT_EQ(text.section(QLatin1Char('\n'), 0, 0), c.first_line) << c.name;
        EXPECT_EQ(kept->capture_specifications_list().size(), 1) << c.name;
    }
    EXPECT_TRUE(point->capture_specifications_list().isEmpty());
    reopen();
    const auto names = [&] {
        QStringList out;
        for (const auto& database : project().databases_list())
            out << database->name();
        return out;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("DB"), QStringLiteral("DB3")}));
    const auto reread_point = project().databases_list().at(0)->units_list().at(0)->points_list().at(0);
    EXPECT_TRUE(reread_point->capture_specifications_list().isEmpty());
}

// A point whose deletion fails half way lost some of what refers to it: the message says so.
TEST_F(DatabaseDockTest, ADeletionStoppedInsideAPointSaysThatPartOfItWent)
{
    const TornPoint first = torn_point(QStringLiteral("DB2"));
    const TornPoint second = torn_point(QStringLiteral("DB3"));
    const struct {
        const char* name;
        QList<std::shared_ptr<BaseObject>> objects;
        TornPoint torn;
        QString first_line;
    } cases[] = {
        {"the first selected",
         {first.point},
         first,
         QStringLiteral("Part of what the object whose deletion failed holds was deleted before the error.")},
        {"after another",
         {spec, second.point},
         second,
         QStringLiteral("1 of the 2 selected objects were deleted before the error, and part of what the next one "
                        "holds; the others are kept.")},
    };
    for (const auto& c : cases) {
        prompts->asked.clear();
        prompts->answer_button(QMessageBox::Yes);
        dock.delete_objects(c.objects);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1) << c.name;
        EXPECT_EQ(prompts->asked.back().text.section(QLatin1Char('\n'), 0, 0), c.first_line) << c.name;
        EXPECT_EQ(c.torn.point->capture_specifications_list().size(), 2) << c.name;
        EXPECT_EQ(c.torn.route->route_connections_list(), only(c.torn.lost)) << c.name;
    }
}

// Fault: a deletion of four units whose save at the end the file refused (it could not be
// written) said "4 of the 4 selected objects were deleted before the error, and part of what the
// next one holds; the others are kept", though all four went from the open project and none from
// the file. Now it says so, and that the open project keeps the deletion to be saved elsewhere; one
// stopped part way says the same of what went before the error.
TEST_F(DatabaseDockTest, ADeletionTheFileRefusedSaysWhatWentFromTheOpenProjectAndThatTheFileHasNoneOfIt)
{
    QList<std::shared_ptr<BaseObject>> units;
    for (const QString& name : {QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3"), QStringLiteral("U4")})
        units.append(control().create_unit(database, {.name = name}));
    const auto other_spec = add_branch(QStringLiteral("DB2"));
    const TornPoint first_torn = torn_point(QStringLiteral("DB3"));
    const TornPoint second_torn = torn_point(QStringLiteral("DB4"));
    const QString kept_for_rescue =
        QStringLiteral("None of this is in the project's file. What was deleted is kept in the open project: saving "
                       "the project to another file puts the deletion into that file.");
    const struct {
        const char* name;
        QList<std::shared_ptr<BaseObject>> objects;
        QString first_line;
        // The save's refusal follows; a step's own error follows a deletion stopped part way.
        bool refused_at_the_end = false;
    } cases[] = {
        {"four units, the save at the end refused",
         units,
         QStringLiteral("The 4 selected objects were deleted in the open project, but none of this is in the project's "
                        "file. The deletion is kept in the open project: saving the project to another file puts the "
                        "deletion into that file."),
         true},
        {"one capture specification, the save at the end refused",
         {other_spec},
         QStringLiteral("The selected object was deleted in the open project, but the deletion is not in the "
                        "project's file. The deletion is kept in the open project: saving the project to another "
                        "file puts the deletion into that file."),
         true},
        {"stopped inside the first",
         {first_torn.point},
         "Part of what the object whose deletion failed holds was deleted before the error. " + kept_for_rescue},
        {"stopped inside the second",
         {spec, second_torn.point},
         "1 of the 2 selected objects were deleted before the error, and part of what the next one holds; the "
         "others are kept. " +
             kept_for_rescue},
    };
    const QStringList saved = saved_points(path());
    // Every write of the file is refused, as for a file made immutable while open; its journal
    // beside it can still be written.
    const std::string file = QFile::encodeName(path()).toStdString();
    h5::JournaledFile::set_fault([file](const std::string& at, h5::JournaledFile::Io io) {
        return at == file && io == h5::JournaledFile::Io::WRITE ? EPERM : 0;
    });
    const auto lift = qScopeGuard([] { h5::JournaledFile::set_fault({}); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->asked.clear();
        prompts->answer_button(QMessageBox::Yes);
        dock.delete_objects(c.objects);
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        const QStringList paragraphs = prompts->asked.back().text.split(QStringLiteral("\n\n"));
        ASSERT_EQ(paragraphs.size(), 2);
        EXPECT_EQ(paragraphs[0], c.first_line);
        if (c.refused_at_the_end) {
            EXPECT_EQ(paragraphs[1], "The project file " + QDir::toNativeSeparators(path()) +
                                         " cannot be written: permission denied");
        }
        EXPECT_TRUE(control().save_failed());
    }
    // The open project and its tree dropped what went; the file holds its last save.
    EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(database)), 1);
    EXPECT_TRUE(other_spec->parent()->capture_specifications_list().isEmpty());
    EXPECT_TRUE(point->capture_specifications_list().isEmpty());
    EXPECT_EQ(first_torn.route->route_connections_list(), only(first_torn.lost));
    EXPECT_EQ(saved_points(path()), saved);
    EXPECT_TRUE(watch().clean());
}

// A copy put back over the open file by another program leaves nothing to save elsewhere: the
// words say what went from the open project and nothing of a file it could go into.
TEST_F(DatabaseDockTest, ADeletionOverAFileAnotherProgramWroteOverOffersNoOtherFileForIt)
{
    const auto other_spec = add_branch(QStringLiteral("DB2"));
    const QByteArray older = contents(path());
    control().create_unit(database, {.name = QStringLiteral("U1")});
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(older);
    file.close();
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({other_spec});
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
    const QStringList paragraphs = prompts->asked.back().text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(paragraphs[0], QStringLiteral("The selected object was deleted in the open project, but the deletion "
                                            "is not in the project's file."));
    EXPECT_EQ(paragraphs[1], "Another program wrote over the project file " + QDir::toNativeSeparators(path()) +
                                 " while it was open");
    EXPECT_TRUE(control().save_failed());
    EXPECT_TRUE(control().project()->file_overwritten());
    EXPECT_THROW(control().close_project(), h5::FileGoneError);
    EXPECT_EQ(contents(path()), older);
}

// Fault: deleting a plant's unit took minutes: each capture specification, route connection and
// field left the trees in a removal of its own, each one walking every row the views keep. Now the
// unit leaves each tree in one removal, with everything below it.
TEST_F(DatabaseDockTest, AUnitLeavesEachTreeInOneRowRemoval)
{
    const auto plant = plant_unit(3, 4);
    QList<std::shared_ptr<QSignalSpy>> removed;
    for (QAbstractItemModel* model : QList<QAbstractItemModel*>{control().project_model(), control().routes_model(),
                                                                control().diagrams_model()})
        removed.append(std::make_shared<QSignalSpy>(model, &QAbstractItemModel::rowsRemoved));
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({plant});
    EXPECT_FALSE(database->units_list().contains(plant));
    for (const auto& spy : removed)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
    EXPECT_TRUE(watch().clean());
}

// Fault: deleting a plant's unit left the answered question drawn over the window, with no
// progress window and no Cancel. Now the question's place is painted first, and a deletion of
// many capture specifications shows its window at once and runs to its end under it.
TEST_F(DatabaseDockTest, ALargeDeletionPaintsOverTheQuestionAndShowsItsWindowAtOnce)
{
    const auto plant = plant_unit(2, 3);
    dock.window_at_once_specs = 6;
    dock.progress_after = std::chrono::minutes(1);
    dock.show();
    QCoreApplication::processEvents();
    // What happens, in order: the dock painted, the progress window shown, the first announcement.
    PaintsAndProgressWindows watch_events(&dock, dock.structure_view()->viewport());
    QStringList& seen = watch_events.seen;
    QStringList shown;
    const QMetaObject::Connection watching = QObject::connect(&control(), &ProjectControl::object_deleted_signal, [&] {
        if (shown.isEmpty())
            shown = progress_shown();
        if (!seen.contains(QStringLiteral("deleted")))
            seen.append(QStringLiteral("deleted"));
    });
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({plant});
    QObject::disconnect(watching);
    EXPECT_EQ(seen.mid(0, 2), (QStringList{"painted", "window"}));
    // The tree paints all of its place: a plain repaint of the window leaves the question on it.
    EXPECT_TRUE(watch_events.first_painted);
    EXPECT_TRUE(seen.contains(QStringLiteral("deleted")));
    EXPECT_EQ(shown, (QStringList{"Deleting", "Deleting the selected objects: this can no longer be stopped...",
                                  "bar moved", "Cancel disabled"}));
    EXPECT_FALSE(database->units_list().contains(plant));
    EXPECT_TRUE(progress_shown().isEmpty());
    EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 0);
}

// Cancel in the progress window of a deletion leaves the project, its trees and its file as they
// were: the deletion is whole or nothing.
TEST_F(DatabaseDockTest, ADeletionStoppedByTheUserLeavesTheProjectAndItsFileAsTheyWere)
{
    const auto plant = plant_unit(2, 3);
    control().save_changes();
    const QByteArray bytes = contents(path());
    const QList<std::shared_ptr<BasePoint>> points = plant->points_list();
    const int rows = dock.proxy_model()->rowCount(view_index(database));
    QSignalSpy deleted(&control(), &ProjectControl::object_deleted_signal);
    QSignalSpy removed(control().project_model(), &QAbstractItemModel::rowsRemoved);
    // Cancel at the first events the deletion lets through.
    QTimer stopper;
    cancel_when_shown(stopper, 0);
    dock.progress_after = std::chrono::milliseconds(0);
    LogCapture log;
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({plant, points[0]});
    EXPECT_FALSE(stopper.isActive()) << "the deletion ended before its window came";
    EXPECT_EQ(deleted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(database->units_list(), (QList<std::shared_ptr<BaseUnit>>{unit, plant}));
    EXPECT_EQ(plant->points_list(), points);
    EXPECT_EQ(points[0]->capture_specifications_list().size(), 3);
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(database)), rows);
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(points[0])), 3);
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_TRUE(progress_shown().isEmpty());
    EXPECT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(log.lines().filter(QStringLiteral("stopped")),
              QStringList{QStringLiteral("INFO:root:The deletion was stopped by the user: nothing was deleted")});
    // A deletion after it goes through.
    prompts->answer_button(QMessageBox::Yes);
    dock.progress_after = std::chrono::minutes(1);
    dock.delete_objects({plant});
    EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
    EXPECT_TRUE(watch().clean());
}

// Fault: a Cancel clicked while a deletion took its objects out of the trees and the file drew
// nothing, and the whole unit went without a word. Now the window shows that the edit can no
// longer be stopped, and a stop asked then is told once the edit is over; so for a copy and a
// paste.
TEST_F(DatabaseDockTest, AStopAskedOnceAnEditCanNoLongerBeStoppedIsToldAndTheEditIsWhole)
{
    std::shared_ptr<BaseUnit> plant;
    qsizetype units = 0;
    dock.progress_after = std::chrono::milliseconds(0);
    // Clicks Cancel, or presses Space where the key goes with Cancel disabled, once the window
    // shows that the edit can no longer be stopped.
    bool clicked = false;
    bool by_key = false;
    const auto click_late = [&] {
        QProgressDialog* window = progress_window();
        if (clicked || !window || cancel_shown(*window) != QStringLiteral("Cancel disabled"))
            return;
        clicked = true;
        QTimer::singleShot(0, [&by_key] {
            QProgressDialog* late = progress_window();
            if (!late)
                return;
            QPushButton* cancel = late->findChild<QPushButton*>();
            if (!by_key)
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                QTest::keyClick(late->focusWidget() ? late->focusWidget() : late, Qt::Key_Space);
        });
    };
    const struct {
        const char* name;
        std::function<QMetaObject::Connection()> watch;
        std::function<void()> edit;
        std::function<bool()> whole;
        const char* title;
        const char* text;
    } cases[] = {
        {"copy", [&] { return QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, click_late); },
         [&] {
             QApplication::clipboard()->clear();
             dock.copy_objects({plant});
         },
         [&] {
             const QMimeData* mime = QApplication::clipboard()->mimeData();
             return mime && mime->hasFormat(structure_format);
         },
         "Copying", "The copy could no longer be stopped: the selected objects are copied to the clipboard."},
        {"paste", [&] { return QObject::connect(&control(), &ProjectControl::object_created_signal, click_late); },
         [&] { dock.paste_objects(database); }, [&] { return database->units_list().size() == units + 1; }, "Pasting",
         "The paste could no longer be stopped: the objects from the clipboard are pasted."},
        {"deletion", [&] { return QObject::connect(&control(), &ProjectControl::object_deleted_signal, click_late); },
         [&] {
             prompts->answer_button(QMessageBox::Yes);
             dock.delete_objects({plant});
         },
         [&] { return !database->units_list().contains(plant); }, "Deleting",
         "The deletion could no longer be stopped: the selected objects are deleted."},
    };
    for (const bool key : {false, true}) {
        plant = plant_unit(2, 3);
        clipboard.get().copy_structure_objects({plant});
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (key ? ", Space" : ", click"));
            units = database->units_list().size();
            clicked = false;
            by_key = key;
            prompts->asked.clear();
            LogCapture log;
            const QMetaObject::Connection watching = c.watch();
            c.edit();
            QObject::disconnect(watching);
            EXPECT_TRUE(clicked);
            EXPECT_TRUE(c.whole());
            EXPECT_EQ(progress_window(), nullptr);
            ASSERT_EQ(prompts->asked.size(), c.name == std::string("deletion") ? 2u : 1u);
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
            EXPECT_EQ(prompts->asked.back().title, QString::fromLatin1(c.title));
            EXPECT_EQ(prompts->asked.back().text, QString::fromLatin1(c.text));
            EXPECT_EQ(log.lines().filter(QStringLiteral("no longer")),
                      QStringList{QStringLiteral("INFO:root:") + QString::fromLatin1(c.text)});
        }
    }
    EXPECT_TRUE(watch().clean());
}

// Fault: a Cancel held down from while it was live until the window said that the edit could no
// longer be stopped counted as nothing: the unit was deleted, copied or pasted without a word. Now
// the press stops the edit, whenever it is released.
TEST_F(DatabaseDockTest, ACancelHeldAcrossTheSwitchToNoLongerStoppableStopsTheEdit)
{
    const auto plant = plant_unit(2, 3);
    clipboard.get().copy_structure_objects({plant});
    const QByteArray copied = QApplication::clipboard()->mimeData()->data(structure_format);
    control().save_changes();
    const QByteArray bytes = contents(path());
    dock.progress_after = std::chrono::milliseconds(0);
    const struct {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> as_before;
        const char* logged;
    } cases[] = {
        {"deletion",
         [&] {
             prompts->answer_button(QMessageBox::Yes);
             dock.delete_objects({plant});
         },
         [&] { return database->units_list().contains(plant) && plant->points_list().size() == 2; },
         "The deletion was stopped by the user: nothing was deleted"},
        {"copy",
         [&] {
             QApplication::clipboard()->clear();
             dock.copy_objects({plant});
         },
         [&] {
             const QMimeData* mime = QApplication::clipboard()->mimeData();
             return !mime || !mime->hasFormat(structure_format);
         },
         "The copy was stopped by the user: the clipboard is as it was"},
        {"paste",
         [&] {
             QApplication::clipboard()->clear();
             auto mime = std::make_unique<QMimeData>();
             mime->setData(structure_format, copied);
             QApplication::clipboard()->setMimeData(mime.release());
             dock.paste_objects(database);
         },
         [&] { return database->units_list().size() == 2; },
         "The paste was stopped by the user: nothing of it was kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->asked.clear();
        LogCapture log;
        // Pressed on the first live Cancel, released once the window no longer shows it live.
        QPointer<QPushButton> held;
        bool pressed = false;
        bool released = false;
        const auto release = [&] {
            released = true;
            if (held)
                QTest::mouseRelease(held, Qt::LeftButton);
        };
        QTimer holder;
        QObject::connect(&holder, &QTimer::timeout, [&] {
            QProgressDialog* window = progress_window();
            if (!pressed && window && cancel_shown(*window) == QStringLiteral("Cancel")) {
                pressed = true;
                held = window->findChild<QPushButton*>();
                QTest::mousePress(held, Qt::LeftButton);
            } else if (pressed && !released && (!window || cancel_shown(*window) != QStringLiteral("Cancel"))) {
                release();
            }
        });
        holder.start(0);
        c.edit();
        holder.stop();
        EXPECT_TRUE(pressed) << "no live Cancel was shown";
        if (!released)
            release();
        EXPECT_TRUE(c.as_before());
        EXPECT_EQ(contents(path()), bytes);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(log.lines().filter(QStringLiteral("stopped")),
                  QStringList{QStringLiteral("INFO:root:") + QString::fromLatin1(c.logged)});
        EXPECT_TRUE(std::none_of(prompts->asked.begin(), prompts->asked.end(), [](const ScriptedPrompts::Asked& a) {
            return a.text.contains(QStringLiteral("no longer"));
        }));
    }
    EXPECT_TRUE(watch().clean());
}

// Fault: copying or deleting a plant's unit took seconds under a frozen window with no wait
// cursor. Both run under the wait cursor, which goes when they end.
// Fault: behind a copy's, a paste's or a deletion's modal window the dock's buttons looked live.
// They are grey while the edit runs and as they were once it is over.
TEST_F(DatabaseDockTest, TheButtonsAreGreyWhileACopyAPasteOrADeletionRuns)
{
    const auto plant = plant_unit(2, 3);
    clipboard.get().copy_structure_objects({plant});
    dock.progress_after = std::chrono::milliseconds(0);
    dock.window_at_once_bytes = 0;
    dock.structure_view()->setCurrentIndex(view_index(unit));
    const auto buttons = [&] {
        QList<QToolButton*> live;
        for (QToolButton* button : dock.buttons_toolbar()->findChildren<QToolButton*>())
            if (button->defaultAction() && button->isEnabled())
                live.append(button);
        return live;
    };
    const QList<QToolButton*> before = buttons();
    ASSERT_EQ(before.size(), 8);
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"copy", [&] { dock.copy_objects({plant}); }},
        {"paste", [&] { dock.paste_objects(database); }},
        {"deletion",
         [&] {
             prompts->answer_button(QMessageBox::Yes);
             dock.delete_objects({plant});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qsizetype> live_at_show;
        const AtProgressWindowShow at_show([&](QProgressDialog&) { live_at_show.push_back(buttons().size()); });
        c.edit();
        EXPECT_EQ(live_at_show, std::vector<qsizetype>{0});
        EXPECT_EQ(buttons(), before);
        EXPECT_TRUE(dock.buttons_toolbar()->isEnabled());
    }
    EXPECT_FALSE(database->units_list().contains(plant));
}

TEST_F(DatabaseDockTest, CopyAndDeletionRunUnderTheWaitCursor)
{
    std::vector<std::optional<Qt::CursorShape>> seen;
    const auto note = [&] { seen.push_back(override_cursor()); };
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &dock, note);
    QObject::connect(&control(), &ProjectControl::object_deleted_signal, &dock, note);
    dock.copy_objects({unit});
    EXPECT_EQ(seen, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
    EXPECT_EQ(override_cursor(), std::nullopt);
    seen.clear();
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({spec});
    EXPECT_EQ(seen, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
    EXPECT_EQ(override_cursor(), std::nullopt);
}

// Fault: deleting a capture specification of thousands of measurements from the tree left the plain
// arrow over an unchanged window for half a second once its steps were done: the file's save
// after them ran without the wait cursor. Every write of the deletion is made under it.
TEST_F(DatabaseDockTest, ADeletionIsUnderTheWaitCursorUpToTheEndOfItsSaveArrowAtSaveFault)
{
    add_measurements(project(), spec, 3);
    control().save_changes();
    std::vector<std::optional<Qt::CursorShape>> at_writes;
    h5::detail::set_write_refusal([&] {
        at_writes.push_back(override_cursor());
        return false;
    });
    const auto stop_noting = qScopeGuard([] { h5::detail::set_write_refusal({}); });
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({spec});
    ASSERT_FALSE(at_writes.empty());
    EXPECT_EQ(std::count(at_writes.begin(), at_writes.end(), std::optional<Qt::CursorShape>(Qt::WaitCursor)),
              qsizetype(at_writes.size()));
    EXPECT_EQ(override_cursor(), std::nullopt);
    EXPECT_TRUE(point->capture_specifications_list().isEmpty());
}

// Fault: once a deletion from the tree was over, the arrow came back over the window as it was
// before, which then took a while to paint what was left (a plant's unit reads the status of each
// of its capture specifications for its icon). The tree is painted anew under the wait cursor.
TEST_F(DatabaseDockTest, TheTreeShowsWhatADeletionLeftBeforeTheArrowComesBackUnpaintedTreeFault)
{
    const auto other = control().create_spec(point);
    dock.show();
    QCoreApplication::processEvents();
    // The cursor at each paint of the tree after the deletion, until the dock is done.
    struct PaintCursors : QObject {
        bool deleted = false;
        std::vector<std::optional<Qt::CursorShape>> seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (deleted && event->type() == QEvent::Paint)
                seen.push_back(override_cursor());
            return false;
        }
    } paints;
    dock.structure_view()->viewport()->installEventFilter(&paints);
    const QMetaObject::Connection watching =
        QObject::connect(&control(), &ProjectControl::object_deleted_signal, [&] { paints.deleted = true; });
    prompts->answer_button(QMessageBox::Yes);
    dock.delete_objects({spec});
    QObject::disconnect(watching);
    dock.structure_view()->viewport()->removeEventFilter(&paints);
    EXPECT_EQ(point->capture_specifications_list(), QList<std::shared_ptr<BaseCaptureSpecification>>{other});
    ASSERT_FALSE(paints.seen.empty());
    EXPECT_EQ(paints.seen.back(), Qt::WaitCursor);
}

// Fault: copying a plant's unit took seconds under the wait cursor alone. A copy that runs longer
// than the dock's time shows the progress window, as a paste does; a quick one shows none.
TEST_F(DatabaseDockTest, ALongCopyShowsItsProgressWindowAQuickOneNone)
{
    control().create_diagram(unit);
    control().create_route(unit);
    clipboard.get().copy_structure_objects({unit});
    const QByteArray at_once = QApplication::clipboard()->mimeData()->data(structure_format);
    const struct {
        const char* name;
        std::chrono::milliseconds after;
        QStringList shown;
    } cases[] = {
        // Ends long before its window would show, even on a slow or sanitized build.
        {"quick", std::chrono::minutes(1), {}},
        {"long",
         std::chrono::milliseconds(0),
         {"Copying", "Copying to the clipboard: this can no longer be stopped...", "bar moved", "Cancel disabled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->clear();
        // What a progress window shows as the copy reaches the clipboard.
        QStringList shown;
        const QMetaObject::Connection watching = QObject::connect(
            QApplication::clipboard(), &QClipboard::dataChanged, [&] { shown << progress_shown(); });
        dock.progress_after = c.after;
        dock.copy_objects({unit});
        QObject::disconnect(watching);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(QApplication::clipboard()->mimeData()->data(structure_format), at_once);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(override_cursor(), std::nullopt);
    }
    EXPECT_TRUE(prompts->asked.empty());
}

TEST_F(DatabaseDockTest, MalformedClipboardDocumentCreatesNothingAndIsReported)
{
    auto* mime = new QMimeData;
    mime->setData(structure_format, QByteArrayLiteral("{\"units\": [{\"name\": 5}]"));
    QApplication::clipboard()->setMimeData(mime);
    dock.structure_view()->setCurrentIndex(view_index(database));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(database->units_list().size(), 1);
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Paste error"));
    EXPECT_FALSE(prompts->asked.back().text.isEmpty());
}

TEST_F(DatabaseDockTest, APasteTheProjectCannotSaveSaysWhyAndThatNothingWasPasted)
{
    clipboard.get().copy_structure_objects(QList<std::shared_ptr<BaseObject>>(300, spec));
    QAbstractItemModelTester tester(dock.proxy_model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    {
        const FileSizeLimit limit(std::uint64_t(QFileInfo(path()).size()) + 4096);
        dock.structure_view()->setCurrentIndex(view_index(point));
        press(Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(point->capture_specifications_list(), QList<std::shared_ptr<BaseCaptureSpecification>>{spec});
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Paste error"));
    EXPECT_EQ(prompts->asked.back().text,
              "The project file " + QDir::toNativeSeparators(path()) +
                  " could not be written: File too large\n\nNothing was pasted: the project and its file are as they "
                  "were before the paste.");
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(point)), 1);
    EXPECT_TRUE(watch().clean());
}

// Fault: a paste stopped by Cancel kept "Pasting... 88 %" and an active Cancel on the screen for
// the seconds it took to take it back, while the tree listed the half-pasted unit; then both went
// without a word. Now the window says at once that the paste is taken back, without Cancel, and a
// line ends it: nothing of it was kept.
TEST_F(DatabaseDockTest, AStoppedPasteSaysAtOnceThatItIsTakenBackThenThatNothingOfItWasKept)
{
    // A unit whose paste takes longer than the half second a paste runs without its window.
    control().in_one_save_creating_many([&] {
        for (int p = 0; p < 30; ++p) {
            const auto made = control().create_point(unit);
            for (int k = 0; k < 20; ++k)
                control().create_spec(made);
        }
    });
    clipboard.get().copy_structure_objects({unit});
    control().save_changes();
    const QByteArray bytes = contents(path());
    const QDateTime modified = QFileInfo(path()).lastModified();
    QTimer stopper;
    cancel_when_shown(stopper, 20);
    // What the progress window shows as the paste is taken back.
    QStringList shown;
    const QMetaObject::Connection watching =
        QObject::connect(&control(), &ProjectControl::object_deleted_signal, [&] {
            if (!shown.isEmpty())
                return;
            if (QProgressDialog* window = progress_window())
                shown << window->labelText() << cancel_shown(*window);
        });
    dock.structure_view()->setCurrentIndex(view_index(database));
    press(Qt::Key_V, Qt::ControlModifier);
    QObject::disconnect(watching);
    EXPECT_FALSE(stopper.isActive()) << "the paste ended before its window came";
    EXPECT_EQ(shown, (QStringList{"Stopped: taking the paste back...", "no Cancel"}));
    EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(database)), 1);
    EXPECT_EQ(progress_window(), nullptr);
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
    EXPECT_EQ(prompts->asked.back().text,
              QStringLiteral("The paste was stopped: nothing of it was kept. The project is as it was before the "
                             "paste, and its file holds it as it was last saved."));
    // Saved before the paste, the file is left byte for byte as it was.
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_EQ(QFileInfo(path()).lastModified(), modified);
    EXPECT_TRUE(watch().clean());
}


// Fault: Ctrl+C on the tree put the current row's name on the clipboard as text before the copy
// ran, so that a copy stopped with Cancel left "Plant" there, while the log said the clipboard was
// as it was; the menu's Copy left it. Both leave it as it was.
TEST_F(DatabaseDockTest, ACopyStoppedFromTheKeysOrTheMenuLeavesTheClipboardAsItWas)
{
    const auto plant = plant_unit(30, 20);
    dock.progress_after = std::chrono::milliseconds(0);
    const struct {
        const char* name;
        std::function<void()> copy;
    } cases[] = {
        {"Ctrl+C on the tree",
         [&] {
             select({plant});
             dock.structure_view()->setCurrentIndex(view_index(plant));
             QTest::keyClick(dock.structure_view(), Qt::Key_C, Qt::ControlModifier);
         }},
        {"the menu's Copy", [&] { dock.copy_objects({plant}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(QStringLiteral("left by another program"));
        QTimer stopper;
        cancel_when_shown(stopper, 0);
        LogCapture log;
        c.copy();
        EXPECT_FALSE(stopper.isActive()) << "the copy ended before its window came";
        EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{QStringLiteral("text/plain")});
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("left by another program"));
        EXPECT_EQ(log.lines().filter(QStringLiteral("stopped")).size(), 1);
    }
}

// Fault: a paste of a plant's copy froze the window for seconds with the plain arrow and the screen
// unchanged while it read the clipboard, before its wait cursor and its window came. A large one
// shows both before it reads; a small one the wait cursor alone.
TEST_F(DatabaseDockTest, ALargePasteShowsItsWaitBeforeItReadsTheClipboard)
{
    // Refused once read: no step runs, so a window seen came before the reading.
    const QByteArray broken = R"({"units": [{"name": 5, "points": [], "diagrams": [], "routes": []}], "points": [], )"
                              R"("specs": []})";
    const struct {
        const char* name;
        qsizetype at_once_bytes;
        bool window;
    } cases[] = {{"large", broken.size(), true}, {"small", broken.size() + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mime = new QMimeData;
        mime->setData(structure_format, broken);
        QApplication::clipboard()->setMimeData(mime);
        dock.window_at_once_bytes = c.at_once_bytes;
        prompts->asked.clear();
        // As the menu looks before it offers Paste: the size is known then.
        clipboard.get().paste_fit(database);
        const CursorAtProgressWindow shown;
        dock.paste_objects(database);
        EXPECT_EQ(shown.seen, c.window ? std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor}
                                  : std::vector<std::optional<Qt::CursorShape>>{});
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(override_cursor(), std::nullopt);
    }
    EXPECT_EQ(database->units_list().size(), 1);
}

// Fault: a large paste's window came at once with a live Cancel, then the paste read the
// clipboard and ran its first half second of steps without letting an event through; a paste over
// within that half second took the window down with the press still waiting, and went in whole
// without a word, for a click and for Space alike. Now a press counts from the window's first
// moment: the project, the clipboard and the file are as they were.
TEST_F(DatabaseDockTest, ACancelPressedAsALargePastesWindowShowsStopsIt)
{
    const auto plant = plant_unit(2, 3);
    clipboard.get().copy_structure_objects({plant});
    const QByteArray copied = QApplication::clipboard()->mimeData()->data(structure_format);
    control().save_changes();
    const QByteArray bytes = contents(path());
    const int rows = dock.proxy_model()->rowCount(view_index(database));
    dock.window_at_once_bytes = 0;
    // All of it would run at once.
    dock.progress_after = std::chrono::minutes(1);
    const struct {
        const char* name;
        std::function<void(QPushButton&)> press;
    } ways[] = {
        {"click", [](QPushButton& cancel) { QTest::mouseClick(&cancel, Qt::LeftButton); }},
        {"Space", [](QPushButton& cancel) { QTest::keyClick(&cancel, Qt::Key_Space); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        prompts->asked.clear();
        LogCapture log;
        bool pressed = false;
        // As a person's press, it waits until the paste lets events through.
        const AtProgressWindowShow at_show([&](QProgressDialog& window) {
            QTimer::singleShot(0, &window, [&, cancel = QPointer<QPushButton>(window.findChild<QPushButton*>())] {
                if (cancel && !pressed) {
                    pressed = true;
                    way.press(*cancel);
                }
            });
        });
        dock.paste_objects(database);
        EXPECT_TRUE(pressed) << "the window went before the press was let through";
        EXPECT_EQ(database->units_list(), (QList<std::shared_ptr<BaseUnit>>{unit, plant}));
        EXPECT_EQ(dock.proxy_model()->rowCount(view_index(database)), rows);
        EXPECT_EQ(QApplication::clipboard()->mimeData()->data(structure_format), copied);
        EXPECT_EQ(contents(path()), bytes);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(log.lines().filter(QStringLiteral("stopped")),
                  QStringList{QStringLiteral("INFO:root:The paste was stopped by the user: nothing of it was kept")});
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
    }
    EXPECT_TRUE(watch().clean());
}

// Fault: each right-click in a second program window's tree fetched a plant's copy from the
// other program and scanned it anew, 0.7-1.7 s with the plain arrow. Now the clipboard is read
// once after each change, under the wait cursor, and every menu after that answers from it.
TEST_F(DatabaseDockTest, TheMenuReadsTheClipboardOnceForEachChangeUnderTheWaitCursor)
{
    dock.resize(300, 600);
    dock.show();
    const auto document_of = [&](const std::shared_ptr<BaseObject>& object) {
        clipboard.get().copy_structure_objects({object});
        return QApplication::clipboard()->mimeData()->data(structure_format);
    };
    const QByteArray units = document_of(unit);
    const QByteArray points = document_of(point);
    std::vector<std::optional<Qt::CursorShape>> fetched;
    const auto put = [&](const QByteArray& document) {
        auto* mime = new FetchedMimeData(fetched);
        mime->setData(structure_format, document);
        QApplication::clipboard()->setMimeData(mime);
    };
    const auto offered = [&](const std::shared_ptr<BaseObject>& object) {
        std::unique_ptr<QMenu> menu(dock.build_menu(dock.structure_view()->visualRect(view_index(object)).center()));
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Paste"))
                return action->isEnabled();
        ADD_FAILURE() << "no Paste";
        return false;
    };
    put(units);
    EXPECT_TRUE(offered(database));
    EXPECT_FALSE(offered(unit));
    EXPECT_TRUE(offered(database));
    EXPECT_EQ(fetched, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
    put(points);
    EXPECT_FALSE(offered(database));
    EXPECT_TRUE(offered(unit));
    EXPECT_EQ(fetched, std::vector<std::optional<Qt::CursorShape>>(2, Qt::WaitCursor));
    QApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(offered(unit));
    EXPECT_EQ(override_cursor(), std::nullopt);
}

// Fault: with another program's plant copy on the clipboard, Ctrl+V fetched its text once to see
// whether it fits and again for the paste, seconds under the wait cursor before the paste's window
// showed; through the menu the fetches came at the right-click and at Paste. Now a paste fetches
// it once; from the keys the paste's window shows while it comes, a size not known yet.
TEST_F(DatabaseDockTest, APasteFetchesAnotherProgramsDocumentOnce)
{
    clipboard.get().copy_structure_objects({unit});
    const QByteArray units = QApplication::clipboard()->mimeData()->data(structure_format);
    const struct {
        const char* name;
        std::function<void()> paste;
        bool window;  // at the fetch
    } ways[] = {
        {"Ctrl+V",
         [&] {
             dock.structure_view()->setCurrentIndex(view_index(database));
             press(Qt::Key_V, Qt::ControlModifier);
         },
         true},
        {"the menu's Paste",
         [&] {
             dock.resize(300, 600);
             dock.show();
             std::unique_ptr<QMenu> menu(
                 dock.build_menu(dock.structure_view()->visualRect(view_index(database)).center()));
             for (QAction* action : menu->actions())
                 if (action->text() == QStringLiteral("Paste"))
                     action->trigger();
         },
         false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::vector<std::optional<Qt::CursorShape>> fetched;
        std::vector<bool> windows;
        auto* mime = new FetchedMimeData(fetched, &windows);
        mime->setData(structure_format, units);
        QApplication::clipboard()->setMimeData(mime);
        const qsizetype before = database->units_list().size();
        way.paste();
        EXPECT_EQ(database->units_list().size(), before + 1);
        EXPECT_EQ(fetched, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
        EXPECT_EQ(windows, std::vector<bool>{way.window});
        // The next paste of the same copy fetches it once again; its size is known by then, and
        // too small to show the window before.
        way.paste();
        EXPECT_EQ(database->units_list().size(), before + 2);
        EXPECT_EQ(fetched, std::vector<std::optional<Qt::CursorShape>>(2, Qt::WaitCursor));
        EXPECT_EQ(windows, (std::vector<bool>{way.window, false}));
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(override_cursor(), std::nullopt);
    }
    EXPECT_TRUE(prompts->asked.empty());
}

// As another program puts `document` on the clipboard, which `held` gives to its fetches.
void put_from_another_program(HeldClipboard& held, const QByteArray& document)
{
    auto* mime = new QMimeData;
    mime->setData(structure_format, document);
    QApplication::clipboard()->setMimeData(mime);
    held.bytes = document;
}

// Fault: while the program that holds the clipboard did not answer, Ctrl+V showed "Pasting..."
// standing still, and a Cancel was taken only once the fetch gave up on that program, five seconds
// in. Now the window answers while the fetch waits: Cancel stops the paste at any moment of the
// fetch, which is given up, and nothing changes. Fault: the words then said the file held the
// project as saved when the paste began, a save the paste never made (StoppedWordsFault); they
// say it is as it was last saved, in either language.
TEST_F(DatabaseDockTest, ACancelStopsAPasteWhoseClipboardDoesNotAnswerAtAnyMomentOfTheFetchNoAnswerStoppedWordsFault)
{
    clipboard.get().copy_structure_objects({unit});
    const QByteArray units = QApplication::clipboard()->mimeData()->data(structure_format);
    HeldClipboard held;
    clipboard.get().set_fetcher(held.fetcher());
    put_from_another_program(held, units);
    // A Cancel not taken ends with the fetch's own end.
    held.answer = ClipboardFetch::State::NO_ANSWER;
    held.after = std::chrono::seconds(4);
    control().save_changes();
    const QByteArray bytes = contents(path());
    dock.structure_view()->setCurrentIndex(view_index(database));
    const struct {
        int after_ms;
        bool russian;
    } cancels[] = {{0, false}, {300, true}, {1500, false}};
    for (const auto& [after_ms, russian] : cancels) {
        SCOPED_TRACE(after_ms);
        const auto translation = translation_for(russian);
        prompts->asked.clear();
        const int begun = held.begun;
        const AtProgressWindowShow at_show([&](QProgressDialog& window) {
            QTimer::singleShot(after_ms, &window, [cancel = QPointer<QPushButton>(window.findChild<QPushButton*>())] {
                if (cancel)
                    QTest::mouseClick(cancel, Qt::LeftButton);
            });
        });
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(held.begun, begun + 1);
        EXPECT_EQ(held.alive, 0) << "the fetch is not given up";
        ASSERT_EQ(prompts->asked.size(), 1u);
        EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
        EXPECT_EQ(prompts->asked.back().text,
                  russian ? QStringLiteral("Вставка остановлена: ничего из неё не сохранено. Проект остался таким, "
                                           "каким был до вставки, а его файл хранит его таким, каким он был сохранён "
                                           "в последний раз.")
                          : QStringLiteral("The paste was stopped: nothing of it was kept. The project is as it was "
                                           "before the paste, and its file holds it as it was last saved."));
        EXPECT_EQ(database->units_list(), QList<std::shared_ptr<BaseUnit>>{unit});
        EXPECT_EQ(contents(path()), bytes);
        EXPECT_EQ(progress_window(), nullptr);
        EXPECT_EQ(override_cursor(), std::nullopt);
        EXPECT_FALSE(clipboard.get().paste_fit_known());
    }
}

// Qt's read of another program's clipboard, which offers the format: its bytes come once the
// program answers, none before (Qt gives up on it). Counts the reads.
class SilentMimeData : public QMimeData {
public:
    bool answers = false;
    mutable int read = 0;

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        if (format != structure_format)
            return QMimeData::retrieveData(format, type);
        ++read;
        return answers ? QMimeData::retrieveData(format, type) : QVariant(QByteArray());
    }
};

// Fault: a fetch that got no answer from the program that holds the clipboard was kept as no
// document: the paste said nothing, or that the clipboard held no JSON document, and Paste stayed
// grey and Ctrl+V did nothing until the clipboard changed, also once that program answered again.
// Now the paste says that the program did not answer, and the next look or paste asks it again;
// so where Qt reads the clipboard, and gives nothing for a format it offers.
TEST_F(DatabaseDockTest, AClipboardThatDoesNotAnswerIsSaidSoAndAskedAgainByTheNextPasteNoAnswerFault)
{
    dock.resize(300, 600);
    dock.show();
    clipboard.get().copy_structure_objects({unit});
    const QByteArray units = QApplication::clipboard()->mimeData()->data(structure_format);
    dock.structure_view()->setCurrentIndex(view_index(database));
    HeldClipboard held;
    QPointer<SilentMimeData> silent;
    const struct {
        const char* name;
        std::function<void()> put;
        std::function<void()> answer;
        std::function<int()> asked;
    } ways[] = {
        {"a fetch beside the GUI thread",
         [&] {
             clipboard.get().set_fetcher(held.fetcher());
             put_from_another_program(held, units);
             held.answer = ClipboardFetch::State::NO_ANSWER;
             held.after = std::chrono::milliseconds(200);
         },
         [&] {
             held.answer = ClipboardFetch::State::FETCHED;
             held.after = std::chrono::milliseconds(0);
         },
         [&] { return held.begun; }},
        {"Qt's read",
         [&] {
             clipboard.get().set_fetcher({});
             silent = new SilentMimeData;
             silent->setData(structure_format, units);
             QApplication::clipboard()->setMimeData(silent);
         },
         [&] { silent->answers = true; }, [&] { return silent->read; }},
    };
    const struct {
        bool russian;
        const char* title;
        const char* text;
    } languages[] = {
        {false, "Paste error",
         "The program that holds the clipboard did not answer: it may be busy or hung. Try again once it "
         "answers.\n\nNothing was pasted: the project and its file are as they were before the paste."},
        {true, "Ошибка вставки",
         "Программа, которой принадлежит буфер обмена, не ответила: возможно, она занята или зависла. "
         "Повторите, когда она ответит.\n\nНичего не вставлено: проект и его файл остались такими, какими были "
         "до вставки."},
    };
    qsizetype units_pasted = database->units_list().size();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.put();
        int asked = 0;
        for (const auto& language : languages) {
            SCOPED_TRACE(language.title);
            const auto translation = translation_for(language.russian);
            prompts->asked.clear();
            press(Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(way.asked(), ++asked);
            ASSERT_EQ(prompts->asked.size(), 1u);
            EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::WARNING);
            EXPECT_EQ(prompts->asked.back().title, QString::fromUtf8(language.title));
            EXPECT_EQ(prompts->asked.back().text, QString::fromUtf8(language.text));
            EXPECT_FALSE(clipboard.get().paste_fit_known());
        }
        // The menu asks again, and offers Paste while it knows nothing.
        {
            const std::unique_ptr<QMenu> menu(
                dock.build_menu(dock.structure_view()->visualRect(view_index(database)).center()));
            ASSERT_NE(paste_entry(*menu), nullptr);
            EXPECT_TRUE(paste_entry(*menu)->isEnabled());
            EXPECT_EQ(way.asked(), ++asked);
        }
        QTest::qWait(300);
        // The program answers again: the next paste takes its document.
        way.answer();
        prompts->asked.clear();
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(way.asked(), ++asked);
        EXPECT_EQ(database->units_list().size(), ++units_pasted);
        EXPECT_TRUE(prompts->asked.empty());
    }
    EXPECT_EQ(held.alive, 0);
}

// Fault: a right-click took five seconds while the program that holds the clipboard did not
// answer, and then showed Paste grey. Now the menu waits for another program's document a moment at
// most and offers Paste until it comes; the open menu follows what came, and its Paste takes the
// fetch on as it runs.
TEST_F(DatabaseDockTest, TheMenuWaitsAMomentAtMostForAnotherProgramsClipboardAndFollowsWhatComesNoAnswerFault)
{
    dock.resize(300, 600);
    dock.show();
    dock.menu_waits_for_clipboard = std::chrono::milliseconds(20);
    const auto document_of = [&](const std::shared_ptr<BaseObject>& object) {
        clipboard.get().copy_structure_objects({object});
        return QApplication::clipboard()->mimeData()->data(structure_format);
    };
    const QByteArray units = document_of(unit);
    const QByteArray points = document_of(point);
    HeldClipboard held;
    clipboard.get().set_fetcher(held.fetcher());
    const auto menu_on = [&](const std::shared_ptr<BaseObject>& object) {
        return std::unique_ptr<QMenu>(dock.build_menu(dock.structure_view()->visualRect(view_index(object)).center()));
    };
    held.answer = ClipboardFetch::State::FETCHED;
    held.after = std::chrono::seconds(1);

    put_from_another_program(held, points);
    {
        QElapsedTimer built;
        built.start();
        const auto menu = menu_on(database);
        EXPECT_LT(built.elapsed(), held.after.count()) << "the menu waited for the clipboard";
        ASSERT_NE(paste_entry(*menu), nullptr);
        EXPECT_TRUE(paste_entry(*menu)->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !paste_entry(*menu)->isEnabled(); }, 3000))
            << "the open menu did not follow the document that came";
    }
    // Known now: the next menus answer at once, without a fetch.
    EXPECT_FALSE(paste_entry(*menu_on(database))->isEnabled());
    EXPECT_TRUE(paste_entry(*menu_on(unit))->isEnabled());
    EXPECT_EQ(held.begun, 1);

    put_from_another_program(held, units);
    {
        const auto menu = menu_on(database);
        ASSERT_TRUE(paste_entry(*menu)->isEnabled());
        paste_entry(*menu)->trigger();
    }
    EXPECT_EQ(database->units_list().size(), 2);
    EXPECT_EQ(held.begun, 2) << "the menu's Paste fetched again";
    EXPECT_EQ(held.alive, 0);
    EXPECT_TRUE(prompts->asked.empty());
    EXPECT_EQ(progress_window(), nullptr);
}

// Fault: a stopped plant's paste was taken back in one stretch behind "Stopped: taking the paste
// back..." that stood still for seconds, presses changing nothing until it went. Now what went is
// told in parts with events handled between them, while the window takes no press; the project,
// its file and the clipboard are left as before the paste.
TEST_F(DatabaseDockTest, AStoppedPasteIsTakenBackInPartsWithEventsBetweenThem)
{
    const auto plant = plant_unit(30, 20);
    clipboard.get().copy_structure_objects({plant});
    const QByteArray copied = QApplication::clipboard()->mimeData()->data(structure_format);
    control().save_changes();
    const QByteArray bytes = contents(path());
    const QList<std::shared_ptr<BaseUnit>> units = database->units_list();
    const int rows = dock.proxy_model()->rowCount(view_index(database));
    dock.progress_after = std::chrono::milliseconds(0);
    // Each step a slice: the parts of the taking back are too.
    dock.paste_slice = std::chrono::milliseconds(0);
    // Stopped once many objects were made.
    int made = 0;
    const QMetaObject::Connection stopping = QObject::connect(&control(), &ProjectControl::object_created_signal, [&] {
        if (++made == 800)
            QTimer::singleShot(0, [] {
                if (QProgressDialog* window = progress_window())
                    QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
            });
    });
    // The event loop's turns, as each object that went is told.
    int turns = 0;
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] { ++turns; });
    turning.start(0);
    std::vector<int> told_at;
    QStringList shown;
    const QMetaObject::Connection watching = QObject::connect(&control(), &ProjectControl::object_deleted_signal, [&] {
        told_at.push_back(turns);
        if (QProgressDialog* window = progress_window(); window && shown.isEmpty()) {
            shown << window->labelText() << cancel_shown(*window);
            // Pressed meanwhile, they change nothing.
            QTimer::singleShot(0, window, [window] {
                QTest::keyClick(window, Qt::Key_Escape);
                QTest::keyClick(window, Qt::Key_Space);
                window->close();
            });
        }
    });
    dock.structure_view()->setCurrentIndex(view_index(database));
    press(Qt::Key_V, Qt::ControlModifier);
    QObject::disconnect(stopping);
    QObject::disconnect(watching);
    turning.stop();
    ASSERT_GE(made, 800);
    EXPECT_EQ(shown, (QStringList{"Stopped: taking the paste back...", "no Cancel"}));
    ASSERT_GT(told_at.size(), 800u);
    // Told in parts, the event loop turning between them.
    EXPECT_GE(std::set<int>(told_at.begin(), told_at.end()).size(), 3u);
    EXPECT_EQ(database->units_list(), units);
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(database)), rows);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->data(structure_format), copied);
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_EQ(progress_window(), nullptr);
    ASSERT_EQ(prompts->asked.size(), 1u);
    EXPECT_EQ(prompts->asked.back().kind, ScriptedPrompts::Kind::INFORMATION);
    EXPECT_TRUE(watch().clean());
}

// Fault: Ctrl+V on a unit with units on the clipboard showed "Pasting" at 0 % with a live Cancel
// for a second, then nothing, where the menu greys Paste for the row. Now it looks first, as the
// menu does: where nothing fits the row, nothing shows and nothing is said; where something does,
// it pastes.
TEST_F(DatabaseDockTest, CtrlVWhereNothingOnTheClipboardFitsTheRowDoesNothingVisible)
{
    clipboard.get().copy_structure_objects({unit});
    control().save_changes();
    const QByteArray bytes = contents(path());
    dock.window_at_once_bytes = 0;
    const CursorAtProgressWindow shown;
    for (const std::shared_ptr<BaseObject>& row : std::initializer_list<std::shared_ptr<BaseObject>>{unit, point}) {
        dock.structure_view()->setCurrentIndex(view_index(row));
        press(Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_TRUE(shown.seen.empty());
    EXPECT_TRUE(prompts->asked.empty());
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_EQ(unit->points_list(), QList<std::shared_ptr<BasePoint>>{point});
    EXPECT_EQ(point->capture_specifications_list(), QList<std::shared_ptr<BaseCaptureSpecification>>{spec});
    dock.structure_view()->setCurrentIndex(view_index(database));
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown.seen.size(), 1u);
    EXPECT_EQ(database->units_list().size(), 2);
}

// Fault: a paste that failed on its way kept what it had made before the failure and said only
// "Paste error". Now nothing of it is kept, and the message says so.
TEST_F(DatabaseDockTest, APasteThatFailsOnItsWaySaysWhyAndThatNothingWasPasted)
{
    clipboard.get().copy_structure_objects(QList<std::shared_ptr<BaseObject>>(5, spec));
    // The third creation fails, as a store that refuses it would.
    int created = 0;
    const QMetaObject::Connection failing = QObject::connect(&control(), &ProjectControl::object_created_signal, [&] {
        if (++created == 3)
            throw Error(QStringLiteral("The capture specification could not be made"));
    });
    dock.structure_view()->setCurrentIndex(view_index(point));
    press(Qt::Key_V, Qt::ControlModifier);
    QObject::disconnect(failing);
    EXPECT_EQ(point->capture_specifications_list(), QList<std::shared_ptr<BaseCaptureSpecification>>{spec});
    EXPECT_EQ(dock.proxy_model()->rowCount(view_index(point)), 1);
    ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::WARNING), 1);
    EXPECT_EQ(prompts->asked.back().title, QStringLiteral("Paste error"));
    EXPECT_EQ(prompts->asked.back().text,
              QStringLiteral("The capture specification could not be made\n\nNothing was pasted: the project and its "
                             "file are as they were before the paste."));
    EXPECT_EQ(saved_points(path()), QStringList{"Bearing:Velocity"});
}

TEST_F(DatabaseDockTest, ProxyStaysConsistentWhileTheControllerEdits)
{
    QAbstractItemModelTester tester(dock.proxy_model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    const auto second = control().create_unit(database, {.name = QStringLiteral("Fan")});
    control().create_point(second, {.name = QStringLiteral("Motor")});
    control().delete_point(point);
    control().create_database({.name = QStringLiteral("Another")});
    control().delete_unit(second);
    EXPECT_EQ(dock.proxy_model()->rowCount(dock.proxy_model()->index(0, 0)), 2);
}

TEST_F(DatabaseDockTest, EditOpensTheEditorKindOfTheRow)
{
    QSignalSpy requested(&dock, &BaseDockWidget::open_tab_signal);
    dock.structure_view()->setCurrentIndex(view_index(nullptr));
    dock.edit_pressed();
    EXPECT_EQ(requested.size(), 0);
    dock.item_activated(view_index(point));
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested.at(0).at(0).value<std::shared_ptr<BaseNode>>()->kind(), NodeKind::POINT);
}

}  // namespace
}  // namespace tervalis::testing
