/*
 * Drives a plot tab from its keys, from marker announcements and from requests for a
 * frequency-dynamic tab. A key event is reduced to a Latin letter, looked up in a table and turned
 * into a trigger of a tool bar action. Announcements are filtered for marker links and handed to
 * the plot, if there is one. A std::exception on these paths is logged here and goes no further.
 * make_plot_widget() must run before make_plot(), which fills the container's layout. Separate
 * helpers collect deleted measurements and work out what remains of a trend curve.
 */
#include "tabs/plot/plottab.h"

#include "api/database/base/base.h"
#include "tabs/frequencydynamic/frequencydynamic.h"
#include "tabs/nodes/frequencydynamic.h"
#include "utils/log.h"
#include "widgets/prompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace tervalis {

namespace {

bool is_latin_letter(int key)
{
    // Qt::Key_A to Qt::Key_Z equal the codes of the capital letters, 65 to 90, as do the letter
    // virtual keys of Windows, so one test serves both.
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The Latin letter on the key of an upper-case Cyrillic letter in the standard Russian layout.
std::optional<int> russian_layout_letter(QChar letter)
{
    // The two strings pair up by position and must stay equally long: "Й" and "Q" are both at 0,
    // "Ф" and "A" both at 10.
    static const QString cyrillic = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ");
    static const QString latin = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    const qsizetype position = cyrillic.indexOf(letter);
    if (position < 0)
        return std::nullopt;
    // "Я" is at 19, where the other string has "Z": 65 + 25 = 90, which is Qt::Key_Z.
    return Qt::Key_A + (latin.at(position).unicode() - 'A');
}

}  // namespace

std::optional<int> latin_letter_key(int key, const QString& text, quint32 native_virtual_key,
                                    bool latin_virtual_keys)
{
    if (is_latin_letter(key))
        return key;
    QChar letter;
    // Special keys such as Qt::Key_Left lie above 0xFFFF; without the limit they would be cut to
    // 16 bits and taken for some other character. The event's text is looked at only when the key
    // itself is no Cyrillic letter.
    if (key > 0 && key <= 0xFFFF && QChar(char16_t(key)).script() == QChar::Script_Cyrillic)
        letter = QChar(char16_t(key));
    else if (!text.isEmpty() && text.at(0).script() == QChar::Script_Cyrillic)
        letter = text.at(0);
    else
        return std::nullopt;
    // The virtual key wins over the table because it follows the layout in use, not the standard
    // one.
    if (latin_virtual_keys && is_latin_letter(int(native_virtual_key)))
        return int(native_virtual_key);
    // The table holds capitals, so a small letter taken from the text must be raised first. A
    // letter that shares its key with a punctuation mark, such as "Ж", is not in the table and
    // gives nullopt.
    return russian_layout_letter(letter.toUpper());
}

std::optional<int> latin_letter_key(const QKeyEvent& event)
{
#ifdef Q_OS_WIN
    constexpr bool latin_virtual_keys = true;
#else
    constexpr bool latin_virtual_keys = false;
#endif
    return latin_letter_key(event.key(), event.text(), event.nativeVirtualKey(), latin_virtual_keys);
}

void DeletedData::add(const DataLink& link)
{
    // The first link of a parent creates its set and later links add to it, so calls build up and
    // a key given twice counts once.
    QSet<QString>& keys = keys_[object_address(link.parent_object.get())];
    if (const auto* list = std::get_if<QStringList>(&link.data_index))
        keys.unite(QSet<QString>(list->begin(), list->end()));
    else
        keys.insert(std::get<QString>(link.data_index));
}

bool DeletedData::contains(const BaseObject* parent, const QString& key) const
{
    // Uses find() and not the index operator, so a lookup adds no empty entry and empty() keeps
    // its answer.
    const auto found = keys_.find(object_address(parent));
    return found != keys_.end() && found->second.contains(key);
}

std::optional<QList<std::shared_ptr<DataSource>>> remaining_sources(const DynamicDataObject& curve,
                                                                    const DeletedData& deleted)
{
    QList<std::shared_ptr<DataSource>> remaining;
    bool affected = false;
    for (const std::shared_ptr<DataSource>& source : curve.data_source_list()) {
        if (deleted.contains(source->spec.get(), source->data_index()))
            affected = true;
        else
            remaining.append(source);
    }
    // Nullopt and an empty list mean different things: nothing to change against nothing left.
    // With sources a, b, c and b deleted the result is a, c in the old order; with all three
    // deleted it is an empty list.
    if (!affected)
        return std::nullopt;
    return remaining;
}

GeneralPlotOptions array_plot_options()
{
    GeneralPlotOptions options;
    options.horizontal_scale_enabled = true;
    options.harmonic_indicators_enabled = true;
    options.subharmonic_indicators_enabled = true;
    options.side_indicators_enabled = true;
    options.cursors_enabled = true;
    return options;
}

GeneralPlotOptions time_plot_options()
{
    GeneralPlotOptions options;
    options.horizontal_scale_enabled = true;
    options.cursors_enabled = true;
    options.multiple_enabled = true;
    options.datetime_axis = true;
    return options;
}

PlotTabContent::PlotTabContent(const TabContentKind& kind, std::shared_ptr<BaseNode> node, QWidget* parent)
    : BaseTabContent(kind, std::move(node), parent)
{
}

QWidget* PlotTabContent::make_plot_widget()
{
    plot_widget_ = new QWidget(this);
    auto* layout = new QVBoxLayout(plot_widget_);
    // Without this the layout's default margins would leave a frame around the plot.
    layout->setContentsMargins(0, 0, 0, 0);
    return plot_widget_;
}

void PlotTabContent::make_plot(const GeneralPlotOptions& options)
{
    // Both start as children of the tab; adding them to the layout moves them under the container,
    // which then owns them.
    plot_ = new GeneralPlotWidget(options, this);
    toolbar_ = new BasePlotToolbar(plot_, this);
    plot_widget_->layout()->addWidget(toolbar_);
    plot_widget_->layout()->addWidget(plot_);
}

void PlotTabContent::make_keys_actions()
{
    using Action = QAction* (BasePlotToolbar::*)() const;
    // The getter is stored, not the action it returns, so the table may be filled before the tool
    // bar exists. Until then a press passes nullptr on and does nothing.
    const auto button = [this](Action action) {
        return [this, action] { trigger_toolbar_button(toolbar_ ? (toolbar_->*action)() : nullptr); };
    };
    const auto mode = [this](Mode mode) { return [this, mode] { trigger_toolbar_mode_button(mode); }; };
    keys_actions_ = {
        {Qt::Key_H, button(&BasePlotToolbar::reset_action)},
        {Qt::Key_Z, mode(Mode::Zoom)},
        {Qt::Key_P, mode(Mode::Pan)},
        {Qt::Key_C, mode(Mode::Cursors)},
        {Qt::Key_S, mode(Mode::Selection)},
        {Qt::Key_Q, button(&BasePlotToolbar::subharmonic_indicators_action)},
        {Qt::Key_W, button(&BasePlotToolbar::harmonic_indicators_action)},
        {Qt::Key_E, button(&BasePlotToolbar::side_indicators_action)},
        {Qt::Key_M, button(&BasePlotToolbar::create_marker_action)},
        {Qt::Key_D, button(&BasePlotToolbar::delete_marker_action)},
    };
}

void PlotTabContent::trigger_toolbar_button(QAction* action)
{
    if (action)
        action->trigger();
}

void PlotTabContent::trigger_toolbar_mode_button(Mode mode)
{
    if (!toolbar_)
        return;
    if (QAction* action = toolbar_->mode_action(mode))
        action->trigger();
}

void PlotTabContent::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> key = latin_letter_key(*event);
    // A key that stands for no letter and a letter without an entry both end up as constEnd(), so
    // the one test below sends either to the base class.
    const auto entry = key ? keys_actions_.constFind(*key) : keys_actions_.constEnd();
    if (entry == keys_actions_.constEnd()) {
        BaseTabContent::keyPressEvent(event);
        return;
    }
    // Accepted before the action runs, so the key does not travel on to the parent widget even
    // when the action throws.
    event->accept();
    try {
        entry.value()();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Plot tab key"));
    }
}

