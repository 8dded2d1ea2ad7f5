/*
 * Lays out the start of a report and supplies the heading and picture blocks that follow it.
 * create_report_document first sets up page and styles, then writes the page header and title,
 * which depend on both: the header table takes its width from the section, and the paragraphs
 * refer to the styles by name. The document is handed to the caller unsaved, to be filled and then
 * saved.
 */
#include "reports/opening.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tervalis {

namespace {

const QString FONT = QStringLiteral("Times New Roman");

}  // namespace

std::unique_ptr<docx::Document> start_report_document(const QString& file_path)
{
    auto document = std::make_unique<docx::Document>(file_path);
    docx::Section& section = document->section();
    // The side margins of 20 mm and 10 mm leave 180 mm of the 210 mm page width for text, which is
    // the width the header table is given.
    section.top_margin = docx::cm(1);
    section.bottom_margin = docx::cm(1);
    section.left_margin = docx::cm(2);
    section.right_margin = docx::cm(1);
    section.page_height = docx::mm(297);
    section.page_width = docx::mm(210);

    // With no space after paragraphs and single line spacing, gaps in the title block come from
    // empty paragraphs, as TitleSpacing selects.
    document->normal_style().set_size_pt(11).set_font_name(FONT).set_space_after(docx::cm(0)).set_line_spacing(1.0);
    // These style names are repeated as literals in add_header_and_title and add_diagram_block, so
    // a renamed style has to be changed there too.
    document->add_paragraph_style(QStringLiteral("Large Paragraph")).set_size_pt(14).set_font_name(FONT);
    document->add_paragraph_style(QStringLiteral("Custom Title"))
        .set_font_name(FONT)
        .set_size_pt(14)
        .set_alignment(docx::Alignment::CENTER);
    document->add_paragraph_style(QStringLiteral("Picture Name"))
        .set_font_name(FONT)
        .set_size_pt(8)
        .set_alignment(docx::Alignment::CENTER);
    return document;
}

void add_header_and_title(docx::Document& document, const BaseProject& project, const BaseDatabase& database,
                          TitleSpacing spacing)
{
    const QString large = document.style_id(QStringLiteral("Large Paragraph"));
    // Within the text width: two columns of 90 mm.
    docx::Table& header_table = document.header().add_table(1, 2, document.section().text_width());
    header_table.cell(0, 0)
        .set_text(QFileInfo(project.file_path()).fileName())
        .set_alignment(docx::Alignment::LEFT)
        .set_style(large);
    // Read once, so that the time printed in the page header and the time in the document
    // properties are the same.
    const QDateTime now = report_now();
    header_table.cell(0, 1)
        .set_text(now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
        .set_alignment(docx::Alignment::RIGHT)
        .set_style(large);
    document.header().remove_first_paragraph();
    document.set_properties(QCoreApplication::applicationName(), now);

    if (spacing == TitleSpacing::BLANK_BEFORE_TITLE)
        document.add_paragraph();
    document.add_paragraph(QStringLiteral("Протокол измерений №____"), QStringLiteral("Custom Title"))
        .set_alignment(docx::Alignment::CENTER);
    // The 66 underscores draw a line to be filled in by hand.
    document.add_paragraph(QStringLiteral("Измерения проводил: ") + QString(66, u'_'));
    document.add_paragraph().add_run(QStringLiteral("База данных: ") + database.name()).set_bold().set_size_pt(14);
    if (spacing == TitleSpacing::BLANK_AFTER_DATABASE_LINE)
        document.add_paragraph();
}

std::unique_ptr<docx::Document> create_report_document(const ReportRequest& request, TitleSpacing spacing)
{
    auto document = start_report_document(request.file_path);
    add_header_and_title(*document, *request.project, *request.database, spacing);
    return document;
}

// Text and description share one paragraph, so the indent applies to both, while bold and 14 pt
// are set on the first run alone. Without an indent the paragraph keeps the one it has from its
// style.
docx::Paragraph& add_heading(docx::Document& document, const QString& text, std::optional<docx::Emu> indent,
                             const QString& description)
{
    docx::Paragraph& paragraph = document.add_paragraph();
    if (indent)
        paragraph.set_left_indent(*indent);
    paragraph.add_run(text).set_bold().set_size_pt(14);
    if (!description.isEmpty())
        paragraph.add_run(u'\n' + description);
    return paragraph;
}

void add_diagram_block(docx::Document& document, ReportPictures& pictures, const std::shared_ptr<BaseDiagram>& diagram,
                       const QString& caption)
{
    document.add_picture(pictures.diagram_image(diagram));
    // Has to come before the caption is added, because last_paragraph would then be the caption
    // and not the picture.
    document.last_paragraph().set_alignment(docx::Alignment::CENTER);
    document.add_paragraph(caption, QStringLiteral("Picture Name")).set_alignment(docx::Alignment::CENTER);
}

}  // namespace tervalis
