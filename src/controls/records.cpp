/*
 * Tests a DataLink against a key and builds the event that carries the outcome of a re-rating.
 */
#include "controls/records.h"

#include "api/database/base/spec.h"

namespace tervalis {

bool DataLink::names(const QString& key) const
{
    if (const auto* keys = std::get_if<QStringList>(&data_index))
        return keys->contains(key);
    // With no list held, the variant holds a single key; a default-made link holds an empty one
    // and so names only the empty key.
    return std::get<QString>(data_index) == key;
}

AlertSettingsChangedEvent::AlertSettingsChangedEvent(std::shared_ptr<BaseCaptureSpecification> spec,
                                                     bool reliability_changed, bool alert_changed,
                                                     QList<RatedStanding> rated)
    : ObjectEvent(std::move(spec)), reliability_settings_changed(reliability_changed), alert_changed(alert_changed),
      rated(std::move(rated))
{
}

}  // namespace tervalis
