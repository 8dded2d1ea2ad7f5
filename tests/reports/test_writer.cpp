/*
 * Checks the report writer from its smallest parts up to a finished package: number texts,
 * lengths, picture sizes and character clean-up come first, as plain calls with known answers. The
 * document tests then write to a temporary folder and judge the result from outside, through the
 * reader or the file system. Pictures for both halves come from one helper that makes a blank PNG
 * of a given size and resolution. Each test builds its own input, so they can run in any order.
 */
#include "docxreader.h"

#include "reports/docx.h"
#include "reports/numbertext.h"
#include "support/testing.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

namespace tervalis::testing {
namespace {

// The value is the double nearest to the decimal written in the table, so a text that seems
// rounded the wrong way can be right for the number actually stored.
struct NumberCase {
    double value;
    const char* text;
};

class ResultValueText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ResultValueText, RoundsTheExactValueToTwoDecimals)
{
    EXPECT_EQ(result_value_text(GetParam().value), QString::fromLatin1(GetParam().text));
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12 and
// 0.38. 2.675 is stored slightly below its decimal form, so it gives 2.67. A small negative number
// keeps its sign after rounding to zero.
INSTANTIATE_TEST_SUITE_P(Examples, ResultValueText,
                         ::testing::Values(NumberCase{12.3456, "12.35"}, NumberCase{2.5, "2.50"},
                                           NumberCase{1.5, "1.50"}, NumberCase{0.125, "0.12"},
                                           NumberCase{0.375, "0.38"}, NumberCase{2.675, "2.67"},
                                           NumberCase{-0.001, "-0.00"}, NumberCase{-0.004, "-0.00"},
                                           NumberCase{1234567.891, "1234567.89"}, NumberCase{4.25, "4.25"},
                                           NumberCase{1e20, "100000000000000000000.00"},
                                           NumberCase{std::numeric_limits<double>::infinity(), "inf"},
                                           NumberCase{-std::numeric_limits<double>::infinity(), "-inf"}));

class LatestValueText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LatestValueText, RoundsToThreeDecimalsThenWritesTheShortestText)
{
    EXPECT_EQ(latest_value_text(GetParam().value), QString::fromLatin1(GetParam().text));
}

// At least one decimal stays, so 12.0 is not cut to 12. 0.0625 is an exact tie and goes to the
// even 0.062; 0.0005 is stored just above its decimal form and rounds up, 1.0005 just below and
// rounds down. The float 0.1f, about 0.1000000015 as a double, loses its tail in the rounding to
// three decimals.
INSTANTIATE_TEST_SUITE_P(Examples, LatestValueText,
                         ::testing::Values(NumberCase{12.3456, "12.346"}, NumberCase{12.34567, "12.346"},
                                           NumberCase{12.3, "12.3"}, NumberCase{12.0, "12.0"},
                                           NumberCase{5.0, "5.0"}, NumberCase{9.99999, "10.0"},
                                           NumberCase{0.0625, "0.062"}, NumberCase{0.0004, "0.0"},
                                           NumberCase{-0.0004, "-0.0"}, NumberCase{0.0005, "0.001"},
                                           NumberCase{1.0005, "1.0"}, NumberCase{2.5e16, "2.5e+16"},
                                           NumberCase{double(0.1f), "0.1"},
                                           NumberCase{std::numeric_limits<double>::infinity(), "inf"}));

TEST(ReportLengths, ConvertToTwipsAndHalfPointsAsWordStoresThem)
{
    // A twip is 1/1440 inch: 210 / 25.4 * 1440 = 11905.5, rounded to 11906.
    EXPECT_EQ(docx::twips(docx::mm(210)), 11906);
    EXPECT_EQ(docx::twips(docx::mm(297)), 16838);
    EXPECT_EQ(docx::twips(docx::cm(1)), 567);
    EXPECT_EQ(docx::twips(docx::cm(2)), 1134);
    EXPECT_EQ(docx::twips(docx::cm(0.63)), 357);
    EXPECT_EQ(docx::twips(docx::cm(1.26)), 714);
    EXPECT_EQ(docx::twips(docx::cm(1.89)), 1071);
    // Lengths are held in English Metric Units, 36000 to the millimetre and 12700 to the point, so
    // 14 pt is 177800.
    EXPECT_EQ(docx::mm(120), 4320000);
    EXPECT_EQ(docx::pt(14), 177800);
    docx::Run run;
    EXPECT_EQ(run.set_size_pt(11).half_points, 22);
}

QByteArray png_bytes(int width, int height, int dots_per_metre)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A QImage made from a size and a format starts with undefined pixels, so it is filled before
    // it is saved.
    image.fill(Qt::white);
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The same PNG without its pHYs chunk.
QByteArray without_resolution(const QByteArray& png)
{
    // A PNG chunk is a length (4 bytes), a type (4), the data (9 for pHYs) and a checksum (4), 21
    // in all. The type is found first, so the chunk starts 4 bytes before it. When there is none,
    // indexOf gives -1, the start becomes -5 and the bytes are returned as they came.
    const qsizetype at = png.indexOf("pHYs") - 4;
    return at < 0 ? png : png.left(at) + png.mid(at + 21);
}

TEST(PngSize, NaturalSizeFollowsTheRecordedResolution)
{
    // 7874 dots per metre is 200 dots per inch: 7874 * 0.0254 = 199.9996.
    const QByteArray at_200_dpi = png_bytes(400, 100, 7874);
    const docx::PngSize size = docx::png_size(at_200_dpi);
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(size.height, 100);
    // A metre is 36000000 units, so 400 pixels come to 1828804 units, about 50.8 mm.
    EXPECT_EQ(size.cx, std::llround(400 * 36000000.0 / 7874));
    EXPECT_EQ(size.cy, std::llround(100 * 36000000.0 / 7874));

    const QByteArray none = without_resolution(at_200_dpi);
    ASSERT_EQ(none.indexOf("pHYs"), -1);
    EXPECT_EQ(docx::png_size(none).cx, 400 * 9525);  // 96 dots per inch

    // These 35 bytes are more than the 24 that a PNG needs to reach the end of its width and
    // height, so the sample is wrong in its contents and not merely cut short.
    EXPECT_THROW(docx::png_size(QByteArray("GIF89a not a png at all, not at all")), docx::WriterError);
}

TEST(XmlText, ForbiddenCharactersBecomeReplacementCharacters)
{
    // The lone surrogate 0xD800 is replaced, while the emoji, which is a valid surrogate pair in
    // UTF-16, must come through whole. Tab and line feed are the control characters here that XML
    // allows.
    const QString text = QStringLiteral("a\x01\x1f\tb\n") + QChar(0xD800) + QStringLiteral("c") + QChar(0xFFFF) +
                         QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("Ж");
    EXPECT_EQ(docx::xml_text(text), QStringLiteral("a\uFFFD\uFFFD\tb\n\uFFFDc\uFFFD") +
                                        QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("Ж"));
}

TEST(DocxWriter, WritesAPackageThatReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.docx"));
    {
        docx::Document document(path);
        document.add_paragraph(QStringLiteral("Имя \x02 с переносом\nи\tтабуляцией"));
        docx::Table& table = document.add_table(3, 2);
        table.cell(0, 0).first_paragraph().add_run(QStringLiteral("верх"));
        table.cell(2, 0).first_paragraph().add_run(QStringLiteral("низ"));
        // The arguments are the column, its first row and its last row. The second call covers a
        // single cell and must leave no merge mark on it.
        table.merge_vertically(0, 0, 2);
        table.merge_vertically(1, 1, 1);
        document.add_table(3, 1).set_header_rows(1).set_rows_kept_whole();
        // With no size given, the recorded resolution decides: 496 / 3780 m is 131.2 mm and 377 /
        // 3780 m is 99.7 mm. The next picture would be about 339 mm wide by that rule, but the
        // size passed in wins.
        document.add_picture(png_bytes(496, 377, 3780));
        document.add_picture(png_bytes(1280, 960, 3780), docx::mm(120), docx::mm(90));
        document.save();
    }
    const ReadDocument read = read_docx(path);
    EXPECT_EQ(package_problems(read), QStringList());
    EXPECT_EQ(read.outline(), QStringList({QStringLiteral("Имя \uFFFD с переносом\nи\tтабуляцией"),
                                           QStringLiteral("<table 3 x 2>"), QStringLiteral("<table 3 x 1>"),
                                           QStringLiteral("<picture 131.2 x 99.7 mm>"),
                                           QStringLiteral("<picture 120 x 90 mm>")}));
    const ReadTable& table = *read.tables().at(0);
    // Equal columns share the text width: 2 * 4677 = 9354 twips, about 165 mm.
    EXPECT_EQ(table.grid, std::vector<qint64>({4677, 4677}));
    EXPECT_EQ(table.rows[0][0].merge, QStringLiteral("restart"));
    EXPECT_EQ(table.rows[1][0].merge, QStringLiteral("continue"));
    EXPECT_EQ(table.rows[2][0].merge, QStringLiteral("continue"));
    // Merging moves the text of the covered cells into the top one. The empty middle cell adds
    // nothing, so a single bar parts the two texts.
    EXPECT_EQ(table.rows[0][0].text(), QStringLiteral("верх|низ"));
    EXPECT_EQ(table.rows[2][0].text(), QString());
    EXPECT_EQ(table.rows[1][1].merge, QString());
    // By default rows may break and none repeats; the second table repeats its first row on every
    // page and keeps each row whole.
    EXPECT_EQ(table.header, std::vector<bool>(3, false));
    EXPECT_EQ(table.cant_split, std::vector<bool>(3, false));
    const ReadTable& headed = *read.tables().at(1);
    // The outer parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(headed.header, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(headed.cant_split, std::vector<bool>(3, true));
}

TEST(DocxWriter, ADocumentNotSavedLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.docx"));
    {
        // The block closes the file, and so flushes it, before the document opens the same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    {
        docx::Document document(path);
        document.add_paragraph(QStringLiteral("new"));
        document.add_picture(png_bytes(10, 10, 3780));
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    // Listing the folder also shows a working file left beside the target, which reading the
    // target back would not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("old.docx")}));
}

TEST(DocxWriter, AFolderThatDoesNotExistFailsAtOnceWithTheSystemsNumberAndReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/a.docx"));
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        // Lives for one pass of the loop, so the Russian texts are in force only while that pass
        // runs.
        std::optional<RussianTranslation> translation;
        if (russian)
            translation.emplace();
        try {
            docx::Document document(path);
            // Reached only if the constructor does not throw: the failure must come there, before
            // anything is added or saved.
            ADD_FAILURE() << "written";
        } catch (const docx::WriterError& e) {
            // The number is the same in both languages; only the reason at the end of the message
            // is translated.
            EXPECT_EQ(e.code(), ENOENT);
            EXPECT_TRUE(e.message().endsWith(russian ? QStringLiteral(": Нет такого файла или каталога")
                                                     : QStringLiteral(": No such file or directory")))
                << e.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace tervalis::testing
