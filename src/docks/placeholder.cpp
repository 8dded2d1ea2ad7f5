/*
 * Builds a dock around one tree with no model; the advanced, analytics and reports docks differ
 * only in the title they pass.
 */
#include "docks/placeholder.h"

#include "docks/advanced.h"
#include "docks/analytics.h"
#include "docks/reports.h"

#include <QHBoxLayout>
#include <QTreeView>

namespace tervalis {

PlaceholderDock::PlaceholderDock(const QString& title, QWidget* parent) : BaseDockWidget(parent)
{
    setWindowTitle(title);
    main_widget_ = new QWidget(this);
    setWidget(main_widget_);
    main_widget_->setLayout(new QHBoxLayout);
    tree_ = new QTreeView(this);
    // The layout makes the tree a child of main_widget_, which deletes it from then on.
    main_widget_->layout()->addWidget(tree_);
}

AdvancedDock::AdvancedDock(QWidget* parent) : PlaceholderDock(tr("Advanced Module"), parent) {}

AnalyticsDock::AnalyticsDock(QWidget* parent) : PlaceholderDock(tr("Analytics"), parent) {}

ReportsDock::ReportsDock(QWidget* parent) : PlaceholderDock(tr("Reports"), parent) {}

}  // namespace tervalis
