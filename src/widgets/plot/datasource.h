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

// The codes of a measurement's description that curves are made by; a units type not given is
// read when it is first asked for.
struct DataCodes {
    int capt_type = 0;
    int capt_range_type = 0;
    std::optional<int> capt_units_type{};
};

// A measurement of the open project, read through project_control(). Making one for a key the
// capture specification does not hold fails at once; errors of the controller reach the caller.
class DataSource final : public BaseDataSource {
public:
    DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index);
    // With the codes already read (read_trend_sources reads them for many).
    DataSource(std::shared_ptr<BaseCaptureSpecification> spec, QString data_index, const DataCodes& codes);

    // The capture specification that holds the measurement.
    const std::shared_ptr<BaseCaptureSpecification> spec;

    std::optional<DisplayData> data() const override;
    std::optional<ScalarValues> scalar_data() const override;
    QDateTime date_time() const;
    std::shared_ptr<BaseObject> data_parent() const override;
    QString data_index() const override { return data_index_; }
    QString name() const override;
    std::optional<MarkerInfo> marker_info(const QString& marker_index) const override;
    QList<MarkerInfo> markers_info_list() const override;
    int capt_type() const override { return codes_.capt_type; }
    int units_type() const override;
    int range_type() const override { return codes_.capt_range_type; }

private:
    const QString data_index_;
    mutable DataCodes codes_;
};

// A source of a trend curve with what the curve takes of it: its date and time and, where read,
// its scalar values as shown (the source's date_time and scalar_data at the time of the read).
struct TrendSource {
    std::shared_ptr<DataSource> source;
    QDateTime date_time{};
    std::optional<ScalarValues> scalar_data{};
};

// New sources of the capture specification's measurements `keys`, in their order, read with
// their dates and times and, with `scalar_data`, their scalar values in one batch of the store.
QList<TrendSource> read_trend_sources(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys,
                                      bool scalar_data);
// The same for sources made before: one batch for each run of sources of one capture
// specification.
QList<TrendSource> read_trend_sources(const QList<std::shared_ptr<DataSource>>& sources, bool scalar_data);

}  // namespace tervalis
