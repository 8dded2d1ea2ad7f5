// Diagrams of a unit with their pictures, and the fields that place points on them.

#include "store_test.h"

#include <QImage>

namespace tervalis::testing {
namespace {

using h5::Type;

// Checks how diagrams, their pictures and their fields are kept in an HDF5 project, both on live
// objects and after the file is opened again. The tests build a small project, act through the
// project's create and delete calls, and then look at the result from two sides: the getters of
// the tree and the raw groups, types and names in the file. Most picture tests compare against a
// pattern made from a seed, so one number identifies the expected bytes. Handles taken before a
// reopen belong to the old tree, and units, points and diagrams are fetched anew after it.
const QList<qsizetype> picture_shape{image_height, image_width, image_channels};

// A picture of the diagram size whose values follow a pattern of `seed`.
ImageArray picture(int seed)
{
    // The shape is rows, columns, channels, so the buffer holds 377 * 496 * 3 = 560976 bytes, one
    // per channel value.
    ImageArray array{picture_shape, QByteArray(qsizetype(image_height) * image_width * image_channels, '\0')};
    for (qsizetype i = 0; i < array.values.size(); ++i)
        array.values[i] = char((i * 7 + seed) % 251);
    // Values run from 0 to 250. A row has 1488 values, which is no multiple of 251, so
    // neighbouring rows differ and a shifted or reordered copy does not compare equal. Seeds 2 and
    // 3 differ at each position.
    return array;
}

std::shared_ptr<hdf5::Diagram> as_diagram(const std::shared_ptr<BaseDiagram>& diagram)
{
    // The result shares ownership with the argument and is null when the object is of another
    // class. Callers dereference it at once, so pass only what the HDF5 project created.
    return std::dynamic_pointer_cast<hdf5::Diagram>(diagram);
}

std::shared_ptr<hdf5::Field> as_field(const std::shared_ptr<BaseField>& field)
{
    return std::dynamic_pointer_cast<hdf5::Field>(field);
}

TEST(StoreDiagrams, CreationWritesTheDefaultsAndTheOptions)
{
    // The third number is how many points the unit gets; two are needed here, one for each field
    // created below.
    TemporaryProject fixture({1, 1, 2, 0});
    {
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto points = unit->points();
        const auto plain = as_diagram(project.create_diagram(unit));
        EXPECT_EQ(group_name(*plain), QStringLiteral("0"));
        EXPECT_EQ(stored_type(*plain, "pellix_id"), Type::UINT16);
        EXPECT_EQ(stored_type(*plain, "field_index_counter"), Type::UINT16);
        // Read before the first field is created. The diagram counter on the next line is already
        // 1, because the counter holds the next identifier and this diagram took 0.
        EXPECT_EQ(plain->get_value("field_index_counter")->to_int(), 0);
        EXPECT_EQ(unit->get_value("diagram_index_counter")->to_int(), 1);
        const h5::Dataset image = plain->h5_group().open_dataset("image");
        EXPECT_EQ(image.dims(), (std::vector<std::size_t>{377, 496, 3}));
        EXPECT_EQ(image.type(), Type::UINT8);
        const auto field = as_field(project.create_field(plain, points[0]));
        EXPECT_EQ(group_name(*field), QStringLiteral("0"));
        // A field is stored as a dataset, unlike a diagram, which is a group holding its image and
        // its fields.
        EXPECT_TRUE(field->h5_object().is_dataset());
        for (const char* coordinate : {"point_x", "point_y", "field_x", "field_y"})
            EXPECT_EQ(stored_type(*field, coordinate), Type::UINT16) << coordinate;
        // The link to the point is an HDF5 object reference, which means nothing by itself, so it
        // is resolved to a path in the same file and the paths are compared.
        EXPECT_EQ(project.h5_file().path_of(field->get_value("point_id")->to_reference()),
                  points[0]->h5_object().path());

        const auto given = project.create_diagram(
            unit, {.name = QStringLiteral("D"), .description = QStringLiteral("схема"), .image_array = picture(1)});
        project.create_field(given, points[1], {.point_x = 1, .point_y = 2, .field_x = 3, .field_y = 4});
    }
    auto& project = fixture.reopen();
    const auto unit = first_unit(project);
    const auto points = unit->points();
    ASSERT_EQ(unit->diagrams_count(), 2);
    const auto plain = unit->diagrams().first();
    EXPECT_EQ(plain->pellix_id(), 0);
    // Qt treats a null and an empty QString as equal, so this accepts either for a name that was
    // not given.
    EXPECT_EQ(plain->name(), QString());
    EXPECT_EQ(plain->description(), QString());
    // Without a picture option the dataset reads as zeros in full size; picture(0) serves only for
    // its length here.
    EXPECT_EQ(plain->image_array(), (ImageArray{picture_shape, QByteArray(picture(0).values.size(), '\0')}));
    ASSERT_EQ(plain->fields_count(), 1);
    const auto field = plain->fields().first();
    // Pointers are compared, not values: the loaded field must lead to the very point object that
    // the unit lists.
    EXPECT_EQ(field->point().get(), points[0].get());
    EXPECT_EQ(field->parent().get(), plain.get());
    EXPECT_EQ((std::array{field->point_x(), field->point_y(), field->field_x(), field->field_y()}),
              (std::array{0, 0, 0, 0}));

    const auto given = unit->diagrams().last();
    EXPECT_EQ(given->pellix_id(), 1);
    EXPECT_EQ(given->parent().get(), unit.get());
    EXPECT_EQ(given->name(), QStringLiteral("D"));
    EXPECT_EQ(given->description(), QStringLiteral("схема"));
    EXPECT_EQ(given->image_array(), picture(1));
    const auto placed = given->fields().first();
    EXPECT_EQ(placed->point().get(), points[1].get());
    EXPECT_EQ((std::array{placed->point_x(), placed->point_y(), placed->field_x(), placed->field_y()}),
              (std::array{1, 2, 3, 4}));
}

TEST(StoreDiagrams, ThePictureRoundTripsWhole)
{
    TemporaryProject fixture({1, 1, 0, 0});
    {
        auto& project = fixture.project();
        const auto first = project.create_diagram(first_unit(project));
        first->set_image_array(picture(2));
        // Two reads are two arrays: changing one changes nothing stored.
        std::optional<ImageArray> read = first->image_array();
        // 255 lies outside the pattern's 0 to 250, so this byte surely differs from the stored
        // one, which is 2 for seed 2.
        read->values[0] = char(255);
        EXPECT_EQ(first->image_array(), picture(2));

        QImage image(image_width, image_height, QImage::Format_RGB888);
        for (int y = 0; y < image_height; ++y)
            for (int x = 0; x < image_width; ++x)
                image.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
        project.create_diagram(first_unit(project))->set_image(image);
    }
    auto& project = fixture.reopen();
    const auto diagrams = first_unit(project)->diagrams();
    EXPECT_EQ(diagrams.first()->image_array(), picture(2));
    const std::optional<QImage> image = diagrams.last()->get_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(image_width, image_height));
    // The last pixel, whose expected colour is (239, 120, 103). Its x of 495 is beyond the height,
    // so exchanged axes cannot give it.
    EXPECT_EQ(image->pixelColor(495, 376), QColor(495 % 256, 376 % 256, (495 + 376) % 256));
    // Gives (17, 44, 61): three different values, so swapped channels would show as well.
    EXPECT_EQ(image->pixelColor(17, 300), QColor(17, 300 % 256, 317 % 256));
}

TEST(StoreDiagrams, APictureOfAnotherShapeIsRefused)
{
    // The swapped and the two-dimensional case hold the right 560976 values, so a check of the
    // count alone would let them through. The last case is an empty array given on purpose, which
    // is refused, while leaving the option out gives a zero picture.
    const struct {
        const char* name;
        ImageArray array;
    } cases[] = {
        {"width and height swapped", {{496, 377, 3}, picture(0).values}},
        {"four channels", {{377, 496, 4}, QByteArray(377 * 496 * 4, '\1')}},
        {"no channels", {{377, 496 * 3}, picture(0).values}},
        {"fewer values than the shape", {picture_shape, QByteArray(100, '\1')}},
        {"nothing", {}},
    };
    TemporaryProject fixture({1, 1, 0, 0});
    auto& project = fixture.project();
    const auto unit = first_unit(project);
    const auto diagram = project.create_diagram(unit, {.image_array = picture(3)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(diagram->set_image_array(c.array), hdf5::StoreError);
        EXPECT_EQ(diagram->image_array(), picture(3));
        // Taken after the refused setter, so the comparison below covers creation alone: a refused
        // diagram must leave no trace in the project.
        const Snapshot before = snapshot(project);
        EXPECT_THROW(project.create_diagram(unit, {.image_array = c.array}), hdf5::StoreError);
        EXPECT_EQ(snapshot(project), before);
        EXPECT_EQ(unit->diagrams_count(), 1);
    }
}

TEST(StoreDiagrams, AStoredPictureOfAnotherShapeOrTypeIsAnError)
{
    const struct {
        const char* name;
        Type type;
        std::vector<std::size_t> dims;
    } cases[] = {
        {"smaller", Type::UINT8, {10, 10, 3}},
        {"width and height swapped", Type::UINT8, {496, 377, 3}},
        {"flat", Type::UINT8, {377 * 496 * 3}},
        {"16-bit values", Type::UINT16, {377, 496, 3}},
        {"floats", Type::FLOAT32, {377, 496, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages the file, so each gets a project of its own.
        TemporaryProject fixture({1, 1, 0, 0});
        {
            auto& project = fixture.project();
            h5::Group& group = as_diagram(project.create_diagram(first_unit(project)))->h5_group();
            // An HDF5 dataset cannot change its type or number of dimensions in place, so it is
            // unlinked and another is created under the same name.
            group.unlink("image");
            group.create_dataset("image", c.type, c.dims);
        }
        // Loading succeeds despite the wrong dataset; the error comes only when the picture is
        // used.
        const auto diagram = first_unit(fixture.reopen())->diagrams().first();
        EXPECT_THROW(diagram->image_array(), hdf5::StoreError);
        EXPECT_THROW(diagram->get_image(), hdf5::StoreError);
        // Even a well-formed picture is refused: the setter does not replace a dataset of the
        // wrong form, and the next line checks that its dimensions stayed.
        EXPECT_THROW(diagram->set_image_array(picture(4)), hdf5::StoreError);
        EXPECT_EQ(diagram->h5_group().open_dataset("image").dims(), c.dims);
    }
    TemporaryProject fixture({1, 1, 0, 0});
    auto& project = fixture.project();
    const auto diagram = as_diagram(project.create_diagram(first_unit(project)));
    diagram->h5_group().unlink("image");
    // A missing dataset gives the lower layer's error, not StoreError. No reopen is needed, since
    // the picture is looked up in the file on reading.
    EXPECT_THROW(diagram->image_array(), h5::NotFoundError);
}

TEST(StoreFields, CoordinatesAreStoredAsGivenWithinSixteenBits)
{
    using Getter = int (BaseField::*)() const;
    using Setter = void (BaseField::*)(int);
    const struct {
        const char* name;
        Getter get;
        Setter set;
    } coordinates[] = {
        {"point_x", &BaseField::point_x, &BaseField::set_point_x},
        {"point_y", &BaseField::point_y, &BaseField::set_point_y},
        {"field_x", &BaseField::field_x, &BaseField::set_field_x},
        {"field_y", &BaseField::field_y, &BaseField::set_field_y},
    };
    // The limit is the 16-bit range, not the picture: 600 is accepted though the last column is
    // 495. Cut to 16 bits, 70000 would become 4464 and -1 would become 65535, so both must throw
    // instead.
    const struct {
        int value;
        bool stored;
    } values[] = {{495, true}, {600, true}, {0, true}, {65535, true}, {70000, false}, {-1, false}};
    TemporaryProject fixture({1, 1, 1, 0});
    auto& project = fixture.project();
    const auto field = project.create_field(project.create_diagram(first_unit(project)), first_point(project));
    for (const auto& coordinate : coordinates) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(coordinate.name) + " = " + std::to_string(v.value));
            // For the two refused values this is 65535, left by the last accepted one.
            const int before = ((*field).*coordinate.get)();
            if (v.stored) {
                ((*field).*coordinate.set)(v.value);
                EXPECT_EQ(((*field).*coordinate.get)(), v.value);
            } else {
                EXPECT_THROW(((*field).*coordinate.set)(v.value), h5::ValueError);
                EXPECT_EQ(((*field).*coordinate.get)(), before);
            }
            // Checked after each attempt, so a large or refused value must not change the stored
            // type.
            EXPECT_EQ(stored_type(storage(field), coordinate.name), Type::UINT16);
        }
    }
}

TEST(StoreDiagrams, DeletingADiagramTakesItsFields)
{
    // Both settings must end in the same state, so the whole scenario runs once for each on a new
    // project.
    for (bool recursive : {true, false}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        TemporaryProject fixture({1, 1, 3, 0});
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto diagram = as_diagram(project.create_diagram(unit));
        const auto kept = project.create_diagram(unit);
        for (const auto& point : unit->points())
            project.create_field(diagram, point);
        // This list keeps the field objects alive, so their deleted state can still be asked once
        // the diagram has let go of them.
        const auto fields = diagram->fields();
        const QDateTime changed = diagram->last_change_datetime();
        project.delete_field(fields[1], recursive);
        // Removing a field does not count as a change of the diagram itself.
        EXPECT_EQ(diagram->last_change_datetime(), changed);
        EXPECT_EQ(diagram->fields_count(), 2);

        project.delete_diagram(diagram, recursive);
        EXPECT_TRUE(diagram->is_deleted());
        for (const auto& field : fields)
            EXPECT_TRUE(field->is_deleted());
        EXPECT_TRUE(diagram->fields_list().isEmpty());
        EXPECT_EQ(unit->diagrams_list(), QList<std::shared_ptr<BaseDiagram>>{kept});
        EXPECT_FALSE(unit->h5_group().contains("DIAGRAMS/0"));
        // Deleted objects are still held here but can no longer be used: the project refuses both
        // a new field on the diagram and a second deletion of a field that went with it.
        EXPECT_THROW(project.create_field(diagram, first_point(project)), hdf5::StoreError);
        EXPECT_THROW(project.delete_field(fields[0]), hdf5::StoreError);
        // The points stay; the group name is taken again, the identifier is not.
        EXPECT_EQ(unit->points_count(), 3);
        const auto next = project.create_diagram(unit);
        EXPECT_EQ(group_name(storage(next)), QStringLiteral("0"));
        // Identifiers 0 and 1 were given to the first two diagrams, so the counter stands at 2,
        // although group "0" is free again.
        EXPECT_EQ(next->pellix_id(), 2);
        EXPECT_EQ(first_unit(fixture.reopen())->diagrams_count(), 2);
    }
}

TEST(StoreDiagrams, DeletingAPointTakesItsFieldsOnEveryDiagram)
{
    TemporaryProject fixture({1, 1, 2, 0});
    {
        auto& project = fixture.project();
        const auto unit = first_unit(project);
        const auto points = unit->points();
        // Holds the field of the doomed point from each diagram, so that both can be checked after
        // the deletion.
        QList<std::shared_ptr<hdf5::Field>> shown;
        for (int d = 0; d < 2; ++d) {
            const auto diagram = project.create_diagram(unit);
            shown.append(as_field(project.create_field(diagram, points[0])));
            project.create_field(diagram, points[1]);
        }
        project.delete_point(points[0]);
        for (const auto& field : shown)
            EXPECT_TRUE(field->is_deleted());
    }
    auto& project = fixture.reopen();
    const auto unit = first_unit(project);
    ASSERT_EQ(unit->points_count(), 1);
    for (const auto& diagram : unit->diagrams()) {
        ASSERT_EQ(diagram->fields_count(), 1);
        EXPECT_EQ(diagram->fields().first()->point().get(), unit->points().first().get());
        // The remaining field keeps its group name "1"; the gap left by "0" is not closed by
        // renaming.
        EXPECT_EQ(diagram->h5_group().open_group("FIELDS").member_names(), std::vector<std::string>{"1"});
    }
}

}  // namespace
}  // namespace tervalis::testing
