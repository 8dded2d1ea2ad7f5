/*
 * Writes a report with a separate four-column table for each unit that has accepted data. The
 * generator walks units, points and specifications, filtering at each level. The first
 * specification with accepted data opens the unit's section, and each such specification adds one
 * row. The document is saved once, after the last unit.
 */
#include "utils/report/tableseparateword.h"

#include "utils/report/latestvalue.h"
#include "utils/report/opening.h"

namespace tervalis {

namespace {

// The unit's heading, diagrams and a new table with its header row.
docx::Table& add_unit_section(docx::Document& document, ReportPictures& pictures, const BaseUnit& unit)
{
    add_heading(document, QStringLiteral("Агрегат ") + unit.name(), docx::cm(0.63));
    for (const auto& diagram : unit.diagrams_list())
        add_diagram_block(document, pictures, diagram, QStringLiteral("Диаграмма ") + diagram->name());
    docx::Table& table = document.add_table(1, 4);
    table.set_style(document.style_id(QStringLiteral("Table Grid")));
    const QStringList headers = {QStringLiteral("Точка"), QStringLiteral("Замер"), QStringLiteral("Значение"),
                                 QStringLiteral("Сигнализация")};
    for (int c = 0; c < headers.size(); ++c)
        table.cell(0, c).first_paragraph().add_run(headers[c]);
    return table;
}

}  // namespace

void TableSeparateWordGenerator::generate_report(const ReportRequest& request)
{
    const ReportSelection selection(request);
    const auto document = create_report_document(request, TitleSpacing::BLANK_BEFORE_TITLE);
    const LatestValueColumns columns{std::nullopt, 0, 1, 2, 3};
    for (const auto& unit : request.database->units_list()) {
        if (!selection.accepts(unit))
            continue;
        // Stays null until a row is needed, so a unit with no accepted data leaves no heading,
        // diagrams or empty table.
        docx::Table* table = nullptr;
        // Row 0 holds the headers, so data starts at row 1.
        int current_row = 1;
        for (const auto& point : unit->points_list()) {
            if (!selection.accepts(point))
                continue;
            int point_size = 0;
            // Declared outside the specification loop, so one flag spans all rows of the point.
            bool point_added = false;
            for (const auto& spec : point->capture_specifications_list()) {
                if (!selection.accepts(spec))
                    continue;
                const QStringList accepted = selection.accepted_data(spec);
                if (accepted.isEmpty())
                    continue;
                if (!table) {
                    table = &add_unit_section(*document, *request.pictures, *unit);
                    current_row = 1;
                }
                table->add_row();
                fill_latest_value_row(*table, current_row, columns, *request.project, *request.pellix_description,
                                      spec, accepted, nullptr, point_added);
                ++point_size;
                ++current_row;
            }
            // current_row already points past the last row: after two rows of the first point it
            // is 3, and rows 1 to 2 are merged. A point without rows must skip this, as its range
            // would end before it starts.
            if (point_size > 0)
                table->merge_vertically(0, current_row - point_size, current_row - 1);
        }
    }
    document->save();
}

}  // namespace tervalis
