/*
 * Builds a Word document as a tree of paragraphs, tables and runs in memory and writes it as a zip
 * package of XML parts. Callers append blocks to the Document; pictures go into the archive at
 * once, while the XML parts are generated in save(), which walks the tree through the write_
 * functions and a PartWriter. All output passes through Package, which owns a QSaveFile and the
 * archive on top of it. Styles and page measures have to be set before the content that uses them
 * is added. Without a successful save() the target file is left as it was.
 */
#include "reports/docx.h"

#include "utils/systemtext.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <cmath>

namespace tervalis::docx {

namespace {

const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString PKG_REL = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// The same text as R with a slash at the end: a relationship type is appended to it, as in DOC_REL
// + "styles", while R itself is the namespace of the r: attributes.
const QString DOC_REL = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

const QString TABLE_GRID_ID = QStringLiteral("TableGrid");
// Written as r:id in the section and as Id in the relationships part; the two must be equal or the
// page header is not found.
const QString HEADER_REL_ID = QStringLiteral("rIdHeader1");

QString tr_writer(const char* text)
{
    // The texts are marked with QT_TRANSLATE_NOOP under this same context; a different context
    // here would leave them untranslated.
    return QCoreApplication::translate("ReportWriter", text);
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString alignment_value(Alignment value)
{
    switch (value) {
    case Alignment::LEFT:
        return QStringLiteral("left");
    case Alignment::CENTER:
        return QStringLiteral("center");
    case Alignment::RIGHT:
        return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

// Font sizes are stored in half points: 12 pt gives 24 and 10.5 pt gives 21. Finer sizes are
// rounded, so 10.2 pt becomes 20, that is 10 pt.
int half_points_of(double points)
{
    return int(std::lround(points * 2.0));
}

// Reads a PNG number, which has its high byte first: 00 00 01 F0 gives 496. There is no range
// check, so the caller makes sure that four bytes are there from `at` on. Reading them as unsigned
// keeps 0xF0 from being sign-extended.
quint32 be32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Writes the elements of one part; every text passes xml_text.
class PartWriter {
public:
    PartWriter() : xml_(&bytes_)
    {
        xml_.setAutoFormatting(false);
        xml_.writeStartDocument(QStringLiteral("1.0"), true);
    }
    QXmlStreamWriter& xml() { return xml_; }
    void start(const QString& ns, const QString& name) { xml_.writeStartElement(ns, name); }
    void end() { xml_.writeEndElement(); }
    // An empty element takes attributes until the next element or text is written, and it needs no
    // end(); an extra end() would close its parent.
    void empty(const QString& ns, const QString& name) { xml_.writeEmptyElement(ns, name); }
    void attr(const QString& ns, const QString& name, const QString& value)
    {
        xml_.writeAttribute(ns, name, xml_text(value));
    }
    void attr(const QString& name, const QString& value) { xml_.writeAttribute(name, xml_text(value)); }
    void text(const QString& value) { xml_.writeCharacters(xml_text(value)); }
    // <w:name w:val="..."/>
    void val(const QString& name, const QString& value)
    {
        empty(W, name);
        attr(W, QStringLiteral("val"), value);
    }
    QByteArray finish()
    {
        xml_.writeEndDocument();
        return bytes_;
    }

private:
    // Declared before xml_, which is constructed with a pointer to it and writes through that
    // pointer.
    QByteArray bytes_;
    QXmlStreamWriter xml_;
};

void write_run_properties(PartWriter& w, const std::optional<QString>& font, bool bold,
                          const std::optional<int>& half_points)
{
    // Without a property the rPr element is left out altogether. The children below follow the
    // order the schema fixes: fonts, bold, size.
    if (!font && !bold && !half_points)
        return;
    w.start(W, QStringLiteral("rPr"));
    if (font) {
        w.empty(W, QStringLiteral("rFonts"));
        w.attr(W, QStringLiteral("ascii"), *font);
        w.attr(W, QStringLiteral("hAnsi"), *font);
    }
    if (bold)
        w.empty(W, QStringLiteral("b"));
    if (half_points)
        w.val(QStringLiteral("sz"), number(*half_points));
    w.end();
}

void write_run(PartWriter& w, const Run& run)
{
    w.start(W, QStringLiteral("r"));
    write_run_properties(w, std::nullopt, run.bold, run.half_points);
    // Characters are collected until a break or a tab, since those are elements of their own: A, a
    // line break and B give a t element, a br and a second t. Both halves of a surrogate pair stay
    // together here, because xml_text has to see them side by side.
    QString pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        w.start(W, QStringLiteral("t"));
        // Without this, spaces at the ends of the text may be dropped, such as the one after the
        // colon in "Name: " when the value follows in a run of its own.
        w.attr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.text(pending);
        w.end();
        pending.clear();
    };
    for (const QChar c : run.text) {
        if (c == u'\n' || c == u'\r') {
            flush();
            w.empty(W, QStringLiteral("br"));
        } else if (c == u'\t') {
            flush();
            w.empty(W, QStringLiteral("tab"));
        } else {
            pending.append(c);
        }
    }
    flush();
    w.end();
}

void write_picture(PartWriter& w, const Picture& picture)
{
    w.start(W, QStringLiteral("r"));
    w.start(W, QStringLiteral("drawing"));
    w.start(WP, QStringLiteral("inline"));
    for (const char* side : {"distT", "distB", "distL", "distR"})
        w.attr(QString::fromLatin1(side), QStringLiteral("0"));
    w.empty(WP, QStringLiteral("extent"));
    w.attr(QStringLiteral("cx"), number(picture.cx));
    w.attr(QStringLiteral("cy"), number(picture.cy));
    w.empty(WP, QStringLiteral("docPr"));
    w.attr(QStringLiteral("id"), number(picture.id));
    w.attr(QStringLiteral("name"), picture.name);
    w.start(WP, QStringLiteral("cNvGraphicFramePr"));
    w.empty(A, QStringLiteral("graphicFrameLocks"));
    w.attr(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    w.end();
    w.start(A, QStringLiteral("graphic"));
    w.start(A, QStringLiteral("graphicData"));
    w.attr(QStringLiteral("uri"), PIC);
    w.start(PIC, QStringLiteral("pic"));
    w.start(PIC, QStringLiteral("nvPicPr"));
    w.empty(PIC, QStringLiteral("cNvPr"));
    w.attr(QStringLiteral("id"), QStringLiteral("0"));
    w.attr(QStringLiteral("name"), picture.name);
    w.empty(PIC, QStringLiteral("cNvPicPr"));
    w.end();
    w.start(PIC, QStringLiteral("blipFill"));
    w.empty(A, QStringLiteral("blip"));
    // Names the relationship, not the file: save() lists this id with its media target in
    // word/_rels/document.xml.rels.
    w.attr(R, QStringLiteral("embed"), picture.relationship_id);
    w.start(A, QStringLiteral("stretch"));
    w.empty(A, QStringLiteral("fillRect"));
    w.end();
    w.end();
    w.start(PIC, QStringLiteral("spPr"));
    w.start(A, QStringLiteral("xfrm"));
    w.empty(A, QStringLiteral("off"));
    w.attr(QStringLiteral("x"), QStringLiteral("0"));
    w.attr(QStringLiteral("y"), QStringLiteral("0"));
    w.empty(A, QStringLiteral("ext"));
    w.attr(QStringLiteral("cx"), number(picture.cx));
    w.attr(QStringLiteral("cy"), number(picture.cy));
    w.end();
    w.start(A, QStringLiteral("prstGeom"));
    w.attr(QStringLiteral("prst"), QStringLiteral("rect"));
    w.empty(A, QStringLiteral("avLst"));
    w.end();
    w.end();
    w.end();  // pic
    w.end();  // graphicData
    w.end();  // graphic
    w.end();  // inline
    w.end();  // drawing
    w.end();  // r
}

void write_paragraph(PartWriter& w, const Paragraph& paragraph)
{
    w.start(W, QStringLiteral("p"));
    // pPr is written when it has content and must be the first child of p; inside it the schema
    // wants style, indent and alignment in this order.
    if (!paragraph.style_id().isEmpty() || paragraph.alignment() || paragraph.left_indent()) {
        w.start(W, QStringLiteral("pPr"));
        if (!paragraph.style_id().isEmpty())
            w.val(QStringLiteral("pStyle"), paragraph.style_id());
        if (paragraph.left_indent()) {
            w.empty(W, QStringLiteral("ind"));
            w.attr(W, QStringLiteral("left"), number(twips(*paragraph.left_indent())));
        }
        if (paragraph.alignment())
            w.val(QStringLiteral("jc"), alignment_value(*paragraph.alignment()));
        w.end();
    }
    for (const Paragraph::Item& item : paragraph.items()) {
        if (const auto* run = std::get_if<Run>(&item))
            write_run(w, *run);
        else
            write_picture(w, std::get<Picture>(item));
    }
    w.end();
}

void write_table(PartWriter& w, const Table& table)
{
    w.start(W, QStringLiteral("tbl"));
    w.start(W, QStringLiteral("tblPr"));
    if (!table.style_id().isEmpty())
        w.val(QStringLiteral("tblStyle"), table.style_id());
    w.empty(W, QStringLiteral("tblW"));
    w.attr(W, QStringLiteral("w"), QStringLiteral("0"));
    w.attr(W, QStringLiteral("type"), QStringLiteral("auto"));
    // With a fixed layout the widths in tblGrid and tcW hold, instead of being fitted to the
    // contents.
    w.empty(W, QStringLiteral("tblLayout"));
    w.attr(W, QStringLiteral("type"), QStringLiteral("fixed"));
    w.val(QStringLiteral("tblLook"), QStringLiteral("04A0"));
    w.end();
    w.start(W, QStringLiteral("tblGrid"));
    for (const Emu width : table.column_widths()) {
        w.empty(W, QStringLiteral("gridCol"));
        w.attr(W, QStringLiteral("w"), number(twips(width)));
    }
    w.end();
    int index = 0;
    for (const std::vector<Cell>& row : table.rows()) {
        w.start(W, QStringLiteral("tr"));
        // The counter moves on with every row: with header_rows() of 1, row 0 gives 0 < 1 and is a
        // header, row 1 gives 1 < 1 and is not. Header rows are repeated on the pages the table
        // runs on to.
        const bool header = index++ < table.header_rows();
        if (header || table.rows_kept_whole()) {
            w.start(W, QStringLiteral("trPr"));
            if (table.rows_kept_whole())
                w.empty(W, QStringLiteral("cantSplit"));
            if (header)
                w.empty(W, QStringLiteral("tblHeader"));
            w.end();
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Cell& cell = row[c];
            w.start(W, QStringLiteral("tc"));
            w.start(W, QStringLiteral("tcPr"));
            w.empty(W, QStringLiteral("tcW"));
            w.attr(W, QStringLiteral("w"), number(twips(table.column_widths()[c])));
            w.attr(W, QStringLiteral("type"), QStringLiteral("dxa"));
            if (cell.merge() == VerticalMerge::RESTART)
                w.val(QStringLiteral("vMerge"), QStringLiteral("restart"));
            else if (cell.merge() == VerticalMerge::CONTINUE)
                w.empty(W, QStringLiteral("vMerge"));
            w.end();
            for (const Paragraph& paragraph : cell.paragraphs())
                write_paragraph(w, paragraph);
            w.end();
        }
        w.end();
    }
    w.end();
}

void write_blocks(PartWriter& w, const BlockList& blocks)
{
    for (const auto& block : blocks.blocks()) {
        if (const auto* paragraph = std::get_if<Paragraph>(block.get()))
            write_paragraph(w, *paragraph);
        else
            write_table(w, std::get<Table>(*block));
    }
}

void declare_body_namespaces(PartWriter& w)
{
    // Declared before the root element is started, so that the writer puts them on it. Undeclared
    // namespaces would get generated prefixes.
    w.xml().writeNamespace(W, QStringLiteral("w"));
    w.xml().writeNamespace(R, QStringLiteral("r"));
    w.xml().writeNamespace(WP, QStringLiteral("wp"));
    w.xml().writeNamespace(A, QStringLiteral("a"));
    w.xml().writeNamespace(PIC, QStringLiteral("pic"));
}

void write_style(PartWriter& w, const ParagraphStyle& style, bool is_default)
{
    w.start(W, QStringLiteral("style"));
    w.attr(W, QStringLiteral("type"), QStringLiteral("paragraph"));
    // Paragraphs without a pStyle take the style marked as default; save() passes true for Normal
    // and false for the added styles.
    if (is_default)
        w.attr(W, QStringLiteral("default"), QStringLiteral("1"));
    if (style.custom)
        w.attr(W, QStringLiteral("customStyle"), QStringLiteral("1"));
    w.attr(W, QStringLiteral("styleId"), style.style_id);
    w.val(QStringLiteral("name"), style.name);
    w.empty(W, QStringLiteral("qFormat"));
    if (style.space_after || style.line_spacing || style.alignment) {
        w.start(W, QStringLiteral("pPr"));
        if (style.space_after || style.line_spacing) {
            w.empty(W, QStringLiteral("spacing"));
            if (style.space_after)
                w.attr(W, QStringLiteral("after"), number(twips(*style.space_after)));
            if (style.line_spacing) {
                // With the auto rule the spacing counts in 240ths of a line: a multiple of 1.5
                // gives 360 and 1.15 gives 276.
                w.attr(W, QStringLiteral("line"), number(std::lround(*style.line_spacing * 240.0)));
                w.attr(W, QStringLiteral("lineRule"), QStringLiteral("auto"));
            }
        }
        if (style.alignment)
            w.val(QStringLiteral("jc"), alignment_value(*style.alignment));
        w.end();
    }
    write_run_properties(w, style.font_name, false, style.half_points);
    w.end();
}

void write_table_borders(PartWriter& w)
{
    w.start(W, QStringLiteral("tblBorders"));
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        w.empty(W, QString::fromLatin1(side));
        w.attr(W, QStringLiteral("val"), QStringLiteral("single"));
        w.attr(W, QStringLiteral("sz"), QStringLiteral("4"));
        w.attr(W, QStringLiteral("space"), QStringLiteral("0"));
        w.attr(W, QStringLiteral("color"), QStringLiteral("auto"));
    }
    w.end();
}

void write_cell_margins(PartWriter& w)
{
    w.start(W, QStringLiteral("tblCellMar"));
    for (const char* side : {"top", "left", "bottom", "right"}) {
        // The first letter tells left and right from top and bottom; the sides get 108 twips,
        // about 1.9 mm, the others none.
        const bool horizontal = side[0] == 'l' || side[0] == 'r';
        w.empty(W, QString::fromLatin1(side));
        w.attr(W, QStringLiteral("w"), horizontal ? QStringLiteral("108") : QStringLiteral("0"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("dxa"));
    }
    w.end();
}

}  // namespace

// Rounds to the nearest twip: 1 cm is 360000 EMU, 360000 / 635 = 566.9, so 567.
qint64 twips(Emu value)
{
    // 635 EMU a twip.
    return qint64(std::llround(double(value) / 635.0));
}

// Replaces what XML 1.0 cannot hold by U+FFFD, one for one. A single such character, say 0x0B in a
// name, would otherwise make the whole part unreadable.
QString xml_text(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A complete pair is one character above U+FFFF and is copied as its two units; the inner
        // ++i steps over the second.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            result.append(text[i]);
            result.append(text[++i]);
            continue;
        }
        // The gap from 0xD800 to 0xDFFF now catches unpaired surrogates, since pairs have been
        // dealt with above. Tab, line feed and carriage return are the characters allowed below
        // 0x20.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD);
        result.append(allowed ? QChar(c) : QChar(0xFFFD));
    }
    return result;
}

PngSize png_size(const QByteArray& png)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // 33 bytes are the 8 of the signature plus the whole IHDR chunk: 4 for the length, 4 for the
    // type, 13 of data and 4 of checksum. The test keeps the reads at 16 and 20 inside the array.
    if (!png.startsWith(signature) || png.size() < 33 || png.mid(12, 4) != "IHDR")
        throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "The picture is not a PNG image")));
    PngSize size;
    size.width = int(be32(png, 16));
    size.height = int(be32(png, 20));
    // Besides zero this catches a size above 2147483647, which turns negative in the cast to int.
    if (size.width <= 0 || size.height <= 0)
        throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "The picture is not a PNG image")));
    // pHYs comes before the first IDAT; unit 1 is the metre.
    qint64 ppm_x = 0;
    qint64 ppm_y = 0;
    // Chunks start after the signature. A chunk is length, type, data and checksum, and the length
    // counts the data alone.
    qsizetype at = 8;
    while (at + 8 <= png.size()) {
        const qint64 length = be32(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        // The nine bytes are two densities of four bytes and then the unit, which is therefore at
        // at + 8 + 8. The array size is tested before that byte is read.
        if (type == "pHYs" && length == 9 && at + 8 + 9 <= png.size() && png[at + 16] == 1) {
            ppm_x = be32(png, at + 8);
            ppm_y = be32(png, at + 12);
        }
        // 12 bytes surround the data: from IHDR at 8 with 13 bytes of data the next chunk is at 8
        // + 12 + 13 = 33. The step is at least 12, so a length of 0 cannot stall the loop.
        at += 12 + length;
    }
    // 36000000 EMU a metre; 9525 EMU a pixel at 96 dots per inch.
    size.cx = ppm_x > 0 ? Emu(std::llround(double(size.width) * 36000000.0 / double(ppm_x))) : Emu(size.width) * 9525;
    // The axes fall back separately. 377 pixels at 3780 a metre give 377 * 36000000 / 3780 =
    // 3590476 EMU, about 99.7 mm; without a density they give 377 * 9525 = 3590925.
    size.cy = ppm_y > 0 ? Emu(std::llround(double(size.height) * 36000000.0 / double(ppm_y))) : Emu(size.height) * 9525;
    return size;
}

