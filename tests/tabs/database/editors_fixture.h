/*
 * Gives editor tests a real project in a temporary folder together with doubles for what would
 * make them vary: time, random numbers, the cropping dialog and failing writes. EditorTest owns
 * the doubles through instance holders and keeps plain pointers to some of them, so that a test
 * can adjust them while the editors run. Changes made through the controller reach the store by
 * way of FaultyProject, which can make one route connection write fail. Plant keeps handles to the
 * objects built beforehand.
 */
#pragma once

// The object editors on a real project file: a controller whose store can be told to fail at
// its k-th write of route connections, a fixed clock and a seeded random source, and a plant
// built through the store.

#include "api/database/base/base.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "config/config.h"
#include "controls/project.h"
#include "tabs/database/editorform.h"
#include "tabs/widgets/tab.h"
#include "utils/instance.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace tervalis::testing {

// Forwards everything to the store's project; the `fail_at`-th creation or deletion of a route
// connection (counted from 1 in `writes`) throws instead, once.
class FaultyProject final : public BaseProject {
public:
    // The inner project must not be null: the calls below go through it without a check.
    explicit FaultyProject(std::shared_ptr<BaseProject> inner) : inner_(std::move(inner)) {}

    // The default 0 makes no write fail, since writes is already 1 when it is first compared.
    int fail_at = 0;
    // Runs on from the creation of the wrapper and is not reset by a failure. To hit the second
    // write from now, set fail_at to writes + 2.
    int writes = 0;

