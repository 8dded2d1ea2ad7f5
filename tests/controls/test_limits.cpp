// The per-parent limit, and the item models when the project refuses a change inside its bracket
// (on a project in memory whose create and delete operations fail).

#include "api/database/base/fakes.h"
#include "fixtures/controller.h"
#include "models/project.h"

namespace tervalis::testing {
namespace {

// A controller on an in-memory project: a database "d" with a unit "u", a point "p" and a
// capture specification "s"; each list can be padded to any length with one repeated object.
class OnFakeProject : public ::testing::Test {
protected:
    OnFakeProject()
    {
        database->project = project;
        database->set_name(QStringLiteral("d"));
        unit->database = database;
        unit->set_name(QStringLiteral("u"));
        point->unit = unit;
        point->set_name(QStringLiteral("p"));
        spec->point = point;
        spec->set_name(QStringLiteral("s"));
        project->databases = {database};
        database->units = {unit};
        unit->points = {point};
        point->specs = {spec};
        ProjectFiles files;
        files.create = [this](const QString&) -> std::shared_ptr<BaseProject> { return project; };
        control = std::make_unique<ProjectControl>(files);
        control->create_project(QStringLiteral("memory"));
        for (QAbstractItemModel* model : QList<QAbstractItemModel*>{control->project_model(), control->routes_model(),
                                                                    control->diagrams_model(), control->sets_model()})
            watch.watch(model);
    }
    ~OnFakeProject() override
    {
        control.reset();
        ControllerTest::drop_deferred();
        EXPECT_TRUE(watch.clean());
    }

    // Keeps the first `count` objects of the list, adding empty ones of the kind `Fake` linked to
    // their owner by `link`.
    template <class Fake, class T, class Link>
    static void pad(QList<std::shared_ptr<T>>& list, qsizetype count, Link link)
    {
        list.resize(std::min(list.size(), count));
        while (list.size() < count) {
            auto added = std::make_shared<Fake>();
            link(*added);
            list.append(added);
        }
    }

    QTemporaryDir dir;
    ScopedInstance<Config> config{std::make_unique<Config>(dir.filePath(QStringLiteral("config")))};
    ModelWatch watch;
    std::shared_ptr<FakeProject> project = std::make_shared<FakeProject>();
    std::shared_ptr<FakeDatabase> database = std::make_shared<FakeDatabase>();
    std::shared_ptr<FakeUnit> unit = std::make_shared<FakeUnit>();
    std::shared_ptr<FakePoint> point = std::make_shared<FakePoint>();
    std::shared_ptr<FakeCaptureSpec> spec = std::make_shared<FakeCaptureSpec>();
    std::unique_ptr<ProjectControl> control;
};

TEST_F(OnFakeProject, AFullParentRefusesAChildAndOneBelowTheLimitReachesTheStore)
{
    const struct {
        const char* kind;
        std::function<void(qsizetype)> fill;
        std::function<std::shared_ptr<BaseObject>()> create;
    } cases[] = {
        {"database", [&](qsizetype n) { pad<FakeDatabase>(project->databases, n, [&](auto& o) { o.project = project; }); },
         [&] { return control->create_database(); }},
        {"unit", [&](qsizetype n) { pad<FakeUnit>(database->units, n, [&](auto& o) { o.database = database; }); },
         [&] { return control->create_unit(database); }},
        {"point", [&](qsizetype n) { pad<FakePoint>(unit->points, n, [&](auto& o) { o.unit = unit; }); },
         [&] { return control->create_point(unit); }},
        {"capture specification",
         [&](qsizetype n) { pad<FakeCaptureSpec>(point->specs, n, [&](auto& o) { o.point = point; }); },
         [&] { return control->create_spec(point); }},
    };
    for (const auto& c : cases) {
        for (const qsizetype held : {qsizetype(max_objects), qsizetype(max_objects - 1)}) {
            SCOPED_TRACE(std::string(c.kind) + " among " + std::to_string(held));
            c.fill(held);
            control->project_model()->reset();
            QSignalSpy inserting(control->project_model(), &QAbstractItemModel::rowsAboutToBeInserted);
            QSignalSpy created(control.get(), &ProjectControl::object_created_signal);
            if (held == max_objects) {
                EXPECT_EQ(c.create(), nullptr);
                EXPECT_EQ(inserting.count(), 0);
            } else {
                // The fake project makes nothing: the failure reaches the caller, the bracket that
                // was opened is closed and the tree shows the project as it is.
                EXPECT_THROW(c.create(), Error);
                EXPECT_EQ(inserting.count(), 1);
            }
            EXPECT_EQ(created.count(), 0);
            c.fill(1);
            control->project_model()->reset();
        }
    }
}

TEST_F(OnFakeProject, AFailedDeletionLeavesTheTreesShowingTheObject)
{
    QSignalSpy deleted(control.get(), &ProjectControl::object_deleted_signal);
    EXPECT_THROW(control->delete_spec(spec), Error);
    EXPECT_THROW(control->delete_database(database), Error);  // fails at its first dependant
    point->specs.clear();
    unit->points.clear();
    database->units.clear();
    EXPECT_THROW(control->delete_database(database), Error);  // fails at the database itself
    EXPECT_EQ(deleted.count(), 0);
    for (StructureTreeModel* model : QList<StructureTreeModel*>{control->project_model(), control->routes_model(),
                                                                control->diagrams_model()}) {
        const QModelIndex project_row = model->index(0, 0);
        ASSERT_EQ(model->rowCount(project_row), 1);
        EXPECT_EQ(model->index(0, 0, project_row).internalPointer(), database.get());
    }
}

}  // namespace
}  // namespace tervalis::testing