Run& Run::set_bold(bool value)
{
    bold = value;
    return *this;
}

Run& Run::set_size_pt(double value)
{
    half_points = half_points_of(value);
    return *this;
}

Picture& Picture::set_width(Emu value)
{
    cx = value;
    return *this;
}

Picture& Picture::set_height(Emu value)
{
    cy = value;
    return *this;
}

Run& Paragraph::add_run(const QString& text)
{
    Run run;
    run.text = text;
    // The reference is to the run stored in the paragraph, not to the local one, so chained
    // setters reach what is written.
    return std::get<Run>(items_.emplace_back(run));
}

Paragraph& Paragraph::set_alignment(Alignment value)
{
    alignment_ = value;
    return *this;
}

Paragraph& Paragraph::set_left_indent(Emu value)
{
    left_indent_ = value;
    return *this;
}

Paragraph& Paragraph::set_style(const QString& style_id)
{
    style_id_ = style_id;
    return *this;
}

Paragraph& Cell::add_paragraph(const QString& text, const QString& style_id)
{
    Paragraph& paragraph = paragraphs_.emplace_back(style_id);
    if (!text.isEmpty())
        paragraph.add_run(text);
    return paragraph;
}

Paragraph& Cell::set_text(const QString& text)
{
    // Clearing drops the earlier paragraphs, and with them the references to them; add_paragraph
    // then leaves exactly one, even for an empty text.
    paragraphs_.clear();
    return add_paragraph(text);
}

