/*
 * Backs the abstract model classes with plain members, so that a test can build a tree of
 * database, units, points and specifications by hand. Owners list their children and children
 * point back to their parent, but neither side sets the other: a test that needs both directions
 * assigns both. Getters return what was stored or a fixed answer, and setters neither check values
 * nor move the change time. The project serves measurements through one private lookup by key,
 * which throws for an unknown key. Operations it does not support end in one shared helper that
 * throws as well.
 */
#pragma once

// In-memory implementations of some model classes, holding their values as members. Parents are
// held weakly, so that a tree of fakes is freed with its last outside owner.

#include "api/database/base/base.h"

#include <QMap>

namespace tervalis::testing {

// The list of units, the project and the glid are public members, to be set directly where the
// interface has no setter.
class FakeDatabase final : public BaseDatabase {
public:
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    // Null if no project was assigned or if it has been freed since.
    std::shared_ptr<BaseProject> parent() const override { return project.lock(); }
    // Returns a copy of the list that shares the units themselves: adding to the copy does not
    // change the database, but editing a unit in it does.
    QList<std::shared_ptr<BaseUnit>> units_list() const override { return units; }
    quint64 glid() const override { return glid_value; }
    CollectorUnitsTypes collector_units_types() const override { return units_types_; }
    void set_collector_units_types(const CollectorUnitsTypes& value) override { units_types_ = value; }
    CollectorZeroDbLevels collector_zero_db_levels() const override { return zero_db_levels_; }
    void set_collector_zero_db_levels(const CollectorZeroDbLevels& value) override { zero_db_levels_ = value; }

    // Owns its units. Adding one here does not make this database its parent; the unit's own
    // database member has to be set too.
    QList<std::shared_ptr<BaseUnit>> units;
    std::weak_ptr<BaseProject> project;
    // The same for each new fake, so a test with two databases that must be told apart has to
    // change one of them.
    quint64 glid_value = 1;

private:
    QString name_;
    // Taken from a fresh DatabaseOptions, so that the fake starts with the defaults of the options
    // and follows them if they change.
    CollectorUnitsTypes units_types_ = DatabaseOptions{}.collector_units_types;
    CollectorZeroDbLevels zero_db_levels_ = DatabaseOptions{}.collector_zero_db_levels;
};

// Holds points only: its lists of diagrams, routes and balancings are always empty.
class FakeUnit final : public BaseUnit {
public:
    // The id is fixed at construction and has no setter. Units made without one share the id 0.
    explicit FakeUnit(int id = 0) : id_(id) {}
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    QString description() const override { return description_; }
    void set_description(const QString& value) override { description_ = value; }
    int pellix_id() const override { return id_; }
    // Null for a unit that was given no database. Code that needs the glid can be tested for that
    // case by leaving the member unset.
    std::shared_ptr<BaseDatabase> parent() const override { return database.lock(); }
    QList<std::shared_ptr<BasePoint>> points_list() const override { return points; }
    QList<std::shared_ptr<BaseDiagram>> diagrams_list() const override { return {}; }
    QList<std::shared_ptr<BaseRoute>> routes_list() const override { return {}; }
    QList<std::shared_ptr<BaseBalancing>> balancing_list() const override { return {}; }
    QDateTime last_change_datetime() const override { return changed_; }
    // The one way to move the change time. A test that expects an object to look newer has to call
    // it beside the setter of the value.
    void set_last_change_datetime(const QDateTime& value) override { changed_ = value; }
    int stationary_time() const override { return stationary_time_; }
    // Accepts any int, even one that a 16-bit record field cannot hold, so that the range check of
    // a converter can be reached.
    void set_stationary_time(int value) override { stationary_time_ = value; }

