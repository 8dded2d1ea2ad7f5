#pragma once

// Rows of the latest accepted measurement of each capture specification, shared by the
// summary of the basic table report and the two table reports.

#include "api/database/pellixdescription/pellixdescription.h"
#include "reports/base.h"
#include "reports/docx.h"

#include <functional>

namespace tervalis {

// The accepted key whose measurement was taken last; of equal times the first in the list.
// `accepted` is not empty.
QString newest_data_key(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                        const QStringList& accepted);

// Which column of the row takes which cell; no unit column when `unit` is absent.
struct LatestValueColumns {
    std::optional<int> unit;
    int point = 0;
    int name = 1;
    int value = 2;
    int alarm = 3;
};

// Fills row `row` for the newest of `accepted`: the unit's name while `unit_added` is false
// (then sets it), the point's likewise, "name\nfirst value name" (the name alone when the range
// names no first value), the first value as latest_value_text (empty when absent) and the word.
void fill_latest_value_row(docx::Table& table, int row, const LatestValueColumns& columns, const BaseProject& project,
                           const PellixDescription& description, const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QStringList& accepted, bool& unit_added, bool& point_added);

// A new body table in "Table Grid" whose first row holds the headers and repeats on every page;
// no row breaks across a page.
docx::Table& add_value_table(docx::Document& document, const QStringList& headers);

// The rows of the unit's reported capture specifications, from row `first_row` on, the point
// column of each point merged over its rows. `table` gives the table when the first row is due.
// Returns the number of rows written.
int add_unit_rows(const std::function<docx::Table&()>& table, int first_row, const BaseUnit& unit,
                  const LatestValueColumns& columns, const ReportRequest& request, const ReportSelection& selection);

// The heading "Таблица" and one five-column table over the whole selection, the cells of each
// point and of each unit merged over their rows.
void add_latest_value_table(docx::Document& document, const ReportRequest& request, const ReportSelection& selection);

}  // namespace tervalis
