/*
 * Builds one Word document from the measurement protocol followed by the latest-value table; the
 * steps of both walks are added up before writing starts, so one progress bar spans them.
 */
#include "reports/basictableword.h"

#include "reports/basicword.h"
#include "reports/latestvalue.h"
#include "reports/opening.h"

namespace tervalis {

void BasicTableWordReportGenerator::generate_report(const ReportRequest& request)
{
    const ReportSelection selection(request);
    selection.begin_progress(selection.basic_walk_steps() + selection.table_walk_steps());
    const auto document = create_report_document(request, TitleSpacing::NONE);
    write_basic_content(*document, request, selection);
    add_latest_value_table(*document, request, selection);
    document->save();
}

}  // namespace tervalis
