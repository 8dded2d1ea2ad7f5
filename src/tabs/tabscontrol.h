#pragma once

// The one road by which the menus and docks open the numbered comparison and trend tabs, add
// measurements to an open comparison and scalar trends to an open trend tab. It keeps no tabs:
// every call reads the open tabs from the central area, which the main window hands it once.

#include "tabs/widgets/tab.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace tervalis {

class BaseCaptureSpecification;
class BaseProject;

// What the central area offers the tabs control.
class TabHost {
public:
    virtual ~TabHost() = default;
    // Every open tab, in the order the tabs were first recorded.
    virtual QList<TabWidget*> open_tabs() const = 0;
    // The open tab of that kind with an equal node, made current, or a new one.
    virtual TabWidget* open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab_content) = 0;
};

// What the comparison content offers the tabs control.
class ComparisonTarget {
public:
    virtual ~ComparisonTarget() = default;
    // Draws the measurement with its data-list row, unless the comparison already shows it.
    virtual void add_data(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_index) = 0;
};

// What the trend content offers the tabs control.
class TrendTarget {
public:
    virtual ~TrendTarget() = default;
    // Whether a scalar trend of this very capture specification and scalar index is drawn.
    virtual bool shows_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                    int scalar_index) const = 0;
    // Makes the sources of the keys, the curve and its data-list row; nothing when no source has a
    // value at the scalar index.
    virtual void add_scalar_trend(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
                                  int scalar_index) = 0;
};

class TabsControl : public QObject {
    Q_OBJECT

public:
    TabsControl() = default;

    // The central area: a widget that is a TabHost.
    QWidget* central_widget() const { return central_widget_; }
    void set_central_widget(QWidget* central_widget) { central_widget_ = central_widget; }

    // The open trend or comparison tabs, in opening order; empty while that content kind is not
    // built.
    QList<TabWidget*> dynamic_tabs() const;
    QList<TabWidget*> comparison_tabs() const;

    // The central area's open_tab.
    TabWidget* open_tab(std::shared_ptr<BaseNode> node, const TabContentKind* tab_content);
    // A new trend or comparison tab: numbered with the smallest positive number no open tab of
    // that kind carries, or 0 for a saved set. A content that cannot read its set closes the tab
    // at once; the closed tab is still returned (valid until the event loop runs). nullptr while
    // the content kind is not built.
    TabWidget* open_dynamic_tab(const std::shared_ptr<BaseProject>& project,
                                std::optional<int> set_index = std::nullopt);
    TabWidget* open_comparison_tab(const std::shared_ptr<BaseProject>& project,
                                   std::optional<int> set_index = std::nullopt);
    // Adds the scalar trend of every measurement of `spec` to the trend tab, unless it shows that
    // trend already.
    void add_dynamic_data(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec,
                          int scalar_index = 0);
    void add_comparison_data(TabWidget* tab_widget, const std::shared_ptr<BaseCaptureSpecification>& spec,
                             const QString& data_index);
    // The frequency-dynamic tab of the band, or the equal one already open.
    TabWidget* open_frequency_dynamic_tab(const std::shared_ptr<BaseProject>& project,
                                          const std::shared_ptr<BaseCaptureSpecification>& spec,
                                          std::pair<double, double> freq_range);

private:
    TabHost& central() const;
    QList<TabWidget*> tabs_of(NodeKind kind) const;
    // A tab of the node kind `Node`, numbered among the open tabs of `kind`.
    template <typename Node>
    TabWidget* open_numbered_tab(NodeKind kind, const std::shared_ptr<BaseProject>& project,
                                 std::optional<int> set_index);

    QPointer<QWidget> central_widget_;
};

// The program's tabs control.
TabsControl& tabs_control();

}  // namespace tervalis