    void close() override { inner_->close(); }
    // The objects handed out are the inner project's own, not wrapped, so anything called directly
    // on them goes past the counter.
    QList<std::shared_ptr<BaseDatabase>> databases_list() const override { return inner_->databases_list(); }
    QString file_path() const override { return inner_->file_path(); }
    std::shared_ptr<BaseDatabase> create_database(const DatabaseOptions& o) override
    {
        return inner_->create_database(o);
    }
    void delete_database(const std::shared_ptr<BaseDatabase>& d, bool r) override { inner_->delete_database(d, r); }
    std::shared_ptr<BaseUnit> create_unit(const std::shared_ptr<BaseDatabase>& d, const UnitOptions& o) override
    {
        return inner_->create_unit(d, o);
    }
    void delete_unit(const std::shared_ptr<BaseUnit>& u, bool r) override { inner_->delete_unit(u, r); }
    std::shared_ptr<BasePoint> create_point(const std::shared_ptr<BaseUnit>& u, const PointOptions& o) override
    {
        return inner_->create_point(u, o);
    }
    void delete_point(const std::shared_ptr<BasePoint>& p, bool r) override { inner_->delete_point(p, r); }
    std::shared_ptr<BaseCaptureSpecification> create_capture_spec(const std::shared_ptr<BasePoint>& p,
                                                                  const CaptureSpecOptions& o) override
    {
        return inner_->create_capture_spec(p, o);
    }
    void delete_capture_spec(const std::shared_ptr<BaseCaptureSpecification>& s, bool r) override
    {
        inner_->delete_capture_spec(s, r);
    }
    std::shared_ptr<BaseDiagram> create_diagram(const std::shared_ptr<BaseUnit>& u, const DiagramOptions& o) override
    {
        return inner_->create_diagram(u, o);
    }
    void delete_diagram(const std::shared_ptr<BaseDiagram>& d, bool r) override { inner_->delete_diagram(d, r); }
    // Fields are forwarded uncounted, like the other objects apart from route connections, so
    // preparing a diagram does not shift the write that is to fail.
    std::shared_ptr<BaseField> create_field(const std::shared_ptr<BaseDiagram>& d, const std::shared_ptr<BasePoint>& p,
                                            const FieldOptions& o) override
    {
        return inner_->create_field(d, p, o);
    }
    void delete_field(const std::shared_ptr<BaseField>& f, bool r) override { inner_->delete_field(f, r); }
    std::shared_ptr<BaseRoute> create_route(const std::shared_ptr<BaseUnit>& u, const RouteOptions& o) override
    {
        return inner_->create_route(u, o);
    }
    void delete_route(const std::shared_ptr<BaseRoute>& r, bool rec) override { inner_->delete_route(r, rec); }
    std::shared_ptr<BaseRouteConnection> create_route_connection(const std::shared_ptr<BaseRoute>& r,
                                                                 const std::shared_ptr<BaseCaptureSpecification>& s,
                                                                 std::optional<int> order) override
    {
        // Counted before forwarding: when this throws, the inner project has not been called and
        // the connection does not exist.
        count_write();
        return inner_->create_route_connection(r, s, order);
    }
    void delete_route_connection(const std::shared_ptr<BaseRouteConnection>& c, bool r) override
    {
        // Shares the counter with creation. If an editor deletes two connections and then creates
        // three, fail_at = writes + 3 lets both deletions through and stops the first creation.
        count_write();
        inner_->delete_route_connection(c, r);
    }
    std::optional<QString> create_data(const std::shared_ptr<BaseObject>& p, const ScalarValues& s,
                                       const std::optional<DataArray>& d, const DataOptions& o) override
    {
        return inner_->create_data(p, s, d, o);
    }
    void delete_data(const std::shared_ptr<BaseObject>& p, const QString& i) override { inner_->delete_data(p, i); }
    QStringList get_data_index_list(const std::shared_ptr<BaseObject>& p) const override
    {
        return inner_->get_data_index_list(p);
    }
    bool data_exists(const std::shared_ptr<BaseObject>& p, const QString& i) const override
    {
        return inner_->data_exists(p, i);
    }
    std::optional<RawData> get_raw_data(const std::shared_ptr<BaseObject>& p, const QString& i) const override
    {
        return inner_->get_raw_data(p, i);
    }
    ScalarValues get_raw_scalar_data(const std::shared_ptr<BaseObject>& p, const QString& i) const override
    {
        return inner_->get_raw_scalar_data(p, i);
    }
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>& p, const QString& i,
                                      const QString& n) const override
    {
        return inner_->get_data_parameter(p, i, n);
    }
    DataInfo get_data_info(const std::shared_ptr<BaseObject>& p, const QString& i) const override
    {
        return inner_->get_data_info(p, i);
    }
    bool get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>& s,
                                             const QString& i) const override
    {
        return inner_->get_data_parameters_validity_status(s, i);
    }
    bool get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& s,
                                     const QString& i) const override
    {
        return inner_->get_data_reliability_status(s, i);
    }
    // Status changes of measurements are forwarded without counting, as are the marker and set
    // calls further down.
    void set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>& s, const QString& i,
                                     bool v) override
    {
        inner_->set_data_reliability_status(s, i, v);
    }
    AlertStatus get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& s,
                                      const QString& i) const override
    {
        return inner_->get_data_alert_status(s, i);
    }
    void set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>& s, const QString& i,
                               AlertStatus a) override
    {
        inner_->set_data_alert_status(s, i, a);
    }
    std::optional<QString> create_marker(const std::shared_ptr<BaseObject>& p, const QString& d, MarkerType t,
                                         double pos, const MarkerOptions& o) override
    {
        return inner_->create_marker(p, d, t, pos, o);
    }
    void delete_marker(const std::shared_ptr<BaseObject>& p, const QString& d, const QString& m) override
    {
        inner_->delete_marker(p, d, m);
    }
    QStringList get_markers_indices(const std::shared_ptr<BaseObject>& p, const QString& d) const override
    {
        return inner_->get_markers_indices(p, d);
    }
    MarkerPosition get_marker_position(const std::shared_ptr<BaseObject>& p, const QString& d,
                                       const QString& m) const override
    {
        return inner_->get_marker_position(p, d, m);
    }
    ParameterValue get_marker_parameter(const std::shared_ptr<BaseObject>& p, const QString& d, const QString& m,
                                        const QString& n) const override
    {
        return inner_->get_marker_parameter(p, d, m, n);
    }
    void set_marker_parameters(const std::shared_ptr<BaseObject>& p, const QString& d, const QString& m,
                               const MarkerOptions& o) override
    {
        inner_->set_marker_parameters(p, d, m, o);
    }
    bool calculate_data_reliability(const std::shared_ptr<BaseCaptureSpecification>& s, const QString& d) override
    {
        return inner_->calculate_data_reliability(s, d);
    }
    int create_set(SetType t, const QString& n, const QList<CurveRecord>& l) override
    {
        return inner_->create_set(t, n, l);
    }
    void update_set(int i, const SetUpdate& u) override { inner_->update_set(i, u); }
    void delete_set(int i) override { inner_->delete_set(i); }
    SetRecord get_set(int i) const override { return inner_->get_set(i); }
    QString get_set_name(int i) const override { return inner_->get_set_name(i); }
    SetType get_set_type(int i) const override { return inner_->get_set_type(i); }
    QDateTime get_set_datetime(int i) const override { return inner_->get_set_datetime(i); }
    QList<int> get_set_indices_list() const override { return inner_->get_set_indices_list(); }
    int project_version() const override { return inner_->project_version(); }
    void update_project() override { inner_->update_project(); }
    // Saving is not a counted write either, so a project can still be saved after the planned
    // failure.
    void save() override { inner_->save(); }

private:
    // The increment comes first and the test is for equality, so the failure happens once: with
    // fail_at = 2, write 1 passes, write 2 throws, and write 3 passes again, as a retry would
    // need.
    void count_write()
    {
        if (++writes == fail_at)
            throw Error(QStringLiteral("The disk is full"));
    }

    // Shared ownership keeps the store's project alive as long as the wrapper.
    std::shared_ptr<BaseProject> inner_;
};

