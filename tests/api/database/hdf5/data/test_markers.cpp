// Markers of measurements.

#include "data_test.h"

#include "api/database/base/fakes.h"

namespace tervalis::testing {
namespace {

using h5::Type;
using Markers = KeyedEntries;

// Numbers freed by a deletion are handed out again, so a marker key kept by a caller after the
// deletion may later name a different marker.
TEST_F(Markers, KeysReuseTheSmallestFreeNumber)
{
    const QString key = measure(at(8));
    auto& p = project();
    for (const char* expected : {"0", "1", "2"})
        EXPECT_EQ(p.create_marker(spec(), key, MarkerType::DATA_INDEX, 1.0), QLatin1String(expected));
    p.delete_marker(spec(), key, QStringLiteral("1"));
    // With 0 and 2 left, the gap at 1 is filled first, then 3 follows. The default name is the key
    // plus one: key 1 gives "M2" although two markers are held at that moment, so the name does
    // not come from their count.
    const struct {
        const char* key;
        const char* name;
    } next[] = {{"1", "M2"}, {"3", "M4"}};
    for (const auto& n : next) {
        const std::optional<QString> marker = p.create_marker(spec(), key, MarkerType::DATA_INDEX, 1.0);
        EXPECT_EQ(marker, QLatin1String(n.key));
        EXPECT_EQ(p.get_marker_parameter(spec(), key, *marker, QStringLiteral("name")),
                  ParameterValue(QString::fromLatin1(n.name)));
    }
    // The object expression is evaluated before the arguments, so spec() is already looked up in
    // the reopened project and not in the one just closed.
    EXPECT_EQ(fixture.reopen().get_markers_indices(spec(), key), (QStringList{"0", "1", "2", "3"}));
}

TEST_F(Markers, KeysListInCharacterOrder)
{
    const QString key = measure(at(8));
    EXPECT_EQ(project().get_markers_indices(spec(), key), QStringList());
    // Twelve markers are the least that give both "10" and "11", which sort between "1" and "2". A
    // caller that wants them by number has to sort the list itself.
    for (int i = 0; i < 12; ++i)
        project().create_marker(spec(), key, MarkerType::DATA_INDEX, double(i));
    EXPECT_EQ(project().get_markers_indices(spec(), key),
              (QStringList{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7", "8", "9"}));
}

TEST_F(Markers, MarkersKeepKindPositionNameAndDescription)
{
    const QString key = measure(at(8));
    // An unset name gets the default, while a name that is set but empty is kept: the second
    // marker has key 1 and would otherwise be called "M2". An unset description is stored as empty
    // text.
    const struct {
        MarkerOptions options;
        double position;
        const char* name;
        const char* description;
    } cases[] = {
        {{}, 12.0, "M1", ""},
        {{QString(), std::nullopt}, 7.5, "", ""},
        {{QStringLiteral("Подшипник"), QStringLiteral("первая\nвторая")}, 3200.0, "Подшипник", "первая\nвторая"},
    };
    QStringList markers;
    for (const auto& c : cases)
        markers.append(*project().create_marker(spec(), key, MarkerType::DATA_INDEX, c.position, c.options));
    auto& reopened = fixture.reopen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const QString& marker = markers[qsizetype(i)];
        const h5::Dataset stored = measurement(key).open_group(hdf5::layout::MARKERS).open_dataset(marker);
        // A marker is a dataset without values; what it holds sits in its four attributes, whose
        // types are fixed here because the file format depends on them.
        EXPECT_TRUE(stored.is_empty());
        EXPECT_EQ(stored.type(), Type::FLOAT32);
        EXPECT_EQ(stored.attribute_names(), (std::vector<std::string>{"description", "name", "position", "type"}));
        EXPECT_EQ(stored.attribute_info("type").type, Type::INT64);
        EXPECT_EQ(stored.attribute_info("position").type, Type::FLOAT64);
        EXPECT_EQ(stored.attribute_info("name").type, Type::TEXT);
        EXPECT_EQ(stored.attribute_info("description").type, Type::TEXT);

        EXPECT_EQ(reopened.get_marker_position(spec(), key, marker), MarkerPosition(c.position));
        // The kind comes back as a plain integer, 0 for DATA_INDEX, and not as the enumeration.
        EXPECT_EQ(reopened.get_marker_parameter(spec(), key, marker, QStringLiteral("type")), ParameterValue(qint64(0)));
        EXPECT_EQ(reopened.get_marker_parameter(spec(), key, marker, QStringLiteral("position")),
                  ParameterValue(c.position));
        EXPECT_EQ(reopened.get_marker_parameter(spec(), key, marker, QStringLiteral("name")),
                  ParameterValue(QString::fromUtf8(c.name)));
        EXPECT_EQ(reopened.get_marker_parameter(spec(), key, marker, QStringLiteral("description")),
                  ParameterValue(QString::fromUtf8(c.description)));
    }
    EXPECT_THROW(reopened.get_marker_parameter(spec(), key, markers[0], QStringLiteral("colour")), hdf5::StoreError);
}

TEST_F(Markers, APositionStoredAsAPairReadsBackAsThePair)
{
    const QString key = measure(at(8));
    // The marker is first made in the usual way with a single number; the attribute is then
    // overwritten in the file, since create_marker is given one double here.
    const QString marker = *project().create_marker(spec(), key, MarkerType::DATA_INDEX, 0.0);
    // Another writer's form: an array of two 64-bit floats.
    measurement(key).open_group(hdf5::layout::MARKERS).open(marker).replace_attribute(
        "position", std::vector<double>{120.5, 3.25});
    auto& reopened = fixture.reopen();
    // The same stored pair has two forms for callers: a std::pair from the position getter and a
    // list of two numbers from the general parameter getter.
    EXPECT_EQ(reopened.get_marker_position(spec(), key, marker), MarkerPosition(std::pair(120.5, 3.25)));
    EXPECT_EQ(reopened.get_marker_parameter(spec(), key, marker, QStringLiteral("position")),
              ParameterValue(QList<double>{120.5, 3.25}));
}

TEST_F(Markers, EditsChangeOnlyWhatTheyAreGiven)
{
    const QString key = measure(at(8));
    const QString marker = *project().create_marker(spec(), key, MarkerType::DATA_INDEX, 5.0,
                                                    {QStringLiteral("A"), QStringLiteral("a")});
    // The steps build on each other, so a row also states what earlier rows left: the second keeps
    // "B" from the first. An unset field leaves the stored text alone, an empty one clears it.
    const struct {
        MarkerOptions edit;
        const char* name;
        const char* description;
    } steps[] = {
        {{QStringLiteral("B"), std::nullopt}, "B", "a"},
        {{std::nullopt, QStringLiteral("b\nc")}, "B", "b\nc"},
        {{}, "B", "b\nc"},
        {{QString(), QString()}, "", ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        project().set_marker_parameters(spec(), key, marker, s.edit);
        EXPECT_EQ(project().get_marker_parameter(spec(), key, marker, QStringLiteral("name")),
                  ParameterValue(QString::fromLatin1(s.name)));
        EXPECT_EQ(project().get_marker_parameter(spec(), key, marker, QStringLiteral("description")),
                  ParameterValue(QString::fromLatin1(s.description)));
        EXPECT_EQ(project().get_marker_position(spec(), key, marker), MarkerPosition(5.0));
    }
}

TEST_F(Markers, OnlyMeasurementsOfCaptureSpecificationsTakeMarkers)
{
    // A database can hold measurements of its own, but markers on them are declined with an empty
    // result and not an exception, and listing them gives an empty list. A capture specification
    // that is not this project's own type is declined in the same way.
    const auto database = first_database(project());
    const QString key = *project().create_data(database, {}, std::nullopt, taken(at(8)));
    EXPECT_EQ(project().create_marker(database, key, MarkerType::DATA_INDEX, 1.0), std::nullopt);
    EXPECT_EQ(project().get_markers_indices(database, key), QStringList());
    EXPECT_EQ(project().create_marker(std::make_shared<FakeCaptureSpec>(), key, MarkerType::DATA_INDEX, 1.0),
              std::nullopt);
}

TEST_F(Markers, AMarkerKeyThatNamesNoMarkerFails)
{
    const QString key = measure(at(8));
    project().create_marker(spec(), key, MarkerType::DATA_INDEX, 1.0);
    const Snapshot before = snapshot(project());
    // The measurement has marker "0" alone, so "1" is a well-formed key that names nothing and
    // gives NotFoundError. The key with a slash further down is refused as a key, with StoreError.
    const QString missing = QStringLiteral("1");
    EXPECT_THROW(project().delete_marker(spec(), key, missing), h5::NotFoundError);
    EXPECT_THROW(project().get_marker_position(spec(), key, missing), h5::NotFoundError);
    EXPECT_THROW(project().get_marker_parameter(spec(), key, missing, QStringLiteral("name")), h5::NotFoundError);
    EXPECT_THROW(project().set_marker_parameters(spec(), key, missing, {QStringLiteral("X"), std::nullopt}),
                 h5::NotFoundError);
    EXPECT_THROW(project().delete_marker(spec(), key, QStringLiteral("0/..")), hdf5::StoreError);
    EXPECT_EQ(snapshot(project()), before);
}

TEST_F(Markers, AMarkerOfAnotherKindHasNoPosition)
{
    const QString key = measure(at(8));
    const QString marker = *project().create_marker(spec(), key, MarkerType::DATA_INDEX, 9.0);
    // The kind is changed behind the project's back to a number that is no known marker kind. The
    // position getter then answers 0.0 although 9.0 is still stored, while asking for the kind
    // itself throws.
    measurement(key).open_group(hdf5::layout::MARKERS).open(marker).replace_attribute("type", 5);
    EXPECT_EQ(project().get_marker_position(spec(), key, marker), MarkerPosition(0.0));
    EXPECT_THROW(project().get_marker_parameter(spec(), key, marker, QStringLiteral("type")), hdf5::StoreError);
}

TEST_F(Markers, AFailedCreationLeavesNoMarkerBehind)
{
    const QString key = measure(at(8));
    const Snapshot before = snapshot(project());
    for (const char* step : {"type", "position", "name", "description"}) {
        SCOPED_TRACE(step);
        // The fault is in force for one pass of the loop only, so the creation after the loop runs
        // undisturbed. That it gets key "0" shows that the failed attempts used up no number.
        ScopedInstance<hdf5::detail::WriteFault> fault(std::make_unique<FailAt>(step));
        EXPECT_THROW(project().create_marker(spec(), key, MarkerType::DATA_INDEX, 1.0), Error);
        EXPECT_EQ(snapshot(project()), before);
    }
    EXPECT_EQ(project().create_marker(spec(), key, MarkerType::DATA_INDEX, 1.0), QStringLiteral("0"));
}

}  // namespace
}  // namespace tervalis::testing
