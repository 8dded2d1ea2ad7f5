/*
 * Exercises the text checks for names and descriptions, the picture storage of diagrams, the walk
 * from an object up to its project and the database lookup by identifier. Each test builds its own
 * fakes, so no object passes from one test to the next. Pictures go in through set_image, are held
 * as bytes with a shape and come back through get_image; the tests look at both ends and at the
 * array between them. Refused input shows up as an exception, whereas an unset picture or an
 * unknown identifier gives an empty or null result.
 */
#include <gtest/gtest.h>

#include "api/database/base/fakes.h"
#include "support/testing.h"

#include <QImage>

using namespace tervalis;
using tervalis::testing::FakeCaptureSpec;
using tervalis::testing::FakeDatabase;
using tervalis::testing::FakeDiagram;
using tervalis::testing::FakePoint;
using tervalis::testing::FakeProject;
using tervalis::testing::FakeUnit;

namespace {

// The message of the check's error, or the empty text when it passes.
QString check_message(const std::function<void()>& check)
{
    try {
        check();
    } catch (const ValueCheckError& e) {
        // Just this error type is turned into text. Another exception leaves the helper and fails
        // the running test, so it cannot be mistaken for a passed check.
        return e.message();
    }
    return {};
}

const QString too_big = QStringLiteral("Value is too big");
const QString not_cp1251 = QStringLiteral("Value contains non-cp1251 symbols");

// Gives neighbouring pixels different colours and the three channels different formulas, so
// swapped channels or swapped rows and columns show up. The pixel at x 5, y 2 is red 5, green 2
// and blue 5 * 7 + 2 = 37.
QImage test_picture(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x * 7 + y) % 256));
    return image;
}

}  // namespace

TEST(CheckString, CountsCharactersFirstThenTestsTheCodePage)
{
    const QString cyrillic40 = QString(40, QChar(0x0416));  // Ж
    // The message tells which test came first: nine characters ending in é break both rules and
    // must report the length. Seven digits and an emoji are nine UTF-16 units but eight
    // characters, so they pass the count and fail on the code page.
    const struct {
        QString value;
        int max_count;
        QString message;
    } cases[] = {
        {QString(), 8, {}},
        {QStringLiteral("12345678"), 8, {}},
        {QStringLiteral("123456789"), 8, too_big},
        {cyrillic40, 40, {}},
        {cyrillic40 + QChar(0x0416), 40, too_big},
        {QStringLiteral("Ёё№€§°—"), 8, {}},
        {QStringLiteral("«Ўў»"), 8, {}},
        {QStringLiteral("café"), 8, not_cp1251},
        {QStringLiteral("über"), 8, not_cp1251},
        {QStringLiteral("中"), 8, not_cp1251},
        {QStringLiteral("12345678é"), 8, too_big},
        // A character outside the basic plane counts once.
        {QStringLiteral("1234567\U0001F600"), 8, not_cp1251},
        {QStringLiteral("12345678\U0001F600"), 8, too_big},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_message([&] { check_string(c.value, c.max_count); }), c.message) << c.value.toStdString();

    // Names take 8 characters and descriptions 40. The accepted name below is exactly 8 long,
    // counting its space and the № sign.
    EXPECT_EQ(check_message([] { BaseDescribedObject::name_check(QStringLiteral("123456789")); }), too_big);
    EXPECT_EQ(check_message([] { BaseDescribedObject::name_check(QStringLiteral("Насос №1")); }), QString());
    EXPECT_EQ(check_message([&] { BaseDescribedObject::description_check(cyrillic40); }), QString());
    EXPECT_EQ(check_message([&] { BaseDescribedObject::description_check(cyrillic40 + QLatin1Char('x')); }), too_big);
    EXPECT_EQ(check_message([] { BaseDescribedObject::description_check(QStringLiteral("ñ")); }), not_cp1251);
}

TEST(DiagramImage, RoundTripsAnRgbPictureOfTheDiagramSize)
{
    FakeDiagram diagram;
    EXPECT_FALSE(diagram.get_image());

    const QImage picture = test_picture(image_width, image_height, QImage::Format_RGB888);
    diagram.set_image(picture);
    const auto array = diagram.image_array();
    ASSERT_TRUE(array);
    EXPECT_EQ(array->shape, (QList<qsizetype>{377, 496, 3}));
    // Rows, then columns, then red, green, blue.
    const qsizetype pixel = (2 * image_width + 5) * 3;
    // The index picks row 2, column 5, with three bytes to a pixel. The cast to quint8 matters
    // because QByteArray holds char, which may be signed and would turn bytes above 127 negative.
    EXPECT_EQ(quint8(array->values[pixel]), 5);
    EXPECT_EQ(quint8(array->values[pixel + 1]), 2);
    EXPECT_EQ(quint8(array->values[pixel + 2]), 37);

    std::optional<QImage> image = diagram.get_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format(), QImage::Format_RGB888);
    EXPECT_EQ(*image, picture);
    // The picture handed out is the caller's own.
    image->fill(Qt::black);
    EXPECT_EQ(*diagram.get_image(), picture);
}