Table::Table(int rows, int columns, Emu width)
{
    // Zero rows are accepted, as rows can be added later; zero columns are refused before the
    // division by their number.
    if (rows < 0 || columns <= 0)
        throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "A table needs at least one column")));
    column_widths_.assign(std::size_t(columns), width / columns);
    for (int r = 0; r < rows; ++r)
        add_row();
}

Cell& Table::cell(int row, int column)
{
    if (row < 0 || row >= row_count() || column < 0 || column >= column_count())
        throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "Table cell %1, %2 is out of range")).arg(row).arg(column));
    return rows_[std::size_t(row)][std::size_t(column)];
}

void Table::add_row()
{
    // A row gets one cell for each column width; cell() and write_table index both with the same
    // column number.
    rows_.emplace_back(column_widths_.size());
}

void Table::merge_vertically(int column, int first, int last)
{
    Cell& top = cell(first, column);
    // Called for its range check: a bad last row throws before any cell has been changed. For
    // first >= last nothing is merged, but the positions are still checked.
    cell(last, column);
    if (first >= last)
        return;
    top.set_merge(VerticalMerge::RESTART);
    // Merging rows 1 to 3 makes row 1 the restart cell and rows 2 and 3 its continuations. What
    // those hold would be hidden by the merge, so their paragraphs with content move up to the top
    // cell, in row order.
    for (int r = first + 1; r <= last; ++r) {
        Cell& below = cell(r, column);
        for (Paragraph& paragraph : below.paragraphs())
            if (!paragraph.empty())
                top.paragraphs().push_back(std::move(paragraph));
        below.paragraphs().clear();
        // A cell must end with a paragraph in this format, so the emptied one gets a bare one.
        below.paragraphs().emplace_back();
        below.set_merge(VerticalMerge::CONTINUE);
    }
}