    QList<std::shared_ptr<BasePoint>> points;
    // A strong pointer here would form a cycle with the database's list of units, and neither
    // would ever be freed.
    std::weak_ptr<BaseDatabase> database;

private:
    int id_;
    QString name_;
    QString description_;
    // Null until it is set, so a test that needs a usable time must set one first.
    QDateTime changed_;
    int stationary_time_ = 3;
};

// Unlike the database, it takes its defaults from the member initializers below, not from an
// options structure.
class FakePoint final : public BasePoint {
public:
    explicit FakePoint(int id = 0) : id_(id) {}
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    QString description() const override { return description_; }
    void set_description(const QString& value) override { description_ = value; }
    int pellix_id() const override { return id_; }
    std::shared_ptr<BaseUnit> parent() const override { return unit.lock(); }
    // Null means that the point has no synchronous point, which is the starting state.
    std::shared_ptr<BasePoint> sync_point() const override { return sync; }
    QList<std::shared_ptr<BaseCaptureSpecification>> capture_specifications_list() const override { return specs; }
    int channel_id() const override { return channel_id_; }
    // Stored as given; whether the number fits a record is left to the code under test.
    void set_channel_id(int value) override { channel_id_ = value; }
    int measure_type() const override { return measure_type_; }
    void set_measure_type(int value) override { measure_type_ = value; }
    int direction() const override { return direction_; }
    void set_direction(int value) override { direction_ = value; }
    QDateTime last_change_datetime() const override { return changed_; }
    void set_last_change_datetime(const QDateTime& value) override { changed_ = value; }
    QString custom_units() const override { return custom_units_; }
    void set_custom_units(const QString& value) override { custom_units_ = value; }

    // A specification added here still needs its own point member set before it can find its
    // parent.
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;
    std::weak_ptr<BaseUnit> unit;
    // Held strongly, unlike the parent, so a test can assign a point that nothing else owns.
    std::shared_ptr<BasePoint> sync;

private:
    int id_;
    QString name_;
    QString description_;
    int channel_id_ = 0;
    int measure_type_ = 1;
    int direction_ = 0;
    QDateTime changed_;
    QString custom_units_;
};

// Nearly all settings live in one CaptureSpecOptions, so a new fake has the defaults of the
// options. The id, texts, lock, change time and alert status are kept beside it.
class FakeCaptureSpec final : public BaseCaptureSpecification {
public:
    explicit FakeCaptureSpec(int id = 0) : id_(id) {}
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    QString description() const override { return description_; }
    void set_description(const QString& value) override { description_ = value; }
    int pellix_id() const override { return id_; }
    std::shared_ptr<BasePoint> parent() const override { return point.lock(); }
    // Sets a flag that is_locked reports, and nothing here clears it again. The setters do not
    // look at it, so values can still be changed after locking.
    void lock() override { locked_ = true; }
    bool is_locked() const override { return locked_; }
    // There is never a link to another specification, and the count of data below is a fixed 0,
    // whatever a fake project holds.
    std::shared_ptr<BaseSpecLink> spec_link() const override { return nullptr; }
    int data_count() const override { return 0; }
    QDateTime last_change_datetime() const override { return changed_; }
    void set_last_change_datetime(const QDateTime& value) override { changed_ = value; }
    int capt_type() const override { return o_.capt_type; }
    void set_capt_type(int value) override { o_.capt_type = value; }
    int capt_units_type() const override { return o_.capt_units_type; }
    void set_capt_units_type(int value) override { o_.capt_units_type = value; }
    int capt_range_type() const override { return o_.capt_range_type; }
    void set_capt_range_type(int value) override { o_.capt_range_type = value; }
    int capt_resolution_type() const override { return o_.capt_resolution_type; }
    void set_capt_resolution_type(int value) override { o_.capt_resolution_type = value; }
    // Returned by value: to change a single parameter, read the set, alter the copy and pass it
    // back to the setter.
    CaptureParameters capt_parameters() const override { return o_.capt_parameters; }
    void set_capt_parameters(const CaptureParameters& value) override { o_.capt_parameters = value; }
    int capt_temp_surface_type() const override { return o_.capt_temp_surface_type; }
    void set_capt_temp_surface_type(int value) override { o_.capt_temp_surface_type = value; }
    int average_type() const override { return o_.average_type; }
    void set_average_type(int value) override { o_.average_type = value; }
    int average_count() const override { return o_.average_count; }
    void set_average_count(int value) override { o_.average_count = value; }
    float min_valid_value() const override { return o_.min_valid_value; }
    // Does not switch the limit on. Value and switch are independent, so a limit can hold a number
    // while it is disabled.
    void set_min_valid_value(float value) override { o_.min_valid_value = value; }
    bool min_valid_enabled() const override { return o_.min_valid_enabled; }
    void set_min_valid_enabled(bool value) override { o_.min_valid_enabled = value; }
    float max_valid_value() const override { return o_.max_valid_value; }
    void set_max_valid_value(float value) override { o_.max_valid_value = value; }
    bool max_valid_enabled() const override { return o_.max_valid_enabled; }
    void set_max_valid_enabled(bool value) override { o_.max_valid_enabled = value; }
    int alert_type() const override { return o_.alert_type; }
    void set_alert_type(int value) override { o_.alert_type = value; }
    AlertLevels alert_levels() const override { return o_.alert_levels; }
    void set_alert_levels(const AlertLevels& value) override { o_.alert_levels = value; }
    AlertLevelSwitches alert_levels_enabled() const override { return o_.alert_levels_enabled; }
    // Switching a level off leaves its number in alert_levels, and it is there again when the
    // level is switched on.
    void set_alert_levels_enabled(const AlertLevelSwitches& value) override { o_.alert_levels_enabled = value; }
    RelativeLevels alert_relative_levels() const override { return o_.alert_relative_levels; }
    void set_alert_relative_levels(const RelativeLevels& value) override { o_.alert_relative_levels = value; }
    RelativeLevelSwitches alert_relative_levels_enabled() const override { return o_.alert_relative_levels_enabled; }
    void set_alert_relative_levels_enabled(const RelativeLevelSwitches& value) override
    {
        o_.alert_relative_levels_enabled = value;
    }
    // Holds what was set last. It is not worked out from the levels or the alert type, so changing
    // those has no effect on it.
    AlertStatus alert_status() const override { return alert_status_; }
    void set_alert_status(AlertStatus value) override { alert_status_ = value; }

