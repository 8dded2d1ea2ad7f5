#pragma once

// A small Word (OOXML) document writer: one section with page size and margins, paragraph
// styles, a default page header, and a body of paragraphs and tables with inline PNG pictures.
//
// The package is built in a QSaveFile at the target from the start: pictures go into it as
// they are added (their bytes are not kept), the text parts are written by save(), which then
// commits the file. A document dropped without save(), or a failing save(), leaves the target
// as it was.

#include "utils/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tervalis::docx {

// A failure to write the package. code() is the system's error number where the system refused
// to write the file, 0 otherwise.
class WriterError : public Error {
public:
    explicit WriterError(const QString& message, int code = 0) : Error(message), m_code(code) {}
    QString kind() const override { return QStringLiteral("WriterError"); }

    int code() const { return m_code; }

private:
    int m_code;
};

// Lengths are kept in EMU (914400 an inch, 360000 a centimetre, 12700 a point) and turned into
// the units of the XML they go into (twips, half-points) only when written.
using Emu = qint64;
constexpr Emu emu_per_inch = 914400;
constexpr Emu cm(double value) { return Emu(value * 360000.0 + (value < 0 ? -0.5 : 0.5)); }
constexpr Emu mm(double value) { return Emu(value * 36000.0 + (value < 0 ? -0.5 : 0.5)); }
constexpr Emu pt(double value) { return Emu(value * 12700.0 + (value < 0 ? -0.5 : 0.5)); }
// Twentieths of a point, to the nearest.
qint64 twips(Emu value);

enum class Alignment { LEFT, CENTER, RIGHT };

// The pixel size of a PNG picture and its size on the page by the resolution it records
// (96 dots per inch when it records none). Throws WriterError for bytes that are no PNG.
struct PngSize {
    int width = 0;
    int height = 0;
    Emu cx = 0;
    Emu cy = 0;
};
PngSize png_size(const QByteArray& png);

// Texts are written as given but for the characters XML 1.0 forbids, which become U+FFFD.
QString xml_text(const QString& text);

struct Run {
    QString text;  // "\n" (and "\r") becomes a line break, "\t" a tab
    bool bold = false;
    std::optional<int> half_points;  // font size

    Run& set_bold(bool value = true);
    Run& set_size_pt(double value);
};

struct Picture {
    QString relationship_id;
    int id = 0;  // the drawing's id, unique in the document
    QString name;
    Emu cx = 0;
    Emu cy = 0;

    Picture& set_width(Emu value);
    Picture& set_height(Emu value);
};

class Paragraph {
public:
    using Item = std::variant<Run, Picture>;

    explicit Paragraph(QString style_id = {}) : style_id_(std::move(style_id)) {}

    // A run with the text, appended; an empty text makes no run.
    Run& add_run(const QString& text);
    Paragraph& set_alignment(Alignment value);
    Paragraph& set_left_indent(Emu value);
    Paragraph& set_style(const QString& style_id);

    const QString& style_id() const { return style_id_; }
    std::optional<Alignment> alignment() const { return alignment_; }
    std::optional<Emu> left_indent() const { return left_indent_; }
    const std::vector<Item>& items() const { return items_; }
    std::vector<Item>& items() { return items_; }
    bool empty() const { return items_.empty(); }

private:
    QString style_id_;
    std::optional<Alignment> alignment_;
    std::optional<Emu> left_indent_;
    std::vector<Item> items_;  // a reference to a run holds until the next item is added
};

enum class VerticalMerge { NONE, RESTART, CONTINUE };

class Cell {
public:
    Cell() { paragraphs_.emplace_back(); }

    // The cell's first paragraph (a new cell holds one empty paragraph).
    Paragraph& first_paragraph() { return paragraphs_.front(); }
    Paragraph& add_paragraph(const QString& text = {}, const QString& style_id = {});
    // Replaces the cell's content with one paragraph holding the text in one run.
    Paragraph& set_text(const QString& text);

    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    std::vector<Paragraph>& paragraphs() { return paragraphs_; }
    VerticalMerge merge() const { return merge_; }
    void set_merge(VerticalMerge value) { merge_ = value; }

private:
    std::vector<Paragraph> paragraphs_;  // a reference holds until the next paragraph is added
    VerticalMerge merge_ = VerticalMerge::NONE;
};

class Table {
public:
    // `width` is spread evenly over the columns.
    Table(int rows, int columns, Emu width);