Table& Table::set_style(const QString& style_id)
{
    style_id_ = style_id;
    return *this;
}

Table& Table::set_header_rows(int count)
{
    header_rows_ = std::max(count, 0);
    return *this;
}

Table& Table::set_rows_kept_whole(bool value)
{
    rows_kept_whole_ = value;
    return *this;
}

Paragraph& BlockList::add_paragraph(const QString& text, const QString& style_id)
{
    // Blocks are allocated one by one, so a reference to a paragraph or table stays valid while
    // more blocks are added, until the block itself is removed.
    auto& block = blocks_.emplace_back(std::make_unique<Block>(Paragraph(style_id)));
    Paragraph& paragraph = std::get<Paragraph>(*block);
    if (!text.isEmpty())
        paragraph.add_run(text);
    return paragraph;
}

Table& BlockList::add_table(int rows, int columns, Emu width)
{
    auto& block = blocks_.emplace_back(std::make_unique<Block>(Table(rows, columns, width)));
    return std::get<Table>(*block);
}

Paragraph& BlockList::last_paragraph()
{
    // Searches from the end and passes over tables, whose inner paragraphs do not count. Right
    // after add_picture it finds the picture's paragraph.
    for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
        if (auto* paragraph = std::get_if<Paragraph>(it->get()))
            return *paragraph;
    throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "The document holds no paragraph")));
}

