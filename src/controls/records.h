#pragma once

// The records the project controller announces changes with.
//
// Measurements, markers and saved sets are not project objects: they are named by link records.
// Events about a capture specification that are no creation, change or deletion derive from
// ObjectEvent. Records hold what they were made with and define no equality; listeners compare
// their members (project objects by identity).

#include "api/database/base/forward.h"
#include "api/database/base/project.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <variant>

namespace tervalis {

// One measurement of a parent (a capture specification), or several measurements of one parent
// stored or deleted together (a list of keys, in the order they were made or given).
struct DataLink {
    std::shared_ptr<BaseObject> parent_object{};
    std::variant<QString, QStringList> data_index{};

    // Whether the link names the measurement `key`: equal to its key, or among its list.
    bool names(const QString& key) const;
};

// One marker of one measurement.
struct MarkerLink {
    std::shared_ptr<BaseObject> parent_object{};
    QString data_index{};
    QString marker_index{};
};

// One saved set of a project.
struct SetLink {
    std::shared_ptr<BaseProject> project{};
    int index = 0;
};

// What the object signals carry: a project object or a link record.
using ChangedObject = std::variant<std::shared_ptr<BaseObject>, DataLink, MarkerLink, SetLink>;

// Base of the events about a project object.
class ObjectEvent {
public:
    explicit ObjectEvent(std::shared_ptr<BaseObject> object) : db_object(std::move(object)) {}
    virtual ~ObjectEvent() = default;

    const std::shared_ptr<BaseObject> db_object;
};

// A capture specification was locked.
class LockEvent final : public ObjectEvent {
public:
    using ObjectEvent::ObjectEvent;
};

// Re-rating a capture specification's measurements after a change of its reliable range or alert
// settings rewrote some reliability flag (reliability_settings_changed) or alert status
// (alert_changed). `rated`: what the measurements hold after it, as the re-rating read them
// (BaseProject::rate_stored_data); empty where it read none.
class AlertSettingsChangedEvent final : public ObjectEvent {
public:
    AlertSettingsChangedEvent(std::shared_ptr<BaseCaptureSpecification> spec, bool reliability_changed,
                              bool alert_changed, QList<RatedStanding> rated = {});

    const bool reliability_settings_changed;
    const bool alert_changed;
    const QList<RatedStanding> rated;
};

using ObjectEventPtr = std::shared_ptr<const ObjectEvent>;

}  // namespace tervalis

Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseProject>)
Q_DECLARE_METATYPE(std::shared_ptr<tervalis::BaseObject>)
Q_DECLARE_METATYPE(tervalis::DataLink)
Q_DECLARE_METATYPE(tervalis::ChangedObject)
Q_DECLARE_METATYPE(tervalis::ObjectEventPtr)
