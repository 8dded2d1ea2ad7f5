/*
 * Builds the world the central-area tests run in: an in-memory project with one object per level,
 * a controller, and tab contents that record what reaches them instead of showing anything. The
 * kind constants carry a factory for FakeTab, so a tab opened through the central widget ends in
 * the constructor here, and `content()` leads a test back to the fake. Switches and the
 * announcement log are static, shared by all fakes, and are reset before each test. Widget removal
 * can be deferred, so teardown and rebuilding both flush pending deletions before going on.
 */
#include "mainwindow/central/central_fixture.h"

#include "tabs/nodes/database/unit.h"
#include "utils/error.h"

#include <QApplication>
#include <QSplitter>
#include <QTest>

namespace tervalis::testing {

namespace {

// Neither `other_editor_kind` nor `keeper_kind` is registered, so a test that wants one of them
// has to name it when it adds the tab.
std::unique_ptr<DefaultTabs> fake_registry()
{
    return std::make_unique<DefaultTabs>(std::initializer_list<DefaultTabs::Entry>{
        {NodeKind::DATABASE, &editor_kind},
        {NodeKind::UNIT, &editor_kind},
        {NodeKind::POINT, &editor_kind},
        {NodeKind::DATA, &viewer_kind},
        {NodeKind::COMPARISON, &comparison_kind},
        {NodeKind::DYNAMIC, &trend_kind},
        {NodeKind::FREQUENCY_DYNAMIC, &band_kind},
    });
}

// A ChangedObject is a variant: a described object gives its name, and everything else, including
// a null object pointer, gives "link".
QString what(const ChangedObject& object)
{
    if (const auto* o = std::get_if<std::shared_ptr<BaseObject>>(&object))
        if (const auto* named = dynamic_cast<const BaseDescribedObject*>(o->get()))
            return named->name();
    return QStringLiteral("link");
}

// Recurses through nested splitters and appends to `out`. Children that the central widget does
// not list are skipped, so a widget that merely still sits in a splitter does not show up. A main
// splitter with area 0 and a vertical splitter of areas 1 and 2 gives "H[0,V[1,2]]".
void subtree(const CentralWidget& central, const QSplitter& splitter, std::string& out)
{
    out += splitter.orientation() == Qt::Horizontal ? "H[" : "V[";
    bool first = true;
    for (int i = 0; i < splitter.count(); ++i) {
        QWidget* child = splitter.widget(i);
        std::string part;
        if (auto* area = qobject_cast<TabWidgetArea*>(child); area && central.tab_widget_areas().contains(area))
            part = std::to_string(area->index());
        else if (auto* sub = qobject_cast<QSplitter*>(child); sub && central.splitters().contains(sub))
            subtree(central, *sub, part);
        else
            continue;
        // The comma goes in front of each part but the first printed one; testing `i` instead
        // would leave a stray comma when child 0 is skipped.
        out += (first ? "" : ",") + part;
        first = false;
    }
    out += "]";
}

}  // namespace

FakeTab::FakeTab(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent)
{
    // The base is already built at this point, so a throw destroys it again and no half-made tab
    // stays under the parent.
    if (construction_throws)
        throw Error(QStringLiteral("The content cannot be built"));
    if (construction_fails_set)
        set_close_error(true);
}

bool FakeTab::save_changes()
{
    // Counted before the throw, so `saves` holds attempts, not successes.
    ++saves;
    if (save_throws)
        throw Error(QStringLiteral("The disk is full"));
    // A save that returns false or throws leaves the dirty flag as it was.
    if (save_result)
        set_dirty(false);
    return save_result;
}

bool FakeTab::deletion_affected(const ChangedObject& deleted_object) const
{
    // A content without a node is affected by no deletion.
    return node() && node()->object_affected(deleted_object);
}

void FakeTab::object_created(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    // `name()` is read at the moment of the call, so an entry shows the object's name and dirty
    // mark as they are then, for example "Unt1* created Pnt1".
    heard.append(name() + QStringLiteral(" created ") + what(db_object));
}

void FakeTab::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    heard.append(name() + QStringLiteral(" changed ") + what(db_object));
}

void FakeTab::object_deleted(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    heard.append(name() + QStringLiteral(" deleted ") + what(db_object));
}

void FakeTab::add_data(const std::shared_ptr<BaseCaptureSpecification>&, const QString& data_index)
{
    compared.append(data_index);
    cursors.push_back(testing::override_cursor());
}

bool FakeTab::shows_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, int scalar_index) const
{
    // Matches by object identity and index, not by equal contents. The cast gives the pair the
    // same const pointer type as the stored elements. These are raw pointers, so a recorded trend
    // does not keep its specification alive.
    return std::find(trends.begin(), trends.end(), std::pair{static_cast<const BaseCaptureSpecification*>(spec.get()),
                                                             scalar_index}) != trends.end();
}