    // Weak for the same reason as the other parents: the point owns its specifications.
    std::weak_ptr<BasePoint> point;

private:
    int id_;
    QString name_;
    QString description_;
    bool locked_ = false;
    QDateTime changed_;
    // A new setting that exists in the options needs just a getter and a setter here, as storage
    // and default come with it.
    CaptureSpecOptions o_;
    AlertStatus alert_status_ = AlertStatus::DISABLED;
};

// Stands alone: it has no route and no specification, and every instance has the id 1. The order
// index is the one thing that varies.
class FakeRouteConnection final : public BaseRouteConnection {
public:
    int pellix_id() const override { return 1; }
    std::shared_ptr<BaseRoute> parent() const override { return nullptr; }
    std::shared_ptr<BaseCaptureSpecification> capture_specification() const override { return nullptr; }
    std::optional<int> order_index() const override { return order_index_; }
    void set_order_index(std::optional<int> index) override { order_index_ = index; }

private:
    // Starts as 0, which is a real position. A test of a connection without a position has to set
    // std::nullopt.
    std::optional<int> order_index_ = 0;
};

// Has the fixed id 0 and no fields, so it suits tests of the texts, the picture and the change
// time.
class FakeDiagram final : public BaseDiagram {
public:
    QString name() const override { return name_; }
    void set_name(const QString& value) override { name_ = value; }
    QString description() const override { return description_; }
    void set_description(const QString& value) override { description_ = value; }
    int pellix_id() const override { return 0; }
    std::shared_ptr<BaseUnit> parent() const override { return unit.lock(); }
    QList<std::shared_ptr<BaseField>> fields_list() const override { return {}; }
    // Empty until a picture is set, which lets a test tell a diagram without a picture from one
    // with an empty array.
    std::optional<ImageArray> image_array() const override { return image_; }
    // Takes an array and not an optional, so a picture can be replaced but not taken away again.
    void set_image_array(const ImageArray& value) override { image_ = value; }
    QDateTime last_change_datetime() const override { return changed_; }
    void set_last_change_datetime(const QDateTime& value) override { changed_ = value; }

