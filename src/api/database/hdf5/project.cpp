// The project's life: creating and opening the file, loading the tree, saving and closing.

#include "api/database/hdf5/project.h"

#include "api/database/hdf5/database.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/loading.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QFile>

#include <limits>

namespace tervalis::hdf5 {

// Leaves the tree empty. Loading is a separate step because load_databases() calls
// shared_from_this(), which works only once a shared_ptr owns the project.
Project::Project(Tag, QString file, h5::File h5_file)
    : project_file_path_(std::move(file)), h5_file_(std::move(h5_file))
{
}

Project::~Project()
{
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    // It is logged instead; a caller who must know that closing failed has to call close() first.
    try {
        close();
    } catch (const std::exception& e) {
        log::exception(e);
    }
}

std::shared_ptr<Project> Project::create_project(const QString& file)
{
    h5::NewFile new_file(file);
    {
        // The inner block destroys the root group handle before commit() is called on the new
        // file.
        h5::Group root = new_file.file().root();
        root.create_group(layout::DATABASES);
        root.create_group(layout::SETS);
        root.create_attribute("project_version", h5::Type::INT64, PROJECT_VERSION);
    }
    return std::make_shared<Project>(Tag{}, file, new_file.commit());
}

namespace {
// Opens, read-only, the groups the loader starts from, down to those of each unit, so that a file
// that is no project is refused before it is opened for writing. (A failure deeper in the tree
// is found by the loader; the failed open then leaves the file as it was too.)
void check_layout(const QString& file, const h5::File& h5_file)
{
    const h5::Group root = h5_file.root();
    if (!root.contains(layout::DATABASES))
        throw NotAProjectError(
            QCoreApplication::translate("Storage", "\"%1\" is not a project file: it has no \"%2\" group")
                .arg(file, QString::fromLatin1(layout::DATABASES)));
    // A missing sets group is accepted because update_project() adds it later, but one that is
    // present must open as a group. The databases group has no such fallback.
    if (root.contains(layout::SETS))
        root.open_group(layout::SETS);
    const h5::Group databases = root.open_group(layout::DATABASES);
    databases.for_each_member([&](const char* name) {
        const h5::Group units = databases.open_group(name).open_group(layout::UNITS);
        units.for_each_member([&](const char* name) {
            const h5::Group unit = units.open_group(name);
            // The opened groups are dropped at once; only whether they open matters. The inner
            // name is the unit's and hides the database's.
            for (const char* group : {layout::POINTS, layout::DIAGRAMS, layout::ROUTES})
                unit.open_group(group);
        });
    });
}
}  // namespace

std::shared_ptr<Project> Project::load_project(const QString& file)
{
    // The callback sees the file read-only, and its exception stops the open before anything is
    // written.
    h5::File h5_file = h5::File::open(file, [&](const h5::File& read_only) { check_layout(file, read_only); });
    auto project = std::make_shared<Project>(Tag{}, file, std::move(h5_file));
    try {
        project->update_project();
        project->load_databases();
    } catch (...) {
        // A failure during this cleanup is logged and goes no further. When the inner handler
        // ends, the exception from loading is the current one again, so it is the one in flight at
        // the rethrow below.
        try {
            // Nothing of the failed open reaches the file.
            for (const std::shared_ptr<Database>& database : std::as_const(project->databases_))
                project->release(*database, false);
            project->databases_.clear();
            // Abandoned and not closed, since update_project() may already have added a group. The
            // tree is emptied first.
            project->h5_file_.abandon();
        } catch (const std::exception& e) {
            log::exception(e);
        }
        h5::rethrow_failed_open(file, project->h5_file_.recovery());
    }
    return project;
}

QString Project::file_path() const
{
    return project_file_path_;
}

QList<std::shared_ptr<BaseDatabase>> Project::databases_list() const
{
    return QList<std::shared_ptr<BaseDatabase>>(databases_.begin(), databases_.end());
}

h5::File& Project::h5_file()
{
    // The gate for work that needs an open file. The status queries below use h5_file_ directly,
    // so this check does not stop them after closing.
    if (!h5_file_.is_open())
        throw StoreError(QCoreApplication::translate("Storage", "The project file is closed"));
    return h5_file_;
}

const h5::File& Project::h5_file() const
{
    // The cast only lets both overloads share one check; the non-const one tests and returns
    // without changing the project.
    return const_cast<Project*>(this)->h5_file();
}

void Project::save()
{
    // The flush comes first: if it throws, the record of changes since the last save stays as it
    // was.
    h5_file().flush();
    forget_changes();
}

void Project::forget_changes()
{
    deleted_since_save_ = 0;
    made_since_save_.clear();
}

bool Project::file_lost() const
{
    return h5_file_.lost();
}

bool Project::file_overwritten() const
{
    return h5_file_.overwritten();
}

bool Project::failed_save_may_stand() const
{
    return h5_file_.failed_save_may_stand();
}

void Project::check_unsaved_memory() const
{
    h5_file_.check_held_memory();
}

bool Project::unsaved_changes_lost() const
{
    return h5_file_.changes_lost();
}

OpenRecovery Project::open_recovery() const
{
    return open_recovery_of(h5_file_.recovery());
}

OpenRecovery open_recovery_of(const h5::Recovery& recovery)
{
    // There is no default case, so compilers that check enum switches can point out a newly added
    // kind. NONE leaves the switch and gives a default OpenRecovery.
    switch (recovery.kind) {
    case h5::Recovery::Kind::ROLLED_BACK:
        return {OpenRecovery::Kind::ROLLED_BACK, QString()};
    // The stored name is in the file system's encoding, hence decodeName(). Only this case passes
    // on the two flags.
    case h5::Recovery::Kind::SET_ASIDE:
        return {OpenRecovery::Kind::JOURNAL_SET_ASIDE, QFile::decodeName(recovery.set_aside.c_str()),
                recovery.unreadable, recovery.maybe_in_use};
    case h5::Recovery::Kind::NONE:
        break;
    }
    return {};
}

void Project::move_to(const QString& file)
{
    // The path changes only after the move has succeeded, so an exception leaves file_path()
    // naming the old file.
    h5_file().move_to(file);
    project_file_path_ = file;
    // The new file holds the state of a save.
    forget_changes();
}

void Project::close()
{
    // Passing false takes the tree apart without marking its objects as deleted. This runs again
    // from the destructor after an explicit close(); the list is then empty and only the file's
    // close() is repeated.
    for (const std::shared_ptr<Database>& database : std::as_const(databases_))
        release(*database, false);
    databases_.clear();
    h5_file_.close();
}

int Project::project_version() const
{
    const std::optional<h5::Value> version = h5_file().root().attribute("project_version");
    // A file without the attribute is reported as having the current version, not as an error.
    if (!version)
        return PROJECT_VERSION;
    const std::int64_t stored = version->to_int();
    // The value is stored as 64 bits and checked before it is narrowed. With a 32-bit int,
    // 2147483647 is returned and 2147483648 throws.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
        throw StoreError(
            QCoreApplication::translate("Storage", "The stored project version %1 is out of range").arg(stored));
    return int(stored);
}

void Project::update_project()
{
    h5::Group root = h5_file().root();
    if (!root.contains(layout::SETS))
        root.create_group(layout::SETS);
}

// Loading

void Project::load_databases()
{
    const h5::Group databases = h5_file().root().open_group(layout::DATABASES);
    databases.for_each_member([&](const char* name) {
        auto database = std::make_shared<Database>(shared_from_this(), databases.open_group(name));
        // Appended before its content is loaded, so that if a unit further down fails, the cleanup
        // in load_project() finds this database and can release what was built. Units, points and
        // specifications follow the same order.
        databases_.append(database);
        load_database(database);
    });
}

void Project::load_database(const std::shared_ptr<Database>& database)
{
    const h5::Group units = database->h5_group().open_group(layout::UNITS);
    units.for_each_member([&](const char* name) {
        auto unit = std::make_shared<Unit>(database, units.open_group(name));
        database->units_.append(unit);
        load_unit(unit);
    });
}

void Project::load_unit(const std::shared_ptr<Unit>& unit)
{
    const h5::Group points = unit->h5_group().open_group(layout::POINTS);
    points.for_each_member([&](const char* name) {
        auto point = std::make_shared<Point>(unit, points.open_group(name));
        unit->points_.append(point);
        load_point(point);
    });
    // Built only after the loop has loaded all points with their specifications, because a link in
    // the first point may refer to a specification of the last one. For the same reason
    // load_point() does not load links itself.
    detail::UnitReferences references(*unit);
    load_diagrams(unit, references);
    load_routes(unit, references);
    load_spec_links(unit, references);
}

void Project::load_point(const std::shared_ptr<Point>& point)
{
    const h5::Group specs = point->h5_group().open_group(layout::SPECS);
    specs.for_each_member([&](const char* name) {
        auto spec = std::make_shared<CaptureSpec>(point, specs.open_group(name));
        point->capture_specifications_.append(spec);
        load_spec(spec);
    });
}

void Project::load_spec(const std::shared_ptr<CaptureSpec>&)
{
}

// A link whose reference does not lead to a capture specification of its unit (a deleted one
// above all) is left out of the tree and logged, and stays in the file as it is.
void Project::load_spec_links(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references)
{
    for (const std::shared_ptr<Point>& point : std::as_const(unit->points_)) {
        const h5::Group links = point->h5_group().open_group(layout::SPEC_LINKS);
        links.for_each_member([&](const char* name) {
            h5::Group member = links.open_group(name);
            const std::shared_ptr<CaptureSpec> linked =
                references.referenced_spec(h5_file(), member, "linked_spec_id");
            if (!linked) {
                log::warning(QCoreApplication::translate("Logging",
                                                         "Specification link \"%1\" skipped: the capture "
                                                         "specification it designates is not in its unit")
                                 .arg(QString::fromStdString(member.path())));
                // Leaves only the lambda, so the remaining links of the point are still loaded.
                return;
            }
            // The group is moved into the link here, so anything that needs member, such as its
            // path for the warning, has to come earlier.
            auto link = std::make_shared<SpecLink>(point, linked, std::move(member));
            // Joins the two ends: the link knows its specification and the specification its link.
            // release() has to undo both.
            linked->spec_link_ = link;
            point->spec_links_.append(link);
            load_spec_link(link);
        });
    }
}

void Project::load_spec_link(const std::shared_ptr<SpecLink>&)
{
}

// Releasing the tree

void Project::release(Database& database, bool deleted)
{
    // Works from the leaves up: children are released before the list that holds them is cleared,
    // and the parent is marked deleted last. as_const keeps QList from detaching, which could copy
    // the list just to iterate over it.
    for (const std::shared_ptr<Unit>& unit : std::as_const(database.units_))
        release(*unit, deleted);
    database.units_.clear();
    if (deleted)
        database.mark_deleted();
}

void Project::release(Unit& unit, bool deleted)
{
    for (const std::shared_ptr<Point>& point : std::as_const(unit.points_))
        release(*point, deleted);
    for (const std::shared_ptr<Diagram>& diagram : std::as_const(unit.diagrams_))
        release(*diagram, deleted);
    for (const std::shared_ptr<Route>& route : std::as_const(unit.routes_))
        release(*route, deleted);
    // Clearing the lists breaks the ownership cycle with the children, which hold the unit through
    // a shared pointer.
    unit.points_.clear();
    unit.diagrams_.clear();
    unit.routes_.clear();
    if (deleted)
        unit.mark_deleted();
}

void Project::release(Point& point, bool deleted)
{
    for (const std::shared_ptr<CaptureSpec>& spec : std::as_const(point.capture_specifications_))
        release(*spec, deleted);
    for (const std::shared_ptr<SpecLink>& link : std::as_const(point.spec_links_))
        release(*link, deleted);
    point.capture_specifications_.clear();
    point.spec_links_.clear();
    if (deleted)
        point.mark_deleted();
}

void Project::release(CaptureSpec& spec, bool deleted)
{
    spec.spec_link_.reset();
    if (deleted)
        spec.mark_deleted();
}

void Project::release(SpecLink& spec_link, bool deleted)
{
    // Must come before the reset below, after which the link no longer knows its specification.
    // When deleted is false, as on close(), it is not needed: releasing each CaptureSpec resets
    // its own side.
    if (deleted)
        detach(spec_link);
    spec_link.linked_spec_.reset();
    if (deleted)
        spec_link.mark_deleted();
}

}  // namespace tervalis::hdf5
