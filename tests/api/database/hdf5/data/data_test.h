#pragma once

// Shared pieces of the tests of measurements, markers and saved sets.

#include "api/database/hdf5/keyed.h"
#include "api/database/hdf5/store/store_test.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "utils/instance.h"

namespace tervalis::testing {

// Makes the creation step `step` fail.
class FailAt final : public hdf5::detail::WriteFault {
public:
    explicit FailAt(std::string step) : step_(std::move(step)) {}
    void before(const char* step) const override
    {
        if (step_ == step)
            throw Error("injected failure before " + step_);
    }

private:
    std::string step_;
};

// A project of one database, unit, point and capture specification, with the capture-type tables
// that rate new measurements.
class KeyedEntries : public ::testing::Test {
protected:
    hdf5::Project& project() { return fixture.project(); }
    std::shared_ptr<hdf5::CaptureSpec> spec() { return first_spec(project()); }

    // The options of a measurement taken at `when` with identifier `id`.
    static DataOptions taken(const QDateTime& when, qint64 id = 1)
    {
        DataOptions options;
        options.id = id;
        options.datetime = when;
        options.name = QStringLiteral("m");
        options.capt_type = 5;
        options.capt_parameters = {10.0f, 2000.0f, 0.5f};
        return options;
    }
    static QDateTime at(int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second));
    }

    // Stores a measurement under the capture specification and returns its key.
    QString measure(const QDateTime& when, qint64 id = 1, const ScalarValues& values = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0},
                    const std::optional<DataArray>& data = DataArray{{1.0, 2.0, 3.0}, {}})
    {
        const std::optional<QString> key = project().create_data(spec(), values, data, taken(when, id));
        if (!key)
            throw Error(QStringLiteral("the measurement was not stored"));
        return *key;
    }

    // The group of a stored measurement under the capture specification.
    h5::Group measurement(const QString& key)
    {
        return spec()->h5_group().open_group(hdf5::layout::DATA).open_group(key);
    }

    ScopedInstance<PellixDescription> description{std::make_unique<PellixDescription>()};
    TemporaryProject fixture{{1, 1, 1, 1}};
};

}  // namespace tervalis::testing
