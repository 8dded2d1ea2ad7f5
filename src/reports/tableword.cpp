/*
 * Writes a Word report with one block for each diagram of every unit, then a single table of
 * latest values. One selection object drives the progress throughout: the loop here advances it
 * once per diagram, and the table receives the same object for its own part.
 */
#include "reports/tableword.h"

#include "reports/latestvalue.h"
#include "reports/opening.h"

namespace tervalis {

void TableWordGenerator::generate_report(const ReportRequest& request)
{
    const ReportSelection selection(request);
    // Every unit's diagrams, whatever the selection, each a step before the table's.
    int diagrams = 0;
    for (const auto& unit : request.database->units_list())
        diagrams += int(unit->diagrams_list().size());
    // The total is fixed before the first step, so it has to agree with the loops below: 5
    // diagrams and a table walk of 12 steps give 17.
    selection.begin_progress(diagrams + selection.table_walk_steps());
    const auto document = create_report_document(request, TitleSpacing::BLANK_AFTER_DATABASE_LINE);
    add_heading(*document, QStringLiteral("Диаграммы"));
    for (const auto& unit : request.database->units_list())
        for (const auto& diagram : unit->diagrams_list()) {
            add_diagram_block(*document, *request.pictures, diagram,
                              QStringLiteral("Диаграмма ") + diagram->name() + QStringLiteral(" агрегата ") +
                                  unit->name());
            selection.step();
        }
    add_latest_value_table(*document, request, selection);
    document->save();
}

}  // namespace tervalis
