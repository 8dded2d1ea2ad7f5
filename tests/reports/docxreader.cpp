/*
 * Turns a .docx package into plain structures that tests can compare, and checks that the package
 * holds together. read_docx unzips every entry, then read_blocks walks the body and header XML
 * with one stream reader, which it lends to read_paragraph and read_table. Each of those starts
 * just after its opening tag and stops on the matching end tag, so the caller can carry on from
 * there. package_problems works on the stored entries and on the blocks already read, while
 * python_docx_summaries gets a second reading from a separate process.
 */
#include "docxreader.h"

#include "support/testing.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace tervalis::testing {

namespace {

// Attributes are looked up by namespace, so the prefixes a file picks don't matter; elements are
// matched by local name alone.
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// A missing attribute gives an empty string, which the number conversions of the callers turn into
// 0.
QString wattr(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(W, QString::fromLatin1(name)).toString();
}

// Expects the reader on the start tag of a paragraph and leaves it on the end tag. A parse error
// also ends the loop, with whatever was read until then; read_blocks reports the error.
ReadParagraph read_paragraph(QXmlStreamReader& xml)
{
    ReadParagraph paragraph;
    // Points into paragraph.runs, whose growth can move the elements, so it is set anew after each
    // emplace_back and cleared when the run ends.
    ReadRun* run = nullptr;
    // Paragraph properties can hold run properties of their own for the paragraph mark. The two
    // flags and the run pointer together keep that formatting from being taken for a run's.
    bool in_rpr = false;
    bool in_ppr = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"p")
            break;
        if (!xml.isStartElement() && !xml.isEndElement())
            continue;
        if (xml.isEndElement()) {
            if (xml.name() == u"rPr")
                in_rpr = false;
            if (xml.name() == u"pPr")
                in_ppr = false;
            if (xml.name() == u"r")
                run = nullptr;
            continue;
        }
        const auto name = xml.name();
        if (name == u"pPr") {
            in_ppr = true;
        } else if (name == u"pStyle" && in_ppr) {
            paragraph.style = wattr(xml, "val");
        } else if (name == u"jc" && in_ppr && !in_rpr) {
            paragraph.alignment = wattr(xml, "val");
        } else if (name == u"ind" && in_ppr) {
            paragraph.indent = wattr(xml, "left").toLongLong();
        } else if (name == u"r") {
            paragraph.runs.emplace_back();
            run = &paragraph.runs.back();
        } else if (name == u"rPr") {
            in_rpr = true;
        } else if (name == u"b" && run && in_rpr) {
            run->bold = true;
        } else if (name == u"sz" && run && in_rpr) {
            // Sizes are stored in half points: 24 stands for 12 pt.
            run->half_points = wattr(xml, "val").toInt();
        } else if (name == u"t" && run) {
            // Appends, because a run may hold several pieces of text with breaks and tabs between
            // them: "a", a break and "b" become "a\nb". readElementText leaves the reader on the
            // end tag of the text.
            run->text += xml.readElementText();
        } else if (name == u"br" && run) {
            run->text += u'\n';
        } else if (name == u"tab" && run) {
            // Tab stops in the paragraph properties are elements of the same name, but no run is
            // open there, so they add no text.
            run->text += u'\t';
        } else if (name == u"extent") {
            // The extent comes first in a drawing and opens a new picture; the docPr and blip that
            // follow fill in the latest one.
            paragraph.pictures.emplace_back();
            paragraph.pictures.back().cx = xml.attributes().value(QStringLiteral("cx")).toLongLong();
            paragraph.pictures.back().cy = xml.attributes().value(QStringLiteral("cy")).toLongLong();
        } else if (name == u"docPr" && !paragraph.pictures.empty()) {
            paragraph.pictures.back().id = xml.attributes().value(QStringLiteral("id")).toInt();
        } else if (name == u"blip" && !paragraph.pictures.empty()) {
            paragraph.pictures.back().embed = xml.attributes().value(R, QStringLiteral("embed")).toString();
        }
    }
    return paragraph;
}

// Takes over at the start tag of a table and returns on its end tag. Rows, cells and paragraphs
// are added to the latest row or cell, so the order of the elements alone decides where content
// goes.
ReadTable read_table(QXmlStreamReader& xml)
{
    ReadTable table;
    bool in_tbl_pr = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"tbl")
            break;
        if (xml.isEndElement() && xml.name() == u"tblPr")
            in_tbl_pr = false;
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"tblPr") {
            in_tbl_pr = true;
        } else if (name == u"tblStyle" && in_tbl_pr) {
            table.style = wattr(xml, "val");
        } else if (name == u"gridCol") {
            table.grid.push_back(wattr(xml, "w").toLongLong());
        } else if (name == u"tr") {
            // The three lists grow together, so one row index fits rows, header and cant_split.
            table.rows.emplace_back();
            table.header.push_back(false);
            table.cant_split.push_back(false);
        } else if (name == u"tblHeader" && !table.rows.empty()) {
            table.header.back() = true;
        } else if (name == u"cantSplit" && !table.rows.empty()) {
            table.cant_split.back() = true;
        } else if (name == u"tc") {
            table.rows.back().emplace_back();
        } else if (name == u"tcW") {
            table.rows.back().back().width = wattr(xml, "w").toLongLong();
        } else if (name == u"vMerge") {
            const QString value = wattr(xml, "val");
            // In WordprocessingML a vMerge without a value continues the merge begun above, so the
            // absent value is spelled out.
            table.rows.back().back().merge = value.isEmpty() ? QStringLiteral("continue") : value;
        } else if (name == u"p") {
            // read_paragraph consumes everything up to the paragraph's end tag, so this loop sees
            // none of its content.
            table.rows.back().back().paragraphs.push_back(read_paragraph(xml));
        }
    }
    return table;
}