    Cell& cell(int row, int column);
    // Appends a row of new cells.
    void add_row();
    // Joins the cells of one column from row `first` to row `last` into one cell that shows the
    // content of them all (the first cell's, then that of the others that hold text).
    void merge_vertically(int column, int first, int last);
    Table& set_style(const QString& style_id);
    // The first `count` rows repeat at the top of every page the table runs onto.
    Table& set_header_rows(int count);
    // No row breaks across a page: a row that does not fit goes whole to the next page.
    Table& set_rows_kept_whole(bool value = true);

    int row_count() const { return int(rows_.size()); }
    int header_rows() const { return header_rows_; }
    bool rows_kept_whole() const { return rows_kept_whole_; }
    int column_count() const { return int(column_widths_.size()); }
    const QString& style_id() const { return style_id_; }
    const std::vector<Emu>& column_widths() const { return column_widths_; }
    const std::deque<std::vector<Cell>>& rows() const { return rows_; }

private:
    QString style_id_;
    int header_rows_ = 0;
    bool rows_kept_whole_ = false;
    std::vector<Emu> column_widths_;
    std::deque<std::vector<Cell>> rows_;
};

// Paragraphs and tables in order: the body or the page header.
class BlockList {
public:
    using Block = std::variant<Paragraph, Table>;

    Paragraph& add_paragraph(const QString& text = {}, const QString& style_id = {});
    Table& add_table(int rows, int columns, Emu width);
    // The last paragraph standing directly in the list; throws when there is none.
    Paragraph& last_paragraph();
    // Removes the first paragraph standing directly in the list (none inside a table), if any.
    void remove_first_paragraph();

    const std::deque<std::unique_ptr<Block>>& blocks() const { return blocks_; }

private:
    std::deque<std::unique_ptr<Block>> blocks_;
};

struct Section {
    Emu page_width = mm(210);
    Emu page_height = mm(297);
    Emu top_margin = cm(2);
    Emu bottom_margin = cm(2);
    Emu left_margin = cm(3);
    Emu right_margin = cm(1.5);

    Emu text_width() const { return page_width - left_margin - right_margin; }
};

struct ParagraphStyle {
    QString style_id;
    QString name;
    bool custom = false;  // added by the program: written without a base style
    std::optional<QString> font_name;
    std::optional<int> half_points;
    std::optional<Emu> space_after;
    std::optional<double> line_spacing;  // a multiple of the single line
    std::optional<Alignment> alignment;

    ParagraphStyle& set_font_name(const QString& value);
    ParagraphStyle& set_size_pt(double value);
    ParagraphStyle& set_space_after(Emu value);
    ParagraphStyle& set_line_spacing(double multiple);
    ParagraphStyle& set_alignment(Alignment value);
};

class Document {
public:
    // Starts the package at `file_path`: the default template's styles ("Normal" and the table
    // style "Table Grid"), one section, a page header holding one empty paragraph.
    // Throws WriterError when the file cannot be started.
    explicit Document(const QString& file_path);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Section& section() { return section_; }
    ParagraphStyle& normal_style();
    // A custom paragraph style; its id is the name without blanks.
    ParagraphStyle& add_paragraph_style(const QString& name);
    // The style id of a style by its name; throws when the document has no such style.
    QString style_id(const QString& name) const;

    BlockList& header() { return header_; }
    BlockList& body() { return body_; }

    Paragraph& add_paragraph(const QString& text = {}, const QString& style_name = {});
    // A table across the text width, its columns equal.
    Table& add_table(int rows, int columns);
    // A new body paragraph holding the picture; at its natural size unless both are given.
    // The bytes go into the package at once.
    Picture& add_picture(const QByteArray& png, std::optional<Emu> width = {}, std::optional<Emu> height = {});
    Paragraph& last_paragraph() { return body_.last_paragraph(); }

    // Writes the remaining parts and commits the file at the target. Throws WriterError.
    void save();

    // Identification written into docProps (application name, time of creation).
    void set_properties(const QString& application, const QDateTime& created);

private:
    struct Package;
    std::unique_ptr<Package> package_;
    Section section_;
    std::deque<ParagraphStyle> styles_;
    BlockList header_;
    BlockList body_;
    int next_picture_ = 1;
    QString application_;
    QString created_;
};

}  // namespace tervalis::docx
