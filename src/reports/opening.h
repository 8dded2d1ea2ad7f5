#pragma once

// The opening every report shares: page, styles, page header and title block, and the
// paragraph forms the report walks use.

#include "reports/base.h"
#include "reports/docx.h"

#include <memory>

namespace tervalis {

// Where the title block has its one empty paragraph.
enum class TitleSpacing { NONE, BLANK_BEFORE_TITLE, BLANK_AFTER_DATABASE_LINE };

// A new document at `file_path` with the A4 page, "Normal" and the three report styles.
std::unique_ptr<docx::Document> start_report_document(const QString& file_path);
// The page header (project file name, time of writing) and the title block.
void add_header_and_title(docx::Document& document, const BaseProject& project, const BaseDatabase& database,
                          TitleSpacing spacing);
// start_report_document and add_header_and_title for the request.
std::unique_ptr<docx::Document> create_report_document(const ReportRequest& request, TitleSpacing spacing);

// A bold 14 pt run of `text` in a new paragraph, indented when asked; a description that is not
// empty follows on the next line in a plain run.
docx::Paragraph& add_heading(docx::Document& document, const QString& text, std::optional<docx::Emu> indent = {},
                             const QString& description = {});
// The diagram's picture at its natural size, centred, and the centred caption under it.
void add_diagram_block(docx::Document& document, ReportPictures& pictures, const std::shared_ptr<BaseDiagram>& diagram,
                       const QString& caption);

}  // namespace tervalis
