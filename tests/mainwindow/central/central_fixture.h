#pragma once

// A central area on a project in memory (DB1 / Unt1 / Pnt1 / S1) with a controller, scripted
// prompts and a registry of fake content kinds.

#include "api/database/base/fakes.h"
#include "controls/data/memory_project.h"
#include "controls/project.h"
#include "mainwindow/central/central.h"
#include "support/cursor.h"
#include "support/scriptedprompts.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "utils/instance.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QToolButton>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tervalis::testing {

// A content whose dirty flag and save are scripted, that is affected by the deletion of its
// node's object, and that records what it was told. It takes comparison and trend data too.
class FakeTab : public BaseTabContent, public ComparisonTarget, public TrendTarget {
    Q_OBJECT

public:
    FakeTab(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent);

    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;
    void object_created(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;
    void object_deleted(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

    void add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_index) override;
    bool shows_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, int scalar_index) const override;
    void add_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
                          int scalar_index) override;

    // Read when a content is made: the next contents throw, or cannot show their set.
    static inline bool construction_throws = false;
    static inline bool construction_fails_set = false;
    // Every announcement any FakeTab received, as "<caption> <what>", in order.
    static inline QStringList heard;

    bool save_result = true;
    bool save_throws = false;
    int saves = 0;
    std::vector<std::pair<const BaseCaptureSpecification*, int>> trends;
    QStringList compared;
    // The application's override cursor as each measurement and trend came.
    std::vector<std::optional<Qt::CursorShape>> cursors;
};

template <const TabContentKind& Kind>
BaseTabContent* create_fake_tab(std::shared_ptr<BaseNode> node, QWidget* parent)
{
    return new FakeTab(Kind, std::move(node), parent);
}

// No duplicates, editable: the structure editors.
extern const TabContentKind editor_kind;
// The same flags, another kind.
extern const TabContentKind other_editor_kind;
// Duplicates allowed, not editable: the data tab.
extern const TabContentKind viewer_kind;
// Duplicates allowed, saved without edits: the comparison and trend tabs.
extern const TabContentKind comparison_kind;
extern const TabContentKind trend_kind;
// No duplicates: the frequency-dynamic tab.
extern const TabContentKind band_kind;
// Not tied to the project.
extern const TabContentKind keeper_kind;

FakeTab& content(TabWidget* tab);

class CentralTest : public ::testing::Test {
protected:
    CentralTest();
    ~CentralTest() override;

    // The splitter tree with every listed area by its index: "H[0,V[1,2]]".
    std::string tree() const;
    // The captions of the area's tabs, in order.
    QStringList captions(int area) const;
    TabWidgetArea* area(int i) const { return central->tab_widget_areas().at(i); }
    TabWidget* page(int area_index, int tab) const;
    // A tab of the unit editor, of a fresh unit named `name`, added to the area.
    TabWidget* add_unit_tab(int area_index, const QString& name, const TabContentKind& kind = editor_kind);
    std::shared_ptr<FakeUnit> make_unit(const QString& name) const;
    // Shows the central area as an active window, so focus changes are announced.
    void show_active();
    // A fresh central area in place of the present one.
    void reset_central();
    // Runs deferred deletions.
    static void drop_deferred();

    std::shared_ptr<MemoryProject> project = std::make_shared<MemoryProject>();
    std::shared_ptr<FakeDatabase> database = std::make_shared<FakeDatabase>();
    std::shared_ptr<FakeUnit> unit = std::make_shared<FakeUnit>(1);
    std::shared_ptr<FakePoint> point = std::make_shared<FakePoint>(1);
    std::shared_ptr<FakeCaptureSpec> spec = std::make_shared<FakeCaptureSpec>(1);
    ScopedPrompts prompts;
    ScopedInstance<DefaultTabs> registry;
    ScopedInstance<ProjectControl> control_instance;
    ScopedInstance<TabsControl> tabs_instance{std::make_unique<TabsControl>()};
    ProjectControl& control;
    QPointer<CentralWidget> central;
};

}  // namespace tervalis::testing