void BlockList::remove_first_paragraph()
{
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
        // Tables before the paragraph are kept. erase() invalidates the iterator, so the function
        // returns at once; without a paragraph nothing happens.
        if (std::holds_alternative<Paragraph>(**it)) {
            blocks_.erase(it);
            return;
        }
    }
}

ParagraphStyle& ParagraphStyle::set_font_name(const QString& value)
{
    font_name = value;
    return *this;
}

ParagraphStyle& ParagraphStyle::set_size_pt(double value)
{
    half_points = half_points_of(value);
    return *this;
}

ParagraphStyle& ParagraphStyle::set_space_after(Emu value)
{
    space_after = value;
    return *this;
}

ParagraphStyle& ParagraphStyle::set_line_spacing(double multiple)
{
    line_spacing = multiple;
    return *this;
}

ParagraphStyle& ParagraphStyle::set_alignment(Alignment value)
{
    alignment = value;
    return *this;
}

// The output file with the archive on top of it. The order of the members matters: zip is given
// the address of file, so file has to be constructed before it and destroyed after it.
struct Document::Package {
    QString path;
    QSaveFile file;
    QuaZip zip;
    QStringList media;  // relationship ids and targets, in order: "rIdImage1=media/image1.png"
    bool committed = false;

    explicit Package(const QString& file_path) : path(file_path), file(file_path), zip(&file) {}

    ~Package()
    {
        if (committed)
            return;
        // Not saved: the temporary file goes, the target stays as it was.
        file.cancelWriting();
        // Closing may still write to the file, but cancelWriting() has already marked it to be
        // dropped, hence this order.
        if (zip.isOpen())
            zip.close();
    }

    // Runs a step of the writing, which tells whether it succeeded; throws when it did not.
    template <class Step>
    void step(Step&& run) const
    {
        if (const std::optional<SystemRefusal> refused = refusal_of(file, run))
            fail(*refused);
    }

    // The system's reason where it refused the file, else the file's or the archive's.
    [[noreturn]] void fail(const SystemRefusal& refused) const
    {
        // A system reason needs both an error of the file and a code above 0. Otherwise the file's
        // own text is taken, then "write error" if that is empty, and the exception carries code
        // 0.
        const bool system = file.error() != QFileDevice::NoError && refused.code() > 0;
        QString reason = system ? refused.text() : file.errorString();
        if (reason.isEmpty())
            reason = tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "write error"));
        throw WriterError(
            tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "Cannot write the document \"%1\": %2")).arg(path, reason),
            system ? refused.code() : 0);
    }

    void add(const QString& name, const QByteArray& bytes, bool compress)
    {
        QuaZipFile entry(&zip);
        QuaZipNewInfo info(name);
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        // Method 0 stores the bytes unchanged; it is used for the PNG pictures, which are
        // compressed already.
        step([&] { return entry.open(QIODevice::WriteOnly, info, nullptr, 0, compress ? Z_DEFLATED : 0); });
        step([&] { return entry.write(bytes) == bytes.size(); });
        // close() writes out what is left of the entry, so its error and that of the file are
        // known after it.
        step([&] {
            entry.close();
            return entry.getZipError() == ZIP_OK && file.error() == QFileDevice::NoError;
        });
    }
};

