/*
 * Builds the project that the editor tests work on and takes it down again. The constructor puts
 * the test doubles in place, makes a controller whose projects are wrapped in FaultyProject, fills
 * in the plant through that controller and starts the signal spies last. open() then puts a node's
 * editor in a tab, and announcements() counts what the controller has signalled since the plant
 * was finished.
 */
#include "tabs/database/editors_fixture.h"

#include "api/database/hdf5/project.h"
#include "tabs/registry.h"

#include <QCoreApplication>
#include <QPainter>

namespace tervalis::testing {

QImage diagram_picture(QColor color)
{
    QImage picture(image_width, image_height, QImage::Format_RGB888);
    picture.fill(color);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkGray, 6));
    painter.drawRect(60, 80, 360, 200);
    // The circle spans x from 80 to 200, and the line goes on from there to 420, the right edge of
    // the rectangle (60 + 360).
    painter.drawEllipse(QPoint(140, 180), 60, 60);
    painter.drawLine(200, 180, 420, 180);
    return picture;
}

// The clock and the cropper are made as plain pointers and then handed to their holders. This
// relies on the members' declaration order, which puts each pointer before its holder.
EditorTest::EditorTest()
    : config_(std::make_unique<Config>(dir_.filePath(QStringLiteral("config")))),
      description_(std::make_unique<PellixDescription>()),
      clock_(new FixedClock),
      clock_holder_(std::unique_ptr<EditorClock>(clock_)),
      random_(std::make_unique<SeededRandom>()),
      cropper_(new ScriptedCropper),
      cropper_holder_(std::unique_ptr<ImageCropperRunner>(cropper_))
{
    // Both ways to get a project, creating and loading, wrap the store's project and point faulty_
    // at the wrapper, so store() follows the project obtained last.
    ProjectFiles files{[this](const QString& path) -> std::shared_ptr<BaseProject> {
                           auto project = std::make_shared<FaultyProject>(hdf5::Project::create_project(path));
                           faulty_ = project.get();
                           return project;
                       },
                       [this](const QString& path) -> std::shared_ptr<BaseProject> {
                           auto project = std::make_shared<FaultyProject>(hdf5::Project::load_project(path));
                           faulty_ = project.get();
                           return project;
                       }};
    // The instance holder on the next line takes ownership; control_ remains as a plain pointer
    // for access.
    control_ = new ProjectControl(std::move(files));
    control_instance_ = std::make_unique<ScopedInstance<ProjectControl>>(std::unique_ptr<ProjectControl>(control_));
    control_->create_project(dir_.filePath(QStringLiteral("plant.tvp")));

    ProjectControl& c = *control_;
    plant_.database = c.create_database({.name = QStringLiteral("Plant")});
    plant_.unit = c.create_unit(plant_.database, {.name = QStringLiteral("Pump"),
                                                  .description = QStringLiteral("Feed water pump"),
                                                  .stationary_time = 24});
    const QList<std::pair<QString, QStringList>> points{
        {QStringLiteral("P1"), {QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3")}},
        {QStringLiteral("P2"), {QStringLiteral("S4")}},
        {QStringLiteral("P3"), {QStringLiteral("S5"), QStringLiteral("S6")}}};
    // Counts on over the points: P1 gets direction 1, P2 gets 2 and P3 gets 3.
    int direction = 1;
    for (const auto& [point_name, spec_names] : points) {
        const auto point = c.create_point(plant_.unit, {.name = point_name,
                                                        .description = QStringLiteral("Bearing ") + point_name,
                                                        .direction = direction++});
        plant_.points.append(point);
        for (const QString& spec_name : spec_names)
            plant_.specs.append(c.create_spec(point, {.name = spec_name}));
    }
    plant_.diagram = c.create_diagram(plant_.unit, {.name = QStringLiteral("Front"),
                                                    .description = QStringLiteral("Drive end")});
    c.change_diagram_parameters(plant_.diagram, {}, diagram_picture(QColor(200, 220, 240)));
    // P1 and P2 get a field and P3 gets none, which leaves a point of the unit that is not on the
    // diagram.
    c.create_field(plant_.diagram, plant_.points[0], {.point_x = 10, .point_y = 20, .field_x = 40, .field_y = 50});
    c.create_field(plant_.diagram, plant_.points[1],
                   {.point_x = 300, .point_y = 200, .field_x = 340, .field_y = 150});
    plant_.route = c.create_route(plant_.unit, {.name = QStringLiteral("Walk")});
    c.create_route_connection(plant_.route, plant_.specs[0], 0);
    c.create_route_connection(plant_.route, plant_.specs[1], 1);
    // Index 3 is S4, the spec of P2, so the route leaves out S3 and crosses from one point to
    // another.
    c.create_route_connection(plant_.route, plant_.specs[3], 2);

    // Made after the plant, so the signals of building it are not counted and announcements()
    // starts at 0.
    created_ = std::make_unique<QSignalSpy>(control_, &ProjectControl::object_created_signal);
    changed_ = std::make_unique<QSignalSpy>(control_, &ProjectControl::object_changed_signal);
    deleted_ = std::make_unique<QSignalSpy>(control_, &ProjectControl::object_deleted_signal);
}

EditorTest::~EditorTest()
{
    // The spies go while the controller they watch is still alive, and before closing the project
    // can add to them.
    created_.reset();
    changed_.reset();
    deleted_.reset();
    control_->close_project();
    // No event loop runs here, so objects waiting for deleteLater() are deleted by hand, while the
    // instances held by the members still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<TabWidget> EditorTest::open(std::shared_ptr<BaseNode> node)
{
    const std::unique_ptr<DefaultTabs> tabs = make_default_tabs();
    const TabContentKind* kind = tabs->find(*node);
    // Throwing makes the test fail at this point, instead of at the use of a null tab.
    if (!kind)
        throw Error(QStringLiteral("No editor for the node"));
    return std::make_unique<TabWidget>(std::move(node), *kind);
}

int EditorTest::announcements() const
{
    // Counts signals, not operations: one change that emits a created and a changed signal adds 2.
    return int(created_->size() + changed_->size() + deleted_->size());
}

}  // namespace tervalis::testing
