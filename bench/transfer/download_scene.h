#pragma once

// What the download's measurements are timed and tried on: a project database of spectrum
// capture specifications uploaded into a collector folder, which then took measurements under
// each.

#include "api/converters/dbpellix/dbpellix.h"
#include "api/database/base/base.h"
#include "api/files/pellix/loader/loader.h"
#include "controls/pellixtransfer.h"
#include "controls/project.h"
#include "fixtures/pellix/collector.h"

#include <QDateTime>

#include <vector>

namespace tervalis::bench {

class QuietProgress : public TransferProgress {
public:
    void set_value(int) override {}
    void set_label(const QString&) override {}
    void set_cancel_allowed(bool) override {}
    bool cancel_asked() override { return false; }
};

// units units of 10 points, each with specs_per_point spectrum capture specifications of 3,200
// lines (overall level ones without `spectra`), made through the store of the open project.
inline std::shared_ptr<BaseDatabase> make_database(int units, int specs_per_point, bool spectra = true)
{
    BaseProject& project = *project_control().project();
    const auto database = project_control().create_database({.name = QStringLiteral("Plant")});
    for (int u = 0; u < units; ++u) {
        const auto unit = project.create_unit(database, {.name = QStringLiteral("U%1").arg(u)});
        for (int p = 0; p < 10; ++p) {
            const auto point = project.create_point(unit, {.name = QStringLiteral("P%1").arg(p)});
            for (int s = 0; s < specs_per_point; ++s)
                project.create_capture_spec(point, {.name = QStringLiteral("S%1").arg(s),
                                                    .capt_type = spectra ? 5 : 1,
                                                    .capt_range_type = spectra ? 1 : 0,
                                                    .capt_resolution_type = spectra ? 5 : 0});
        }
    }
    project_control().save_changes();
    return database;
}

// Uploads the database into the collector folder, and reads the folder again as the dialog does.
inline UploadOutcome upload(const QString& folder, const std::shared_ptr<BaseDatabase>& database)
{
    QuietProgress progress;
    PellixTransfer transfer(project_control(), [](const QString&, bool) {}, progress);
    pellix::PellixHandler handler(folder);
    handler.load_database();
    const UploadOutcome outcome = transfer.upload(handler, database, QString());
    pellix::PellixHandler again(folder);
    again.load_database();
    return outcome;
}

// per_spec spectra of 3,200 lines (overall levels without `spectra`) under each capture
// specification of the uploaded database, taken on 5 March 2024.
inline void take_measurements(const QString& folder, const BaseDatabase& database, int per_spec, bool spectra = true)
{
    std::vector<testing::collector::MeasurementRecord> records;
    for (const auto& unit : database.units_list())
        for (const auto& point : unit->points_list())
            for (const auto& spec : point->capture_specifications_list())
                for (int m = 1; m <= per_spec; ++m)
                    records.push_back({database.glid(),
                                       {std::uint16_t(unit->pellix_id()), std::uint16_t(point->pellix_id()),
                                        std::uint16_t(spec->pellix_id())},
                                       std::uint16_t(m),
                                       QDateTime(QDate(2024, 3, 5), QTime(9, m, 0)),
                                       {1, 2, 3, 4, 5, 6},
                                       true,
                                       spectra ? 13 : 0,
                                       5});
    testing::collector::add_measurements(folder, records);
}

// per_spec measurements stored under each capture specification of the database, an hour apart
// from 1 March 2021, as a project holds what earlier downloads brought: overall levels, or with
// lines > 0 spectra of that many lines; saved.
inline void hold_measurements(const BaseDatabase& database, int per_spec, int lines = 0)
{
    std::optional<DataArray> array;
    if (lines > 0) {
        array.emplace();
        array->real.resize(std::size_t(lines));
        for (int k = 0; k < lines; ++k)
            array->real[std::size_t(k)] = 0.001 * (k % 97);
    }
    BaseProject& project = *project_control().project();
    const QDateTime first(QDate(2021, 3, 1), QTime(8, 0));
    for (const auto& unit : database.units_list())
        for (const auto& point : unit->points_list())
            for (const auto& spec : point->capture_specifications_list())
                for (int m = 0; m < per_spec; ++m) {
                    DataOptions options;
                    options.id = 10000 + m;
                    options.datetime = first.addSecs(qint64(m) * 3600);
                    options.capt_type = spec->capt_type();
                    project.create_data(spec, ScalarValues{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, array, options);
                }
    project_control().save_changes();
}

}  // namespace tervalis::bench
