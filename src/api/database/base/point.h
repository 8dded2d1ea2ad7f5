#pragma once

// Measuring points and capture specification links.

#include "api/database/base/changes.h"
#include "api/database/base/object.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace tervalis {

class BasePoint : public BaseDescribedObject {
public:
    // Collector identifier, unique among the points of the unit.
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BaseUnit> parent() const = 0;
    // The synchronous point; nullptr when there is none.
    virtual std::shared_ptr<BasePoint> sync_point() const = 0;
    virtual QList<std::shared_ptr<BaseCaptureSpecification>> capture_specifications_list() const = 0;
    int capture_specifications_count() const;

    // Collector channel: 0 = A, 1 = B.
    virtual int channel_id() const = 0;
    virtual void set_channel_id(int value) = 0;
    // Accepts 0 <= value < 3; otherwise throws ValueCheckError "Wrong channel id".
    static void check_channel_id(int value);
    // A PointMeasureType value.
    virtual int measure_type() const = 0;
    virtual void set_measure_type(int value) = 0;
    // A PointDirection value.
    virtual int direction() const = 0;
    virtual void set_direction(int value) = 0;
    // Kept to whole seconds.
    virtual QDateTime last_change_datetime() const = 0;
    virtual void set_last_change_datetime(const QDateTime& value) = 0;
    virtual QString custom_units() const = 0;
    virtual void set_custom_units(const QString& value) = 0;

    // The first capture specification, in list order, with that collector identifier, or nullptr.
    // Specification links are not searched.
    std::shared_ptr<BaseCaptureSpecification> spec_by_pellix_id(int spec_id) const;

    void apply(const PointChange& change);
    void set_multiple_parameters(const ParameterList& parameters) final;
};

// A point's entry that stands for a capture specification held elsewhere (the collector's
// synchronous measurement). Its number shares the numbering of the point's capture specifications.
class BaseSpecLink : public BaseObject {
public:
    virtual int pellix_id() const = 0;
    virtual std::shared_ptr<BasePoint> parent() const = 0;
    virtual std::shared_ptr<BaseCaptureSpecification> linked_spec() const = 0;

    // A link has no writable property: every entry is skipped.
    void set_multiple_parameters(const ParameterList& parameters) final;
};

}  // namespace tervalis