    std::weak_ptr<BaseUnit> unit;

private:
    QString name_;
    QString description_;
    std::optional<ImageArray> image_;
    QDateTime changed_;
};

// A project holding measurements in memory, found by data key alone (whatever the parent).
// Members the tests here do not need throw; tests that need more derive from it.
class FakeProject : public BaseProject {
public:
    // The three parts are independent. An entry may hold scalars without raw data, and it is still
    // a measurement with a key of its own.
    struct Measurement {
        std::optional<RawData> raw{};
        ScalarValues scalars{};
        DataInfo info{};
    };

    // Filled by the test directly, since create_database is not supported.
    QList<std::shared_ptr<BaseDatabase>> databases;
    // Sorted by key, so the list of keys comes out in ascending order and not in the order of
    // insertion.
    QMap<QString, Measurement> measurements;
    // Listing the saved sets fails (there are none otherwise).
    bool sets_unreadable = false;
    // The buffer of the array get_raw_data handed out last.
    mutable const double* last_raw_buffer = nullptr;

    // Gives up the project's hold on its databases; those that a test still holds live on. The
    // measurements stay and can be read afterwards.
    void close() override { databases.clear(); }
    QList<std::shared_ptr<BaseDatabase>> databases_list() const override { return databases; }
    QString file_path() const override { return {}; }

    std::optional<RawData> get_raw_data(const std::shared_ptr<BaseObject>&, const QString& index) const override
    {
        // An unknown key throws here, before last_raw_buffer is touched, so the pointer then still
        // belongs to the previous call.
        std::optional<RawData> raw = measurement(index).raw;
        // The address comes from the copy that is about to be returned, and becomes null for a
        // measurement without raw data. It owns nothing: compare it, but do not read through it
        // once the array may be gone.
        last_raw_buffer = raw ? raw->data.data() : nullptr;
        return raw;
    }
    ScalarValues get_raw_scalar_data(const std::shared_ptr<BaseObject>&, const QString& index) const override
    {
        // Without scalars set, the result is a default ScalarValues; only an unknown key is an
        // error.
        return measurement(index).scalars;
    }
    DataInfo get_data_info(const std::shared_ptr<BaseObject>&, const QString& index) const override
    {
        return measurement(index).info;
    }

