#pragma once

// The name filter between the project tree and the Database dock's view: a unit, point or capture
// specification stays when the filter text occurs in its own name or in a name below it; the
// project and the databases always stay. Names compare in lower case; the empty text shows all.
// The names are those the tree shows, which it reads once and keeps (StructureTreeModel::shown_name).

#include <QSortFilterProxyModel>
#include <QString>

namespace tervalis {

struct ProjectFilterSettings {
    QString name;  // as typed; empty: no filter

    bool operator==(const ProjectFilterSettings&) const = default;
};

class ProjectTreeSortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ProjectTreeSortFilterProxy(ProjectFilterSettings filter_settings, QObject* parent = nullptr);

    const ProjectFilterSettings& filter_settings() const { return filter_settings_; }
    // Takes the settings and tests every row again, as one change of the layout.
    void set_filter_settings(ProjectFilterSettings filter_settings);
    void apply_filter_settings();

protected:
    // Never throws: a name that cannot be read accepts its row (logged).
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    ProjectFilterSettings filter_settings_;
};

}  // namespace tervalis
