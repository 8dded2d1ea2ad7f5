/*
 * Describes one stored measurement as a navigation node. The caption is put together on demand:
 * name asks stored_time, which reads the project and lets caption_time turn the stored text into a
 * clock reading. Any failure on that path ends in the log, so a caption is still produced.
 */
#include "tabs/nodes/database/data.h"

#include "api/database/base/base.h"
#include "tabs/nodes/database/spec.h"
#include "utils/datetext.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace tervalis {
namespace {

// The clock reading of a stored time, to the second.
std::optional<QString> caption_time(const QString& text)
{
    const ClockTime time = stored_clock_time(text);
    if (!time.is_valid())
        return std::nullopt;
    return date_time_text(time.date, time.time);
}

}  // namespace

DataNode::DataNode(std::shared_ptr<BaseProject> project, std::shared_ptr<BaseCaptureSpecification> spec,
                   QString data_index)
    : project_(std::move(project)), spec_(std::move(spec)), data_index_(std::move(data_index))
{
}

std::shared_ptr<BaseNode> DataNode::parent() const
{
    return std::make_shared<SpecNode>(spec_);
}

std::optional<QString> DataNode::name() const
{
    const std::optional<QString> time = stored_time();
    // If the time is unreadable, a specification named "Pump" with data key 12 gives "Pump: 12".
    return spec_->name() + QStringLiteral(": ") + time.value_or(data_index_);
}

std::optional<QString> DataNode::stored_time() const
{
    // Built before the try block so that both failure paths can use it: text that gives no valid
    // time, and an exception while reading.
    const QString context =
        QCoreApplication::translate("Logging", "The time of measurement %1 cannot be read").arg(data_index_);
    try {
        const ParameterValue value = project_->get_data_parameter(spec_, data_index_, QStringLiteral("datetime"));
        const QString* text = std::get_if<QString>(&value);
        if (const std::optional<QString> time = text ? caption_time(*text) : std::nullopt)
            return time;
        // A parameter that is not a string has no text to show and is logged with empty quotes.
        log::error(context + QStringLiteral(": \"") + (text ? *text : QString()) + QLatin1Char('"'));
    } catch (const std::exception& e) {
        log::exception(e, context);
    }
    return std::nullopt;
}

bool DataNode::compare_nodes(const BaseNode& first_node, const BaseNode& second_node) const
{
    // The kinds are checked first because the static_casts below are valid only for DataNode
    // objects.
    if (first_node.kind() != NodeKind::DATA || second_node.kind() != NodeKind::DATA)
        return false;
    const auto& first = static_cast<const DataNode&>(first_node);
    const auto& second = static_cast<const DataNode&>(second_node);
    return first.spec_ == second.spec_ && first.data_index_ == second.data_index_;
}

}  // namespace tervalis