Document::Document(const QString& file_path) : package_(std::make_unique<Package>(file_path))
{
    package_->step([&] { return package_->file.open(QIODevice::WriteOnly); });
    // By default closing the archive closes the device too, but a QSaveFile must not be closed
    // directly: commit() does that and puts the file in place.
    package_->zip.setAutoClose(false);
    package_->step([&] { return package_->zip.open(QuaZip::mdCreate); });

    ParagraphStyle normal;
    normal.style_id = QStringLiteral("Normal");
    normal.name = QStringLiteral("Normal");
    // Must stay the first style: normal_style() returns it, and save() writes front() as the
    // default one.
    styles_.push_back(normal);
    header_.add_paragraph();
}

// Defaulted here, where Package is complete, because the unique_ptr has to be able to delete it.
Document::~Document() = default;

ParagraphStyle& Document::normal_style()
{
    return styles_.front();
}

ParagraphStyle& Document::add_paragraph_style(const QString& name)
{
    ParagraphStyle style;
    style.name = name;
    // The id is the name without its spaces, "Custom Title" becoming "CustomTitle"; the written
    // content refers to the id, callers to the name.
    style.style_id = QString(name).remove(u' ');
    style.custom = true;
    return styles_.emplace_back(style);
}

QString Document::style_id(const QString& name) const
{
    // Table Grid is not in styles_; save() writes it by itself under this id. A further style has
    // to be added before its first use, else the lookup throws.
    if (name == QStringLiteral("Table Grid"))
        return TABLE_GRID_ID;
    for (const ParagraphStyle& style : styles_)
        if (style.name == name)
            return style.style_id;
    throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "The document has no style \"%1\"")).arg(name));
}

Paragraph& Document::add_paragraph(const QString& text, const QString& style_name)
{
    // Without a name no pStyle is written, and the paragraph takes the default style, Normal.
    return body_.add_paragraph(text, style_name.isEmpty() ? QString() : style_id(style_name));
}

Table& Document::add_table(int rows, int columns)
{
    // The text width is read at this moment, so page size and margins have to be set before the
    // first table.
    return body_.add_table(rows, columns, section_.text_width());
}

Picture& Document::add_picture(const QByteArray& png, std::optional<Emu> width, std::optional<Emu> height)
{
    // Measured first: bytes that are not a PNG throw before the counter moves or an entry is
    // written.
    const PngSize size = png_size(png);
    // One number ties together the file name, the relationship id, the drawing id and the picture
    // name: picture 2 is media/image2.png and rIdImage2.
    const int index = next_picture_++;
    const QString target = QStringLiteral("media/image%1.png").arg(index);
    package_->add(QStringLiteral("word/") + target, png, false);
    const QString relationship = QStringLiteral("rIdImage%1").arg(index);
    package_->media.append(relationship + u'=' + target);

    Picture picture;
    picture.relationship_id = relationship;
    picture.id = index;
    picture.name = QStringLiteral("Picture %1").arg(index);
    // Width and height fall back to the natural size separately; giving one does not scale the
    // other.
    picture.cx = width.value_or(size.cx);
    picture.cy = height.value_or(size.cy);
    Paragraph& paragraph = body_.add_paragraph();
    return std::get<Picture>(paragraph.items().emplace_back(picture));
}

