/*
 * Sets up a temporary project for report tests and supplies what a report generator needs besides
 * it. The constructor creates the database, and the add functions hang units, points, diagrams,
 * capture specifications and measurements below it, each taking the parent returned by an earlier
 * call. request() gathers the project, the description and the recording pictures, and write()
 * runs a generator on such a request and reads its file back. A request points into the fixture,
 * so the fixture has to outlive it.
 */
#include "reportfixture.h"

#include "api/database/hdf5/hdf5.h"
#include "h5/object.h"

#include <QBuffer>
#include <QImage>

namespace tervalis::testing {

namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so without the fill its pixels would be arbitrary.
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

// Called after the call has been recorded, so the list size is the number of the current call.
// With fail_at at 2 the second call throws and still appears in calls, while a third would
// succeed. Diagrams and plots share the count.
void RecordingPictures::count()
{
    if (fail_at > 0 && calls.size() == fail_at)
        throw Error(QStringLiteral("picture failed"));
}

QByteArray RecordingPictures::diagram_image(const std::shared_ptr<BaseDiagram>& diagram)
{
    calls.append(QStringLiteral("diagram ") + diagram->name());
    count();
    return png(image_width, image_height);
}

QByteArray RecordingPictures::plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                         const QString& data_key, PlotKind kind)
{
    calls.append(QStringLiteral("plot %1 %2 %3")
                     .arg(spec->name(), data_key, kind == PlotKind::SPECTRUM ? QStringLiteral("spectrum")
                                                                             : QStringLiteral("waveform")));
    count();
    return png(1280, 960);
}

// Members are built in the order of their declaration, so the description and the clock exist
// before the project, and on destruction database_ is released before the temporary project goes.
ReportFixture::ReportFixture()
    : description_(std::make_unique<PellixDescription>()),
      clock_(std::make_unique<FixedReportClock>()),
      temporary_({0, 0, 0, 0}, QStringLiteral("plant.tvp"))
{
    DatabaseOptions options;
    // A Cyrillic name takes non-ASCII text through the store and into the reports.
    options.name = QStringLiteral("Цех 1");
    options.collector_units_types = {1, 1, 1, 1, 1, 1, 1};
    database_ = project().create_database(options);
}

std::shared_ptr<BaseUnit> ReportFixture::add_unit(const QString& name, const QString& description)
{
    UnitOptions options;
    options.name = name;
    options.description = description;
    return project().create_unit(database_, options);
}

std::shared_ptr<BasePoint> ReportFixture::add_point(const std::shared_ptr<BaseUnit>& unit, const QString& name,
                                                    const QString& description)
{
    PointOptions options;
    options.name = name;
    options.description = description;
    return project().create_point(unit, options);
}

std::shared_ptr<BaseDiagram> ReportFixture::add_diagram(const std::shared_ptr<BaseUnit>& unit, const QString& name)
{
    DiagramOptions options;
    options.name = name;
    return project().create_diagram(unit, options);
}

std::shared_ptr<BaseCaptureSpecification> ReportFixture::add_spec(const std::shared_ptr<BasePoint>& point,
                                                                  const QString& name, CaptureSpecOptions options)
{
    // The name argument replaces any name already in the options.
    options.name = name;
    return project().create_capture_spec(point, options);
}

// Copies the capture settings from the specification, so the measurement matches its parent.
// Returns the key the store gave it, which set_data_attribute takes to find it again.
QString ReportFixture::add_measurement(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                       const Measurement& measurement)
{
    DataOptions options;
    options.id = measurement.id;
    options.datetime = measurement.time;
    options.capt_type = spec->capt_type();
    options.capt_units_type = spec->capt_units_type();
    options.capt_range_type = spec->capt_range_type();
    options.capt_resolution_type = spec->capt_resolution_type();
    options.capt_parameters = spec->capt_parameters();
    // Stays empty unless the measurement asks for an array; then only the scalar values are passed
    // on.
    std::optional<DataArray> array;
    if (measurement.with_array)
        array = DataArray{{1.0, 2.0, 3.0, 2.0}, {}};
    const std::optional<QString> key = project().create_data(spec, measurement.values, array, options);
    if (!key)
        throw Error(QStringLiteral("measurement not stored"));
    return *key;
}

// Writes straight into the HDF5 group, below DATA and the measurement's key, so a test can store
// values that add_measurement has no field for. The specification has to be one of the HDF5 store,
// as the cast gives null for any other.
void ReportFixture::set_data_attribute(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& key,
                                       const char* name, const h5::Value& value)
{
    auto stored = std::dynamic_pointer_cast<hdf5::CaptureSpec>(spec);
    h5::Object measurement = stored->h5_group().open_group("DATA").open(key.toStdString());
    measurement.write_attribute(name, value);
}

ReportRequest ReportFixture::request()
{
    ReportRequest request;
    request.file_path = report_path();
    request.project = temporary_.shared();
    request.database = database_;
    request.pellix_description = &description_.get();
    request.pictures = &pictures;
    return request;
}

// Reads back the path in the request, not report_path(), so a test may send the report elsewhere.
ReadDocument ReportFixture::write(void (*generate)(const ReportRequest&), const ReportRequest& request)
{
    generate(request);
    return read_docx(request.file_path);
}

CaptureSpecOptions spec_options(int capt_type, int capt_units_type)
{
    CaptureSpecOptions options;
    options.capt_type = capt_type;
    options.capt_units_type = capt_units_type;
    options.capt_range_type = 0;
    // Type 4 starts at range 2, every other type at 0.
    if (capt_type == 4)
        options.capt_range_type = 2;
    return options;
}

// All dates fall in March 2025, the month of FixedReportClock, which stands at 09:05:02 on the
// 7th: at(7, 9) is just before that moment and at(8, 0) after it.
QDateTime at(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
}

}  // namespace tervalis::testing