    // The helper is declared noreturn, so the functions below that have a result need no return
    // statement after it.
    std::shared_ptr<BaseDatabase> create_database(const DatabaseOptions&) override { unsupported(); }
    void delete_database(const std::shared_ptr<BaseDatabase>&, bool) override { unsupported(); }
    std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>&, const UnitOptions&) override
    {
        unsupported();
    }
    void delete_unit(const std::shared_ptr<BaseUnit>&, bool) override { unsupported(); }
    std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>&, const PointOptions&) override
    {
        unsupported();
    }
    void delete_point(const std::shared_ptr<BasePoint>&, bool) override { unsupported(); }
    std::shared_ptr<BaseCaptureSpecification> create_capture_spec(const std::shared_ptr<BasePoint>&,
                                                                  const CaptureSpecOptions&) override
    {
        unsupported();
    }
    void delete_capture_spec(const std::shared_ptr<BaseCaptureSpecification>&, bool) override { unsupported(); }
    std::shared_ptr<BaseDiagram> create_diagram(const std::shared_ptr<BaseUnit>&, const DiagramOptions&) override
    {
        unsupported();
    }
    void delete_diagram(const std::shared_ptr<BaseDiagram>&, bool) override { unsupported(); }
    std::shared_ptr<BaseField> create_field(const std::shared_ptr<BaseDiagram>&, const std::shared_ptr<BasePoint>&,
                                            const FieldOptions&) override
    {
        unsupported();
    }
    void delete_field(const std::shared_ptr<BaseField>&, bool) override { unsupported(); }
    std::shared_ptr<BaseRoute> create_route(const std::shared_ptr<BaseUnit>&, const RouteOptions&) override
    {
        unsupported();
    }
    void delete_route(const std::shared_ptr<BaseRoute>&, bool) override { unsupported(); }
    std::shared_ptr<BaseRouteConnection> create_route_connection(const std::shared_ptr<BaseRoute>&,
                                                                 const std::shared_ptr<BaseCaptureSpecification>&,
                                                                 std::optional<int>) override
    {
        unsupported();
    }
    void delete_route_connection(const std::shared_ptr<BaseRouteConnection>&, bool) override { unsupported(); }
    std::optional<QString> create_data(const std::shared_ptr<BaseObject>&, const ScalarValues&,
                                       const std::optional<DataArray>&, const DataOptions&) override
    {
        unsupported();
    }
    void delete_data(const std::shared_ptr<BaseObject>&, const QString&) override { unsupported(); }
    // Lists the keys of all measurements for whatever object is asked about, those without raw
    // data included.
    QStringList get_data_index_list(const std::shared_ptr<BaseObject>&) const override { return measurements.keys(); }
    bool data_exists(const std::shared_ptr<BaseObject>&, const QString& index) const override
    {
        // False means a measurement held without raw data. A key that is not held at all throws
        // instead of giving false.
        return measurement(index).raw.has_value();
    }
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>&, const QString&, const QString&) const override
    {
        // Parameters are not derived from the stored scalars or raw data; a test that needs them
        // overrides this in a derived class.
        unsupported();
    }
    bool get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>&,
                                             const QString&) const override
    {
        unsupported();
    }
    bool get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&) const override
    {
        unsupported();
    }
    void set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, bool) override
    {
        unsupported();
    }
    AlertStatus get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&) const override
    {
        unsupported();
    }
    void set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString&, AlertStatus) override
    {
        unsupported();
    }
    std::optional<QString> create_marker(const std::shared_ptr<BaseObject>&, const QString&, MarkerType, double,
                                         const MarkerOptions&) override
    {
        unsupported();
    }
    void delete_marker(const std::shared_ptr<BaseObject>&, const QString&, const QString&) override { unsupported(); }
    QStringList get_markers_indices(const std::shared_ptr<BaseObject>&, const QString&) const override
    {
        unsupported();
    }
    MarkerPosition get_marker_position(const std::shared_ptr<BaseObject>&, const QString&,
                                       const QString&) const override
    {
        unsupported();
    }
    ParameterValue get_marker_parameter(const std::shared_ptr<BaseObject>&, const QString&, const QString&,
                                        const QString&) const override
    {
        unsupported();
    }
    void set_marker_parameters(const std::shared_ptr<BaseObject>&, const QString&, const QString&,
                               const MarkerOptions&) override
    {
        unsupported();
    }
    bool calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>&, const QString&) override
    {
        unsupported();
    }
    // Sets cannot be created, which is why the list of their indices below has nothing to return.
    int create_set(SetType, const QString&, const QList<CurveRecord>&) override { unsupported(); }
    void update_set(int, const SetUpdate&) override { unsupported(); }
    void delete_set(int) override { unsupported(); }
    SetRecord get_set(int) const override { unsupported(); }
    QString get_set_name(int) const override { unsupported(); }
    SetType get_set_type(int) const override { unsupported(); }
    QDateTime get_set_datetime(int) const override { unsupported(); }
    QList<int> get_set_indices_list() const override
    {
        // Lets a test choose between a project without sets, which gives an empty list, and one
        // whose sets cannot be listed, which throws.
        if (sets_unreadable)
            unsupported();
        return {};
    }
    int project_version() const override { return 1; }
    // Succeeds without doing anything, and the version stays 1.
    void update_project() override {}

private:
    // The reference points into the map and holds until the map changes. The callers above copy
    // what they need before returning.
    const Measurement& measurement(const QString& index) const
    {
        // find adds nothing for an unknown key, and its iterator gives the stored value itself.
        // QMap::value would give a temporary, to which no reference could be returned.
        const auto found = measurements.find(index);
        if (found == measurements.end())
            throw Error(QStringLiteral("The fake project holds no measurement ") + index);
        return *found;
    }
    // Throws the same Error type as an unknown measurement, so the two differ only in their
    // message.
    [[noreturn]] static void unsupported() { throw Error(QStringLiteral("Not held by the fake project")); }
};

}  // namespace tervalis::testing
