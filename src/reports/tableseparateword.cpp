#include "reports/tableseparateword.h"

#include "reports/latestvalue.h"
#include "reports/opening.h"

namespace tervalis {

namespace {

// The unit's heading, diagrams and a new table with its header row.
docx::Table& add_unit_section(docx::Document& document, ReportPictures& pictures, const BaseUnit& unit)
{
    add_heading(document, QStringLiteral("Агрегат ") + unit.name(), docx::cm(0.63));
    for (const auto& diagram : unit.diagrams_list())
        add_diagram_block(document, pictures, diagram, QStringLiteral("Диаграмма ") + diagram->name());
    return add_value_table(document, {QStringLiteral("Точка"), QStringLiteral("Замер"), QStringLiteral("Значение"),
                                      QStringLiteral("Сигнализация")});
}

}  // namespace

void TableSeparateWordGenerator::generate_report(const ReportRequest& request)
{
    const ReportSelection selection(request);
    selection.begin_progress(selection.table_walk_steps());
    const auto document = create_report_document(request, TitleSpacing::BLANK_BEFORE_TITLE);
    const LatestValueColumns columns{std::nullopt, 0, 1, 2, 3};
    for (const auto& unit : request.database->units_list()) {
        if (!selection.accepts(unit))
            continue;
        // The unit's section comes with its first row; a unit without rows leaves no trace.
        docx::Table* table = nullptr;
        const auto unit_table = [&]() -> docx::Table& {
            if (!table)
                table = &add_unit_section(*document, *request.pictures, *unit);
            return *table;
        };
        add_unit_rows(unit_table, 1, *unit, columns, request, selection);
    }
    document->save();
}

}  // namespace tervalis