void PlotTabContent::object_created(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    // Links of other kinds are passed over, and so is every marker while the tab has no plot.
    if (const auto* link = std::get_if<MarkerLink>(&db_object); link && plot_)
        run_announcement("a created marker", [&] { plot_->marker_created(link->parent_object, link->data_index,
                                                                          link->marker_index); });
}

void PlotTabContent::object_changed(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    if (const auto* link = std::get_if<MarkerLink>(&db_object); link && plot_)
        run_announcement("a changed marker", [&] { plot_->marker_changed(link->parent_object, link->data_index,
                                                                          link->marker_index); });
}

void PlotTabContent::object_deleted(const std::shared_ptr<BaseProject>&, const ChangedObject& db_object)
{
    if (const auto* link = std::get_if<MarkerLink>(&db_object); link && plot_)
        run_announcement("a deleted marker", [&] { plot_->marker_deleted(link->parent_object, link->data_index,
                                                                          link->marker_index); });
}

void PlotTabContent::open_frequency_dynamic(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                            std::pair<double, double> freq_range)
{
    run_user_action(tr("Frequency Dynamic"), [&] {
        // Capture specification, point, unit, database, project: a missing link ends the walk.
        std::shared_ptr<BaseProject> project;
        if (spec)
            if (const std::shared_ptr<BasePoint> point = spec->parent())
                if (const std::shared_ptr<BaseUnit> unit = point->parent())
                    if (const std::shared_ptr<BaseDatabase> database = unit->parent())
                        project = database->parent();
        // A null specification ends here too, since the walk then never starts.
        if (!project) {
            log::warning(QCoreApplication::translate(
                "Logging", "No frequency dynamic: the capture specification belongs to no project"));
            return;
        }
        // The node shares ownership of the project and the specification, so both stay alive for
        // whoever receives the signal. The band is passed on unchanged.
        emit open_tab_signal(std::make_shared<FrequencyDynamicNode>(project, spec, freq_range),
                             &FrequencyDynamicTabContent::kind);
    });
}

// The action has finished when this returns, which lets callers capture their locals by reference.
// Both the log and the message box use `title`.
void PlotTabContent::run_user_action(const QString& title, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        log::exception(e, title);
        warn_failure(this, title, e);
    }
}

void PlotTabContent::run_announcement(const char* what, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        // `what` fills the placeholder as it stands, giving for example "Plot tab, a created
        // marker"; it must be Latin-1 text and is not translated.
        log::exception(e, QCoreApplication::translate("Logging", "Plot tab, %1").arg(QLatin1String(what)));
    }
}

}  // namespace tervalis
