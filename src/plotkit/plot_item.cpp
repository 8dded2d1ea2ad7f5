/*
 * Lays out a plot as a grid with the view box in the middle, and keeps the curve list in step with
 * the legend. An axis or the title is in the layout only while shown, so a hidden one takes no
 * room. Range calls go straight to the view box, whose range signals are passed on.
 */
#include "plotkit/plot_item.h"

#include <QCoreApplication>
#include <QGraphicsGridLayout>

#include "plotkit/axis_item.h"
#include "plotkit/label_item.h"
#include "plotkit/legend_item.h"

namespace plotkit {
namespace {

struct AxisPlace {
    const char* name;
    int row;
    int column;
    bool shown;
};

// Row and column in the grid, whose cell (2, 1) holds the view; row 0 is left for the title.
constexpr AxisPlace axis_places[] = {
    {"top", 1, 1, false}, {"bottom", 3, 1, true}, {"left", 2, 0, true}, {"right", 2, 2, false}};

LabelOptions title_options()
{
    LabelOptions options;
    options.size = QStringLiteral("11pt");
    return options;
}

}  // namespace

PlotItem::PlotItem(const PlotItemOptions& options)
    : GraphicsWidget(options.parent), name_(options.name), layout_(new QGraphicsGridLayout),
      view_(options.viewBox != nullptr ? options.viewBox : new ViewBox),
      title_(new LabelItem(QString(), title_options(), this))
{
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(0);
    setLayout(layout_);
    layout_->addItem(view_, 2, 1);
    layout_->setRowStretchFactor(2, 100);
    layout_->setColumnStretchFactor(1, 100);
    for (const AxisPlace& place : axis_places) {
        const QString name = QString::fromLatin1(place.name);
        const auto given = options.axisItems.find(name);
        // A null entry counts as not given, and a default axis is made.
        AxisItem* axis = given != options.axisItems.end() && given->second != nullptr
                             ? given->second
                             : new AxisItem(name);
        axis->setParentItem(this);
        axis->linkToView(view_);
        // Stored as not shown, even for the axes about to appear: showAxis looks the slot up here
        // and returns at once when the state already matches.
        axes_[name] = AxisSlot{axis, place.row, place.column, false};
        if (place.shown)
            showAxis(name);
        else
            axis->hide();
    }
    // For an empty title setTitle returns early, as title_shown_ starts out false, so the label
    // has to be hidden here.
    title_->hide();
    setTitle(options.title);
    for (const auto& [axis, text] : options.labels)
        setLabel(axis, text);
    setMenuEnabled(options.enableMenu);
    connect(view_, &ViewBox::sigRangeChanged, this, &PlotItem::sigRangeChanged);
    connect(view_, &ViewBox::sigXRangeChanged, this, &PlotItem::sigXRangeChanged);
    connect(view_, &ViewBox::sigYRangeChanged, this, &PlotItem::sigYRangeChanged);
}

PlotItem::~PlotItem()
{
    // Entries leave the legend while this item can still be measured; the curves go later.
    if (legend() != nullptr)
        legend()->clear();
}

AxisItem* PlotItem::getAxis(const QString& name) const
{
    const auto found = axes_.find(name);
    if (found == axes_.end())
        throw Error(QCoreApplication::translate("Program", "No axis named \"%1\"").arg(name));
    return found->second.item;
}

void PlotItem::showAxis(const QString& name, bool show)
{
    AxisItem* axis = getAxis(name);
    // For an unknown name getAxis has already thrown, so this lookup cannot insert an empty slot.
    AxisSlot& slot = axes_[name];
    if (slot.shown == show)
        return;
    slot.shown = show;
    if (show) {
        layout_->addItem(axis, slot.row, slot.column);
        axis->show();
    } else {
        layout_->removeItem(axis);
        axis->hide();
    }
}

void PlotItem::setLabel(const QString& axis, const std::optional<QString>& text,
                        const std::optional<QString>& units)
{
    getAxis(axis)->setLabel(text, units);
}

// No title and an empty one both hide the label. Going from one text to another just sets the
// text, without touching the layout.
void PlotItem::setTitle(const std::optional<QString>& title)
{
    const bool shown = title && !title->isEmpty();
    if (shown)
        title_->setText(*title);
    if (shown == title_shown_)
        return;
    title_shown_ = shown;
    if (shown) {
        layout_->addItem(title_, 0, 1);
        title_->show();
    } else {
        layout_->removeItem(title_);
        title_->hide();
    }
}

// A flag that is off sets 0 instead of leaving the axis as it was: showGrid(true, false) gives the
// bottom axis 0.3 and the left one 0.
void PlotItem::showGrid(bool x, bool y, double alpha)
{
    getAxis(QStringLiteral("bottom"))->setGrid(x ? alpha : 0);
    getAxis(QStringLiteral("left"))->setGrid(y ? alpha : 0);
}

void PlotItem::setXRange(double min, double max, std::optional<double> padding)
{
    view_->setXRange(min, max, padding);
}

void PlotItem::setYRange(double min, double max, std::optional<double> padding)
{
    view_->setYRange(min, max, padding);
}

void PlotItem::setRange(const ViewRange& range, std::optional<double> padding)
{
    view_->setRange(range, padding);
}

void PlotItem::setMenuEnabled(bool enabled)
{
    menu_enabled_ = enabled;
    view_->setMenuEnabled(enabled);
}

PlotDataItem* PlotItem::plot(PlotDataOptions options)
{
    auto* curve = new PlotDataItem(std::move(options));
    addItem(curve);
    return curve;
}

void PlotItem::addItem(QGraphicsItem* item, bool ignoreBounds)
{
    if (item == nullptr)
        return;
    view_->addItem(item, ignoreBounds);
    auto* curve = dynamic_cast<PlotDataItem*>(item);
    // Items other than curves go to the view alone. A curve added a second time also stops here,
    // so it is not listed twice.
    if (curve == nullptr || curves_.contains(curve))
        return;
    curves_.append(curve);
    if (legend() != nullptr && curve->name())
        legend()->addItem(curve, *curve->name());
}

void PlotItem::removeItem(QGraphicsItem* item)
{
    if (auto* curve = dynamic_cast<PlotDataItem*>(item)) {
        curves_.removeAll(curve);
        if (legend() != nullptr)
            legend()->removeItem(curve);
    }
    view_->removeItem(item);
}

// The old legend is emptied before the new one is filled, in the order the curves were added. A
// null legend leaves the slot empty.
void PlotItem::setLegend(LegendItem* legend)
{
    if (legend == this->legend())
        return;
    if (this->legend() != nullptr)
        this->legend()->clear();
    legend_ = legend;
    if (legend == nullptr)
        return;
    for (PlotDataItem* curve : curves_) {
        if (curve->name())
            legend->addItem(curve, *curve->name());
    }
}

// The QPointer turns null when the legend is destroyed elsewhere, hence the null tests before each
// use. The cast holds because setLegend alone fills the slot.
LegendItem* PlotItem::legend() const
{
    return static_cast<LegendItem*>(legend_.data());
}

}  // namespace plotkit