void Document::set_properties(const QString& application, const QDateTime& created)
{
    application_ = application;
    // The Z at the end means UTC, hence the conversion: 15:30 at UTC+3 is written as 12:30:00Z.
    created_ = created.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

void Document::save()
{
    if (package_->committed)
        throw WriterError(tr_writer(QT_TRANSLATE_NOOP("ReportWriter", "The document has been saved already")));

    // word/document.xml
    {
        PartWriter w;
        declare_body_namespaces(w);
        w.start(W, QStringLiteral("document"));
        w.start(W, QStringLiteral("body"));
        write_blocks(w, body_);
        // The section properties must be the last child of the body, after the blocks.
        w.start(W, QStringLiteral("sectPr"));
        w.empty(W, QStringLiteral("headerReference"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("default"));
        w.attr(R, QStringLiteral("id"), HEADER_REL_ID);
        w.empty(W, QStringLiteral("pgSz"));
        w.attr(W, QStringLiteral("w"), number(twips(section_.page_width)));
        w.attr(W, QStringLiteral("h"), number(twips(section_.page_height)));
        w.empty(W, QStringLiteral("pgMar"));
        w.attr(W, QStringLiteral("top"), number(twips(section_.top_margin)));
        w.attr(W, QStringLiteral("right"), number(twips(section_.right_margin)));
        w.attr(W, QStringLiteral("bottom"), number(twips(section_.bottom_margin)));
        w.attr(W, QStringLiteral("left"), number(twips(section_.left_margin)));
        // Distances of header and footer from the page edge, in twips: 720 * 635 = 457200 EMU,
        // 1.27 cm. They do not follow section_.
        w.attr(W, QStringLiteral("header"), QStringLiteral("720"));
        w.attr(W, QStringLiteral("footer"), QStringLiteral("720"));
        w.attr(W, QStringLiteral("gutter"), QStringLiteral("0"));
        w.end();
        w.end();
        w.end();
        package_->add(QStringLiteral("word/document.xml"), w.finish(), true);
    }
    // word/header1.xml
    {
        PartWriter w;
        declare_body_namespaces(w);
        w.start(W, QStringLiteral("hdr"));
        write_blocks(w, header_);
        w.end();
        package_->add(QStringLiteral("word/header1.xml"), w.finish(), true);
    }
    // word/styles.xml: the default template and the styles added.
    {
        PartWriter w;
        w.xml().writeNamespace(W, QStringLiteral("w"));
        w.start(W, QStringLiteral("styles"));
        // These defaults hold where neither a style nor a run says otherwise; the size of 24 is in
        // half points, so 12 pt.
        w.start(W, QStringLiteral("docDefaults"));
        w.start(W, QStringLiteral("rPrDefault"));
        w.start(W, QStringLiteral("rPr"));
        w.empty(W, QStringLiteral("rFonts"));
        for (const char* range : {"ascii", "hAnsi", "eastAsia", "cs"})
            w.attr(W, QString::fromLatin1(range), QStringLiteral("Times New Roman"));
        w.val(QStringLiteral("sz"), QStringLiteral("24"));
        w.val(QStringLiteral("szCs"), QStringLiteral("24"));
        w.empty(W, QStringLiteral("lang"));
        w.attr(W, QStringLiteral("val"), QStringLiteral("ru-RU"));
        w.attr(W, QStringLiteral("eastAsia"), QStringLiteral("en-US"));
        w.attr(W, QStringLiteral("bidi"), QStringLiteral("ar-SA"));
        w.end();
        w.end();
        w.start(W, QStringLiteral("pPrDefault"));
        w.empty(W, QStringLiteral("pPr"));
        w.end();
        w.end();
        write_style(w, styles_.front(), true);
        // Default run font and default table style of the template.
        w.start(W, QStringLiteral("style"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("character"));
        w.attr(W, QStringLiteral("default"), QStringLiteral("1"));
        w.attr(W, QStringLiteral("styleId"), QStringLiteral("DefaultParagraphFont"));
        w.val(QStringLiteral("name"), QStringLiteral("Default Paragraph Font"));
        w.val(QStringLiteral("uiPriority"), QStringLiteral("1"));
        w.empty(W, QStringLiteral("semiHidden"));
        w.empty(W, QStringLiteral("unhideWhenUsed"));
        w.end();
        w.start(W, QStringLiteral("style"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("table"));
        w.attr(W, QStringLiteral("default"), QStringLiteral("1"));
        w.attr(W, QStringLiteral("styleId"), QStringLiteral("TableNormal"));
        w.val(QStringLiteral("name"), QStringLiteral("Normal Table"));
        w.val(QStringLiteral("uiPriority"), QStringLiteral("99"));
        w.empty(W, QStringLiteral("semiHidden"));
        w.empty(W, QStringLiteral("unhideWhenUsed"));
        w.start(W, QStringLiteral("tblPr"));
        w.empty(W, QStringLiteral("tblInd"));
        w.attr(W, QStringLiteral("w"), QStringLiteral("0"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("dxa"));
        write_cell_margins(w);
        w.end();
        w.end();
        w.start(W, QStringLiteral("style"));
        w.attr(W, QStringLiteral("type"), QStringLiteral("table"));
        w.attr(W, QStringLiteral("styleId"), TABLE_GRID_ID);
        w.val(QStringLiteral("name"), QStringLiteral("Table Grid"));
        w.val(QStringLiteral("basedOn"), QStringLiteral("TableNormal"));
        w.val(QStringLiteral("uiPriority"), QStringLiteral("59"));
        w.start(W, QStringLiteral("tblPr"));
        write_table_borders(w);
        w.end();
        w.end();
        // Starts at 1 because front() was written above as the default style.
        for (std::size_t i = 1; i < styles_.size(); ++i)
            write_style(w, styles_[i], false);
        w.end();
        package_->add(QStringLiteral("word/styles.xml"), w.finish(), true);
    }
    // word/settings.xml
    {
        PartWriter w;
        w.xml().writeNamespace(W, QStringLiteral("w"));
        w.start(W, QStringLiteral("settings"));
        w.val(QStringLiteral("defaultTabStop"), QStringLiteral("708"));
        w.val(QStringLiteral("characterSpacingControl"), QStringLiteral("doNotCompress"));
        w.start(W, QStringLiteral("compat"));
        w.empty(W, QStringLiteral("compatSetting"));
        w.attr(W, QStringLiteral("name"), QStringLiteral("compatibilityMode"));
        w.attr(W, QStringLiteral("uri"), QStringLiteral("http://schemas.microsoft.com/office/word"));
        w.attr(W, QStringLiteral("val"), QStringLiteral("15"));
        w.end();
        w.end();
        package_->add(QStringLiteral("word/settings.xml"), w.finish(), true);
    }
    // word/_rels/document.xml.rels
    {
        PartWriter w;
        w.xml().writeDefaultNamespace(PKG_REL);
        w.start(PKG_REL, QStringLiteral("Relationships"));
        // Targets are relative to the folder of the part they belong to, word/, so they carry no
        // "word/" of their own.
        const auto relationship = [&](const QString& id, const QString& type, const QString& target) {
            w.empty(PKG_REL, QStringLiteral("Relationship"));
            w.attr(QStringLiteral("Id"), id);
            w.attr(QStringLiteral("Type"), DOC_REL + type);
            w.attr(QStringLiteral("Target"), target);
        };
        relationship(QStringLiteral("rIdStyles"), QStringLiteral("styles"), QStringLiteral("styles.xml"));
        relationship(QStringLiteral("rIdSettings"), QStringLiteral("settings"), QStringLiteral("settings.xml"));
        relationship(HEADER_REL_ID, QStringLiteral("header"), QStringLiteral("header1.xml"));
        // An entry such as rIdImage1=media/image1.png is cut at the first equals sign: the id
        // before it, the target after it.
        for (const QString& media : package_->media)
            relationship(media.section(u'=', 0, 0), QStringLiteral("image"), media.section(u'=', 1));
        w.end();
        package_->add(QStringLiteral("word/_rels/document.xml.rels"), w.finish(), true);
    }
    // docProps
    {
        PartWriter w;
        const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
        const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
        const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
        const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
        w.xml().writeNamespace(cp, QStringLiteral("cp"));
        w.xml().writeNamespace(dc, QStringLiteral("dc"));
        // The value dcterms:W3CDTF further down is plain text to the writer, so this prefix must
        // be declared under exactly this name.
        w.xml().writeNamespace(dcterms, QStringLiteral("dcterms"));
        w.xml().writeNamespace(xsi, QStringLiteral("xsi"));
        w.start(cp, QStringLiteral("coreProperties"));
        w.start(dc, QStringLiteral("creator"));
        w.text(application_);
        w.end();
        // Empty when set_properties() was not called; the element is then left out, as an empty
        // text would not be a valid date.
        if (!created_.isEmpty()) {
            w.start(dcterms, QStringLiteral("created"));
            w.attr(xsi, QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
            w.text(created_);
            w.end();
        }
        w.end();
        package_->add(QStringLiteral("docProps/core.xml"), w.finish(), true);
    }
    {
        PartWriter w;
        const QString ep = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
        w.xml().writeDefaultNamespace(ep);
        w.start(ep, QStringLiteral("Properties"));
        w.start(ep, QStringLiteral("Application"));
        w.text(application_);
        w.end();
        w.end();
        package_->add(QStringLiteral("docProps/app.xml"), w.finish(), true);
    }
    // _rels/.rels
    {
        // Readers start at this part: it leads to the main document and to the properties. Its
        // targets are relative to the root of the package.
        PartWriter w;
        w.xml().writeDefaultNamespace(PKG_REL);
        w.start(PKG_REL, QStringLiteral("Relationships"));
        const auto relationship = [&](const QString& id, const QString& type, const QString& target) {
            w.empty(PKG_REL, QStringLiteral("Relationship"));
            w.attr(QStringLiteral("Id"), id);
            w.attr(QStringLiteral("Type"), type);
            w.attr(QStringLiteral("Target"), target);
        };
        relationship(QStringLiteral("rId1"), DOC_REL + QStringLiteral("officeDocument"),
                     QStringLiteral("word/document.xml"));
        relationship(QStringLiteral("rId2"),
                     QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                                    "core-properties"),
                     QStringLiteral("docProps/core.xml"));
        relationship(QStringLiteral("rId3"), DOC_REL + QStringLiteral("extended-properties"),
                     QStringLiteral("docProps/app.xml"));
        w.end();
        package_->add(QStringLiteral("_rels/.rels"), w.finish(), true);
    }
    // [Content_Types].xml
    {
        PartWriter w;
        const QString ct = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
        w.xml().writeDefaultNamespace(ct);
        w.start(ct, QStringLiteral("Types"));
        // A part without an override gets the type of its extension. That suits pictures and
        // relationships, while the other XML parts need a type of their own. Part names start with
        // a slash, unlike the relationship targets.
        const auto by_extension = [&](const QString& extension, const QString& type) {
            w.empty(ct, QStringLiteral("Default"));
            w.attr(QStringLiteral("Extension"), extension);
            w.attr(QStringLiteral("ContentType"), type);
        };
        const auto by_part = [&](const QString& part, const QString& type) {
            w.empty(ct, QStringLiteral("Override"));
            w.attr(QStringLiteral("PartName"), part);
            w.attr(QStringLiteral("ContentType"), type);
        };
        const QString wml = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");
        by_extension(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        by_extension(QStringLiteral("xml"), QStringLiteral("application/xml"));
        by_extension(QStringLiteral("png"), QStringLiteral("image/png"));
        by_part(QStringLiteral("/word/document.xml"), wml + QStringLiteral("document.main+xml"));
        by_part(QStringLiteral("/word/styles.xml"), wml + QStringLiteral("styles+xml"));
        by_part(QStringLiteral("/word/settings.xml"), wml + QStringLiteral("settings+xml"));
        by_part(QStringLiteral("/word/header1.xml"), wml + QStringLiteral("header+xml"));
        by_part(QStringLiteral("/docProps/core.xml"),
                QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
        by_part(QStringLiteral("/docProps/app.xml"),
                QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
        w.end();
        package_->add(QStringLiteral("[Content_Types].xml"), w.finish(), true);
    }

    // Closing writes the central directory, without which the archive cannot be read, so it comes
    // before the commit.
    package_->step([&] {
        package_->zip.close();
        return package_->zip.getZipError() == ZIP_OK && package_->file.error() == QFileDevice::NoError;
    });
    // Puts the temporary file in the place of the target. A failure up to here throws and leaves
    // committed false, so that ~Package discards what was written.
    package_->step([&] { return package_->file.commit(); });
    package_->committed = true;
}

}  // namespace tervalis::docx
