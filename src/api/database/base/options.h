#pragma once

// Creation options of the project's create operations. Each member initialiser is the default the
// new object gets when the creator leaves the member alone; the project tests no value. Members
// the project sets itself (identifiers, creation time, lock, alert status) are not options.
//
// `name` is optional where the controller makes a name: an absent name is stored as the empty
// text by the project, and the controller replaces it with a default name made unique among the
// new object's siblings.

#include "api/database/base/enums.h"
#include "api/database/base/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tervalis {

struct DatabaseOptions {
    std::optional<QString> name{};
    DeviceType device_type = DeviceType::PELLIX2;
    CollectorUnitsTypes collector_units_types = {1, 0, 2, 1, 1, 1, 1};
    CollectorZeroDbLevels collector_zero_db_levels = {0.0003f, 0.00005f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
};

struct UnitOptions {
    std::optional<QString> name{};
    QString description{};
    int stationary_time = 3;
};

struct PointOptions {
    std::optional<QString> name{};
    QString description{};
    int channel_id = 0;
    int measure_type = static_cast<int>(PointMeasureType::VIBRATION);
    int direction = static_cast<int>(PointDirection::RANDOM);
    QString custom_units{};
};

// A new capture specification is always unlocked with alert status DISABLED.
struct CaptureSpecOptions {
    std::optional<QString> name{};
    QString description{};
    int capt_type = 1;
    int capt_units_type = 0;
    int capt_range_type = 0;
    int capt_resolution_type = 0;
    CaptureParameters capt_parameters = {100.0f, 10000.0f, 0.0f};
    int capt_temp_surface_type = 0;
    int average_type = 0;
    int average_count = 0;
    float min_valid_value = 0.0f;
    bool min_valid_enabled = false;
    float max_valid_value = 0.0f;
    bool max_valid_enabled = false;
    int alert_type = 0;
    AlertLevels alert_levels = {0.0f, 0.0f, 0.0f, 0.0f};
    AlertLevelSwitches alert_levels_enabled = {false, false, false, false};
    RelativeLevels alert_relative_levels = {0.0f, 0.0f};
    RelativeLevelSwitches alert_relative_levels_enabled = {false, false};
};

// An absent picture is an all-black one of the diagram size.
struct DiagramOptions {
    std::optional<QString> name{};
    QString description{};
    std::optional<ImageArray> image_array{};
};

struct FieldOptions {
    int point_x = 0;
    int point_y = 0;
    int field_x = 0;
    int field_y = 0;
};

struct RouteOptions {
    std::optional<QString> name{};
    QString description{};
};

// A new measurement: every member is given by the creator. `id` and `datetime` make the data key
// (make_data_key); `datetime` is stored as it is, without a zone; `complex_array` says whether the array has imaginary parts; an absent `rpm`
// is stored as 0.
struct DataOptions {
    qint64 id = 0;
    ClockTime datetime{};
    QString name{};
    QString description{};
    int capt_type = 0;
    int capt_units_type = 0;
    int capt_range_type = 0;
    int capt_resolution_type = 0;
    CaptureParameters capt_parameters = {0.0f, 0.0f, 0.0f};
    int capt_temp_surface_type = 0;
    bool complex_array = false;
    std::optional<float> rpm{};
};

// Name and description of a marker, at creation and when it is edited: an absent member takes
// its default at creation ("M" and the key plus one; the empty text) and stays as it is on edit.
struct MarkerOptions {
    std::optional<QString> name{};
    std::optional<QString> description{};
};

}  // namespace tervalis