class FixedClock final : public EditorClock {
public:
    // Returns the same moment however long the test takes, until the test assigns another one to
    // time.
    QDateTime now() const override { return time; }
    // Given without a time zone, so it is local time, in the zone that the test main sets.
    QDateTime time{QDate(2025, 4, 2), QTime(9, 30, 15)};
};

// Numbers that look random but repeat from run to run, so tests can expect exact results.
class SeededRandom final : public EditorRandom {
public:
    // Both ends are included here, while QRandomGenerator leaves out the upper one, hence the + 1:
    // bounded(1, 6) asks for 1 up to but not including 7. high must be below the largest int, or
    // the sum overflows.
    int bounded(int low, int high) override { return int(generator.bounded(low, high + 1)); }
    // The seed fixes the sequence, but a value also depends on how many were drawn before it: one
    // more draw in an editor shifts the ones that follow.
    QRandomGenerator generator{29};
};

// The pictures a test's cropper hands out; nullopt stands for a cancelled dialog.
class ScriptedCropper final : public ImageCropperRunner {
public:
    // Opens no dialog and ignores the parent widget. The run is counted even when the answer is a
    // cancellation.
    std::optional<QImage> crop(QWidget*) override
    {
        ++runs;
        return result;
    }
    // Empty at first, so a test that sets nothing plays a user who cancels. A picture set here is
    // handed out at every run until it is replaced.
    std::optional<QImage> result;
    int runs = 0;
};

// A 496 x 377 RGB picture of one colour.
QImage diagram_picture(QColor color);

// The plant: database "Plant" with unit "Pump" (points P1 with S1, S2, S3; P2 with S4; P3 with
// S5, S6), diagram "Front" of the unit with a picture and fields of P1 at (10, 20)/(40, 50) and
// of P2, and route "Walk" visiting S1, S2, S4.
struct Plant {
    std::shared_ptr<BaseDatabase> database;
    std::shared_ptr<BaseUnit> unit;
    // In the order of creation: index 0 is P1, 1 is P2 and 2 is P3.
    QList<std::shared_ptr<BasePoint>> points;
    // One flat list over the points: 0 to 2 are S1 to S3 of P1, 3 is S4 of P2, 4 and 5 are S5 and
    // S6 of P3.
    QList<std::shared_ptr<BaseCaptureSpecification>> specs;
    std::shared_ptr<BaseDiagram> diagram;
    std::shared_ptr<BaseRoute> route;
};

// GoogleTest makes a new fixture object for each test, so every test starts with its own folder,
// project and counters.
class EditorTest : public ::testing::Test {
public:
    EditorTest();
    ~EditorTest() override;

    ProjectControl& control() { return *control_; }
    // Refers to the project created or loaded last. Fetch it again after the controller has opened
    // another one, as a reference kept from before would point to the old wrapper.
    FaultyProject& store() { return *faulty_; }
    // Gives the concrete type, so that a test can move the time which the editors read.
    FixedClock& clock() { return *clock_; }
    ScriptedCropper& cropper() { return *cropper_; }
    const Plant& plant() const { return plant_; }

    // The editor of the node's default content, in a tab frame, as the central area builds it.
    std::unique_ptr<TabWidget> open(std::shared_ptr<BaseNode> node);
    // How many object signals the controller emitted so far.
    int announcements() const;

private:
    // Declared first because the configuration path is built from it. Members are destroyed in
    // reverse order, so the folder is removed after the objects that use files in it.
    QTemporaryDir dir_;
    ScopedInstance<Config> config_;
    ScopedInstance<PellixDescription> description_;
    // Not owned: clock_holder_ deletes the clock. It has to stay declared before the holder, whose
    // initializer reads it.
    FixedClock* clock_;
    ScopedInstance<EditorClock> clock_holder_;
    ScopedInstance<EditorRandom> random_;
    // The same pairing as for the clock, with the same need to come before its holder.
    ScriptedCropper* cropper_;
    ScopedInstance<ImageCropperRunner> cropper_holder_;
    ProjectControl* control_ = nullptr;
    // Owns the controller. It is held by pointer because it can be filled in only in the
    // constructor's body, once the controller has been made.
    std::unique_ptr<ScopedInstance<ProjectControl>> control_instance_;
    // Not owned: the wrapper belongs to the shared pointer returned to the controller. It is null
    // until a project has been created or loaded.
    FaultyProject* faulty_ = nullptr;
    Plant plant_;
    // The spies are held by pointer so that they can start after the plant is built and end before
    // the project is closed.
    std::unique_ptr<QSignalSpy> created_;
    std::unique_ptr<QSignalSpy> changed_;
    std::unique_ptr<QSignalSpy> deleted_;
};

}  // namespace tervalis::testing
