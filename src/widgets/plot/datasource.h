#pragma once

// The plot layer's handle on one stored measurement: a capture specification and the data key of
// one of its measurements. Every question is passed to the project controller; only the
// measurement's description is kept, read when the source is made.

#include "api/database/base/forward.h"
#include "api/database/base/values.h"
#include "controls/project_data.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tervalis {

// What a curve needs of the measurement it shows. Sources are shared (std::shared_ptr); two
// handles are the same source when they are the same object.
class BaseDataSource {
public:
    virtual ~BaseDataSource() = default;

    // The measurement's arrays as shown; none when it has no stored array.
    virtual std::optional<DisplayData> data() const = 0;
    virtual std::shared_ptr<BaseObject> data_parent() const = 0;
    virtual QString data_index() const = 0;
    // The measurement's display name.
    virtual QString name() const = 0;
    virtual std::optional<MarkerInfo> marker_info(const QString& marker_index) const = 0;
    // Every stored marker of the measurement, in the order the project lists their keys.
    virtual QList<MarkerInfo> markers_info_list() const = 0;
    // The six scalar values as shown, a missing value none; none for a source without them.
    virtual std::optional<ScalarValues> scalar_data() const { return std::nullopt; }
    // Codes of the measurement's description (CaptureType, UnitsType, RangeType values).
    virtual int capt_type() const = 0;
    virtual int units_type() const = 0;
    virtual int range_type() const = 0;
};

// A measurement of the open project, read through project_control(). Making one for a key the
// capture specification does not hold fails at once; errors of the controller reach the caller.
class DataSource final : public BaseDataSource {
public:
    DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index);

    // The capture specification that holds the measurement.
    const std::shared_ptr<BaseCaptureSpecification> spec;
    // The measurement's description, read once.
    const DataInfo data_info;

    std::optional<DisplayData> data() const override;
    std::optional<ScalarValues> scalar_data() const override;
    QDateTime date_time() const;
    std::shared_ptr<BaseObject> data_parent() const override;
    QString data_index() const override { return data_index_; }
    QString name() const override;
    std::optional<MarkerInfo> marker_info(const QString& marker_index) const override;
    QList<MarkerInfo> markers_info_list() const override;
    int capt_type() const override { return data_info.capt_type; }
    int units_type() const override { return data_info.capt_units_type; }
    int range_type() const override { return data_info.capt_range_type; }

private:
    DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index, DataInfo info);

    const QString data_index_;
};

}  // namespace tervalis
