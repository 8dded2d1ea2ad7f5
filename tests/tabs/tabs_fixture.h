#pragma once

// A project tree in memory (plant.tvp / DB1 / Unt1 / Pnt1 / S1, with a diagram and a route of the
// unit), and fake content kinds for the frame and path-bar tests.

#include "api/database/base/fakes.h"
#include "support/testing.h"
#include "tabs/base.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace tervalis::testing {

// Stored times by data key and set names by index; a missing one throws like the store.
class TabsProject final : public FakeProject {
public:
    QString path = QStringLiteral("/a/b/plant.tvp");
    QMap<QString, ParameterValue> times;
    QMap<int, QString> set_names;

    QString file_path() const override { return path; }
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>& parent, const QString& index,
                                      const QString& parameter) const override;
    QString get_set_name(int set_index) const override;
};

class FakeRoute final : public BaseRoute {
public:
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    QString description() const override { return {}; }
    void set_description(const QString&) override {}
    int pellix_id() const override { return 1; }
    std::shared_ptr<BaseUnit> parent() const override { return unit; }
    QDateTime last_change_datetime() const override { return {}; }
    void set_last_change_datetime(const QDateTime&) override {}
    QList<std::shared_ptr<BaseRouteConnection>> route_connections_list() const override { return {}; }

    std::shared_ptr<BaseUnit> unit;

private:
    QString name_;
};

struct Tree {
    std::shared_ptr<TabsProject> project;
    std::shared_ptr<FakeDatabase> database;
    std::shared_ptr<FakeUnit> unit;
    std::shared_ptr<FakePoint> point;
    std::shared_ptr<FakeCaptureSpec> spec;
    std::shared_ptr<FakeDiagram> diagram;
    std::shared_ptr<FakeRoute> route;

    // Another capture specification of the same point, named like the first.
    std::shared_ptr<FakeCaptureSpec> add_spec(const QString& name) const;
};

// DB1 / Unt1 / Pnt1 / S1, diagram "Dgr1" and route "Rt1" of the unit, in plant.tvp; one
// measurement "m1" stored at 2024-03-05T14:07:33.
Tree make_tree();

// A content whose dirty flag, save result and toolbar are scripted; it records the order of the
// calls it receives in `calls`.
class FakeContent : public BaseTabContent {
    Q_OBJECT

public:
    FakeContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent);

    bool save_changes() override;
    bool toolbar_visible() const override { return toolbar_shown; }
    void object_changed(const std::shared_ptr<BaseProject>& project, const ChangedObject& db_object) override;

    // Set before a frame is built.
    static inline bool toolbar_shown = true;

    bool save_result = true;
    bool save_throws = false;
    int saves = 0;
    // Called from object_changed, to look at the frame at that moment.
    std::function<void()> on_object_changed;
};

template <const TabContentKind& Kind>
BaseTabContent* create_fake(std::shared_ptr<BaseNode> node, QWidget* parent)
{
    return new FakeContent(Kind, std::move(node), parent);
}

// The four flag pairs: a viewer (no Save), a viewer that asks for Save without edits (still
// none), an editor, and an editor whose Save is offered at once.
extern const TabContentKind viewer_kind;
extern const TabContentKind viewer_saving_kind;
extern const TabContentKind editor_kind;
extern const TabContentKind saving_editor_kind;

}  // namespace tervalis::testing