TEST(DiagramImage, KeepsThePicturesOwnSizeAndChannels)
{
    const struct {
        QImage::Format format;
        QList<qsizetype> shape;
    } cases[] = {
        {QImage::Format_RGB32, {5, 10, 3}},
        {QImage::Format_RGB16, {5, 10, 3}},
        {QImage::Format_ARGB32, {5, 10, 4}},
        {QImage::Format_Grayscale8, {5, 10}},
    };
    for (const auto& c : cases) {
        FakeDiagram diagram;
        const QImage picture = test_picture(10, 5, c.format);
        diagram.set_image(picture);
        EXPECT_EQ(diagram.image_array()->shape, c.shape) << c.format;
        // Column 3 of the first row starts at byte 9 with three channels, at 12 with four and at 3
        // in a grey picture. The expected red is read back from the picture, as a 16-bit format
        // cannot hold each colour exactly.
        EXPECT_EQ(quint8(diagram.image_array()->values[c.shape.size() == 3 ? c.shape[2] * 3 : 3]),
                  qRed(picture.pixel(3, 0)))
            << c.format;
    }
    // An opaque picture becomes the diagram's shape whatever its pixel format.
    FakeDiagram diagram;
    diagram.set_image(test_picture(image_width, image_height, QImage::Format_RGB32));
    EXPECT_NO_THROW(BaseDiagram::image_array_check(*diagram.image_array()));

    // An array that is no RGB picture is refused, never read past its end.
    diagram.set_image_array({{377, 496, 3}, QByteArray(10, '\0')});
    // The shape is right here but promises 377 * 496 * 3 = 560976 bytes where there are 10. The
    // next array has as many bytes as its shape asks for, but no channel axis.
    EXPECT_THROW(diagram.get_image(), Error);
    diagram.set_image_array({{377, 496}, QByteArray(377 * 496, '\0')});
    EXPECT_THROW(diagram.get_image(), Error);
}

TEST(ProjectOfObject, WalksUpToTheProjectThatHoldsTheDatabase)
{
    const auto project = std::make_shared<FakeProject>();
    const auto database = std::make_shared<FakeDatabase>();
    const auto unit = std::make_shared<FakeUnit>();
    const auto point = std::make_shared<FakePoint>();
    const auto spec = std::make_shared<FakeCaptureSpec>();
    const auto diagram = std::make_shared<FakeDiagram>();
    database->project = project;
    unit->database = database;
    point->unit = unit;
    spec->point = point;
    diagram->unit = unit;
    for (const std::shared_ptr<BaseObject>& object : std::initializer_list<std::shared_ptr<BaseObject>>{
             spec, point, unit, database, diagram})
        EXPECT_EQ(project_of_object(object), project);

    // Cuts the chain in the middle, so the walk from the specification reaches the point and stops
    // there. The cut at the database further down tests the last link, and the null object tests a
    // walk with no start.
    point->unit.reset();
    EXPECT_THROW(project_of_object(spec), Error);
    database->project.reset();
    EXPECT_THROW(project_of_object(database), Error);
    EXPECT_THROW(project_of_object(nullptr), Error);
}

TEST(DatabaseByGlid, GivesTheFirstDatabaseWithTheIdentifier)
{
    FakeProject project;
    EXPECT_EQ(project.database_by_glid(1), nullptr);
    // The identifier 7 occurs twice, so the lookup must return the entry at index 1 and not the
    // one at index 2.
    const std::array<quint64, 3> glids{5, 7, 7};
    QList<std::shared_ptr<FakeDatabase>> databases;
    for (const quint64 glid : glids) {
        databases.append(std::make_shared<FakeDatabase>());
        databases.last()->glid_value = glid;
        project.databases.append(databases.last());
    }
    EXPECT_EQ(project.database_by_glid(7), databases[1]);
    EXPECT_EQ(project.database_by_glid(5), databases[0]);
    EXPECT_EQ(project.database_by_glid(9), nullptr);
}