void FakeTab::add_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList&,
                               int scalar_index)
{
    trends.emplace_back(spec.get(), scalar_index);
    cursors.push_back(testing::override_cursor());
}

// Each kind passes itself to its factory as a template argument. That needs external linkage,
// which a namespace-scope const gets only from the extern declaration in the header. Flags left
// out keep their defaults.
const TabContentKind editor_kind{.id = "Editor", .project_affected = true, .duplicate_allowed = false,
                                 .editable = true, .create = &create_fake_tab<editor_kind>};
const TabContentKind other_editor_kind{.id = "OtherEditor", .project_affected = true, .duplicate_allowed = false,
                                       .editable = true, .create = &create_fake_tab<other_editor_kind>};
const TabContentKind viewer_kind{.id = "Viewer", .project_affected = true, .create = &create_fake_tab<viewer_kind>};
const TabContentKind comparison_kind{.id = "Comparison", .project_affected = true, .editable = true,
                                     .save_without_dirty = true, .create = &create_fake_tab<comparison_kind>};
const TabContentKind trend_kind{.id = "Trend", .project_affected = true, .editable = true,
                                .save_without_dirty = true, .create = &create_fake_tab<trend_kind>};
const TabContentKind band_kind{.id = "Band", .project_affected = true, .duplicate_allowed = false,
                               .create = &create_fake_tab<band_kind>};
const TabContentKind keeper_kind{.id = "Keeper", .create = &create_fake_tab<keeper_kind>};

// The cast is unchecked: the tab must hold a FakeTab, as tabs of the kinds above do.
FakeTab& content(TabWidget* tab)
{
    return *static_cast<FakeTab*>(tab->tab_content());
}

// The file callback returns the fixture's own project whatever path it is given, so "memory.tvp"
// is only a label. `control` is a reference into `control_instance` and must stay declared after
// it.
CentralTest::CentralTest()
    : registry(fake_registry()),
      control_instance(std::make_unique<ProjectControl>(ProjectFiles{
          [this](const QString&) -> std::shared_ptr<BaseProject> { return project; }, {}})),
      control(control_instance.get())
{
    FakeTab::construction_throws = false;
    FakeTab::construction_fails_set = false;
    FakeTab::heard.clear();
    // The tree is linked in both directions, children to parents here and parents to children
    // below; a new object needs both links to be reachable from either end.
    database->project = project;
    database->set_name(QStringLiteral("DB1"));
    unit->database = database;
    unit->set_name(QStringLiteral("Unt1"));
    point->unit = unit;
    point->set_name(QStringLiteral("Pnt1"));
    spec->point = point;
    spec->set_name(QStringLiteral("S1"));
    project->databases = {database};
    database->units = {unit};
    unit->points = {point};
    point->specs = {spec};
    control.create_project(QStringLiteral("memory.tvp"));
    reset_central();
}

void CentralTest::reset_central()
{
    delete central;
    drop_deferred();
    central = new CentralWidget;
    central->resize(900, 500);
    tabs_instance.get().set_central_widget(central);
}

// The widget goes in the destructor body, while the registry, controller and prompts still exist;
// members are destroyed only afterwards.
CentralTest::~CentralTest()
{
    delete central;
    drop_deferred();
}

std::string CentralTest::tree() const
{
    std::string out;
    subtree(*central, *central->main_splitter(), out);
    return out;
}

QStringList CentralTest::captions(int area_index) const
{
    QStringList texts;
    for (int i = 0; i < area(area_index)->count(); ++i)
        texts.append(area(area_index)->tabText(i));
    return texts;
}

// Null if the index is out of range or the page is not a TabWidget.
TabWidget* CentralTest::page(int area_index, int tab) const
{
    return qobject_cast<TabWidget*>(area(area_index)->widget(tab));
}

// The unit points to DB1, but `database->units` does not list it.
std::shared_ptr<FakeUnit> CentralTest::make_unit(const QString& name) const
{
    auto other = std::make_shared<FakeUnit>(2);
    other->set_name(name);
    other->database = database;
    return other;
}

TabWidget* CentralTest::add_unit_tab(int area_index, const QString& name, const TabContentKind& kind)
{
    return central->add_tab(std::make_shared<UnitNode>(make_unit(name)), kind, area(area_index));
}

void CentralTest::show_active()
{
    central->show();
    QApplication::setActiveWindow(central);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(central));
}

void CentralTest::drop_deferred()
{
    // A null receiver means every object with a pending deletion. Tests run no event loop that
    // would deliver these events by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tervalis::testing
