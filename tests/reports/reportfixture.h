#pragma once

// A small project made through the store, pictures that record what is asked of them, and the
// requests of the report kinds.

#include "docxreader.h"
#include "fixtures/projects.h"

#include "api/database/pellixdescription/pellixdescription.h"
#include "reports/base.h"
#include "utils/instance.h"

#include <QStringList>

#include <functional>

namespace tervalis::testing {

// Transparent pictures of the real sizes; records each call ("diagram D1", "plot s1 KEY spectrum")
// and throws at call number `fail_at` (counted from 1) when it is set.
class RecordingPictures : public ReportPictures {
public:
    QByteArray diagram_image(const std::shared_ptr<BaseDiagram>& diagram) override;
    QByteArray plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_key,
                          PlotKind kind) override;

    QStringList calls;
    int fail_at = 0;

private:
    void count();
};

class FixedReportClock : public ReportClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2)); }
};

struct Measurement {
    QDateTime time;
    qint64 id = 1;
    ScalarValues values{};
    bool with_array = false;
};

class ReportFixture {
public:
    ReportFixture();

    hdf5::Project& project() { return temporary_.project(); }
    const std::shared_ptr<BaseDatabase>& database() const { return database_; }

    std::shared_ptr<BaseUnit> add_unit(const QString& name, const QString& description = {});
    std::shared_ptr<BasePoint> add_point(const std::shared_ptr<BaseUnit>& unit, const QString& name,
                                         const QString& description = {});
    std::shared_ptr<BaseDiagram> add_diagram(const std::shared_ptr<BaseUnit>& unit, const QString& name);
    std::shared_ptr<BaseCaptureSpecification> add_spec(const std::shared_ptr<BasePoint>& point, const QString& name,
                                                       CaptureSpecOptions options = {});
    QString add_measurement(const std::shared_ptr<BaseCaptureSpecification>& spec, const Measurement& measurement);
    // Writes a stored attribute of a measurement as it stands (flags, status, date text).
    void set_data_attribute(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& key,
                            const char* name, const h5::Value& value);

    ReportRequest request();
    QString report_path() const { return temporary_.folder() + QStringLiteral("/report.docx"); }
    // Writes the report of `generate` for the request and reads it back.
    ReadDocument write(void (*generate)(const ReportRequest&), const ReportRequest& request);
    ReadDocument write(void (*generate)(const ReportRequest&)) { return write(generate, request()); }

    RecordingPictures pictures;

private:
    ScopedInstance<PellixDescription> description_;
    ScopedInstance<ReportClock> clock_;
    TemporaryProject temporary_;
    std::shared_ptr<BaseDatabase> database_;
};

// Capture specification options for one capture type at its first range and units type.
CaptureSpecOptions spec_options(int capt_type, int capt_units_type = 0);
QDateTime at(int day, int hour, int minute = 0, int second = 0);

}  // namespace tervalis::testing