// Lists paragraphs and tables in document order. Page size and margins are gathered only when the
// caller passes a section string. Those nested in a paragraph are not, since read_paragraph has
// already consumed them.
std::vector<ReadBlock> read_blocks(const QByteArray& part, const QString& container, QString* section = nullptr)
{
    std::vector<ReadBlock> blocks;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"p") {
            ReadBlock block;
            block.paragraph = read_paragraph(xml);
            blocks.push_back(block);
        } else if (xml.name() == u"tbl") {
            ReadBlock block;
            block.is_table = true;
            block.table = read_table(xml);
            blocks.push_back(block);
        } else if (section && xml.name() == u"pgSz") {
            *section += QStringLiteral("pgSz %1 %2; ").arg(wattr(xml, "w"), wattr(xml, "h"));
        } else if (section && xml.name() == u"pgMar") {
            *section += QStringLiteral("pgMar %1 %2 %3 %4")
                            .arg(wattr(xml, "top"), wattr(xml, "right"), wattr(xml, "bottom"), wattr(xml, "left"));
        }
    }
    // Doesn't stop the test: the blocks read before the error are still returned, and the
    // container name tells which part was broken.
    EXPECT_FALSE(xml.hasError()) << container.toStdString() << ": " << xml.errorString().toStdString();
    return blocks;
}

// Sizes come in EMU, 36000 to the millimetre. Dividing by 3600 and rounding counts tenths of a
// millimetre, so 1234567 gives 343 and prints as 34.3, while 5400000 prints as 150.
QString picture_text(const ReadPicture& picture)
{
    return QStringLiteral("<picture %1 x %2 mm>")
        .arg(std::round(double(picture.cx) / 3600.0) / 10.0)
        .arg(std::round(double(picture.cy) / 3600.0) / 10.0);
}

}  // namespace

// Pictures follow the text of all runs, wherever they stood in the paragraph.
QString ReadParagraph::text() const
{
    QString result;
    for (const ReadRun& run : runs)
        result += run.text;
    for (const ReadPicture& picture : pictures)
        result += picture_text(picture);
    return result;
}

// An empty paragraph still adds its separator: "a" and an empty one give "a|".
QString ReadCell::text() const
{
    QStringList texts;
    for (const ReadParagraph& paragraph : paragraphs)
        texts.append(paragraph.text());
    return texts.join(u'|');
}

// Columns are counted from the table's grid and not from the cells of a row, so rows with merged
// cells don't change the figure.
QStringList ReadDocument::outline() const
{
    QStringList lines;
    for (const ReadBlock& block : body) {
        if (block.is_table)
            lines.append(QStringLiteral("<table %1 x %2>")
                             .arg(block.table.rows.size())
                             .arg(block.table.grid.size()));
        else
            lines.append(block.paragraph.text());
    }
    return lines;
}

// The pointers lead into body and last only as long as this document lives and its body is left
// unchanged.
std::vector<const ReadTable*> ReadDocument::tables() const
{
    std::vector<const ReadTable*> result;
    for (const ReadBlock& block : body)
        if (block.is_table)
            result.push_back(&block.table);
    return result;
}

ReadDocument read_docx(const QString& path)
{
    ReadDocument document;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip)) {
        ADD_FAILURE() << "cannot open " << path.toStdString() << " as a zip package";
        return document;
    }
    // The zip has one current entry, which QuaZipFile reads; entry is destroyed at the end of each
    // pass, before the archive moves on. An unreadable entry fails the test but the rest are still
    // collected.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << zip.getCurrentFileName().toStdString();
            continue;
        }
        document.parts.insert(zip.getCurrentFileName(), entry.readAll());
    }
    // A part missing from the package arrives as empty bytes, which the XML reader reports as a
    // premature end, so read_blocks fails the test for it.
    document.body = read_blocks(document.parts.value(QStringLiteral("word/document.xml")), QStringLiteral("document"),
                                &document.section);
    document.header = read_blocks(document.parts.value(QStringLiteral("word/header1.xml")), QStringLiteral("header"));
    return document;
}

// Collects every problem instead of stopping at the first: well-formed XML, content types in both
// directions, relationship targets, then the pictures and table cells of the blocks.
QStringList package_problems(const ReadDocument& document)
{
    QStringList problems;
    QMap<QString, QString> defaults;
    QSet<QString> overrides;
    for (auto it = document.parts.cbegin(); it != document.parts.cend(); ++it) {
        if (it.key().endsWith(QStringLiteral(".png")))
            continue;
        // Errors show up only while reading, so each part is read to its end; atEnd also turns
        // true at an error.
        QXmlStreamReader xml(it.value());
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            problems.append(it.key() + QStringLiteral(" is not well-formed: ") + xml.errorString());
    }
    {
        QXmlStreamReader xml(document.parts.value(QStringLiteral("[Content_Types].xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"Default")
                defaults.insert(xml.attributes().value(QStringLiteral("Extension")).toString(),
                                xml.attributes().value(QStringLiteral("ContentType")).toString());
            if (xml.name() == u"Override")
                overrides.insert(xml.attributes().value(QStringLiteral("PartName")).toString());
        }
    }
    for (const QString& part : document.parts.keys()) {
        if (part == QStringLiteral("[Content_Types].xml"))
            continue;
        // Override names start with a slash and defaults go by extension: "word/document.xml" is
        // looked up as "/word/document.xml" and then as "xml".
        if (!overrides.contains(u'/' + part) && !defaults.contains(part.section(u'.', -1)))
            problems.append(part + QStringLiteral(" has no content type"));
    }
    for (const QString& part : overrides)
        if (!document.parts.contains(part.mid(1)))
            problems.append(QStringLiteral("content type of a missing part ") + part);

    // Relationships of every .rels part, resolved against its source's folder.
    QMap<QString, QSet<QString>> ids_by_source;
    for (auto it = document.parts.cbegin(); it != document.parts.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral(".rels")))
            continue;
        // For "word/_rels/document.xml.rels" the folder is "word/" and the source
        // "word/document.xml", once the five characters of ".rels" are dropped. For the package's
        // own "_rels/.rels" both come out empty.
        const QString folder = it.key().section(QStringLiteral("_rels/"), 0, 0);
        const QString source = folder + it.key().section(u'/', -1).chopped(5);
        QXmlStreamReader xml(it.value());
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"Relationship")
                continue;
            // A target is relative to the source's folder: "media/image1.png" under "word/"
            // becomes "word/media/image1.png", the form of the keys in parts.
            const QString target = folder + xml.attributes().value(QStringLiteral("Target")).toString();
            ids_by_source[source].insert(xml.attributes().value(QStringLiteral("Id")).toString());
            if (!document.parts.contains(target))
                problems.append(it.key() + QStringLiteral(" points to a missing part ") + target);
        }
    }
    // Shared by the body and header checks, so an id used once in each still counts as given
    // twice.
    QSet<int> drawing_ids;
    const QSet<QString> document_ids = ids_by_source.value(QStringLiteral("word/document.xml"));
    const auto check_blocks = [&](const std::vector<ReadBlock>& blocks) {
        const auto check_paragraph = [&](const ReadParagraph& paragraph) {
            for (const ReadPicture& picture : paragraph.pictures) {
                if (!document_ids.contains(picture.embed))
                    problems.append(QStringLiteral("unresolved picture ") + picture.embed);
                if (drawing_ids.contains(picture.id))
                    problems.append(QStringLiteral("drawing id %1 given twice").arg(picture.id));
                drawing_ids.insert(picture.id);
            }
        };
        for (const ReadBlock& block : blocks) {
            if (!block.is_table) {
                check_paragraph(block.paragraph);
                continue;
            }
            for (const auto& row : block.table.rows)
                for (const ReadCell& cell : row) {
                    // WordprocessingML requires a paragraph in every cell, even an empty one.
                    if (cell.paragraphs.empty())
                        problems.append(QStringLiteral("a table cell without a paragraph"));
                    for (const ReadParagraph& paragraph : cell.paragraphs)
                        check_paragraph(paragraph);
                }
        }
    };
    check_blocks(document.body);
    check_blocks(document.header);
    return problems;
}

// Keeps two outcomes apart: nullopt means the probe import did not succeed and the caller can
// skip, while an empty object comes with a test failure.
std::optional<QJsonObject> python_docx_summaries(const QStringList& paths)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import docx")});
    // A python3 that can't be started at all also ends up here, because waitForFinished then
    // returns false.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    QProcess reader;
    reader.start(python, QStringList{source_dir() + QStringLiteral("/tests/reports/docx_summary.py")} + paths);
    if (!reader.waitForFinished(120000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "docx_summary.py failed: " << reader.readAllStandardError().toStdString();
        return QJsonObject();
    }
    // Standard output has to be a single JSON object; anything else parses to an empty one.
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

}  // namespace tervalis::testing
