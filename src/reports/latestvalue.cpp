/*
 * Builds the table rows that show the newest accepted measurement of each selected capture
 * specification. add_latest_value_table makes one table for the whole selection and passes it unit
 * by unit to add_unit_rows, which walks the points and specifications and has
 * fill_latest_value_row write each row. Row numbers are counted by hand beside add_row, so the
 * counter and the table must advance together. Cells are merged only after their rows exist, first
 * per point, then per unit.
 */
#include "reports/latestvalue.h"

#include "reports/measurementtexts.h"
#include "reports/numbertext.h"
#include "reports/opening.h"

namespace tervalis {

// Reads the time of every key, so one measurement without a valid time ends the whole search with
// the ReportError of measurement_time. The strict comparison keeps the earlier key on a tie: times
// 10:00, 12:00, 12:00 give the second key.
QString newest_data_key(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                        const QStringList& accepted)
{
    QString newest = accepted.front();
    ClockTime newest_time = measurement_time(project, spec, newest);
    for (qsizetype i = 1; i < accepted.size(); ++i) {
        const ClockTime time = measurement_time(project, spec, accepted[i]);
        if (time > newest_time) {
            newest = accepted[i];
            newest_time = time;
        }
    }
    return newest;
}

void fill_latest_value_row(docx::Table& table, int row, const LatestValueColumns& columns, const BaseProject& project,
                           const PellixDescription& description, const std::shared_ptr<BaseCaptureSpecification>& spec,
                           const QStringList& accepted, bool& unit_added, bool& point_added)
{
    const QString key = newest_data_key(project, spec, accepted);
    const ScalarValues scalars = project.get_scalar_data(spec, key).value_or(ScalarValues{});
    if (scalars[0])
        table.cell(row, columns.value).first_paragraph().add_run(latest_value_text(*scalars[0]));
    table.cell(row, columns.alarm).first_paragraph().add_run(latest_alarm_word(project.get_data_alert_status(spec, key)));

    const auto point = spec->parent();
    // The names go only into the first row of their group, since the point and unit cells are
    // later merged over the group's rows. The flags live with the caller and so carry over from
    // row to row.
    if (columns.unit && !unit_added) {
        unit_added = true;
        table.cell(row, *columns.unit).first_paragraph().add_run(point->parent()->name());
    }
    if (!point_added) {
        point_added = true;
        table.cell(row, columns.point).first_paragraph().add_run(point->name());
    }
    const RangeEntry& range =
        description.parameters_dict.at(spec->capt_type()).range_types.at(spec->capt_range_type());
    const std::optional<ScalarData>& first = range.values_names[0];
    table.cell(row, columns.name).first_paragraph().add_run(first ? spec->name() + u'\n' + first->name : spec->name());
}

docx::Table& add_value_table(docx::Document& document, const QStringList& headers)
{
    docx::Table& table = document.add_table(1, int(headers.size()));
    table.set_style(document.style_id(QStringLiteral("Table Grid"))).set_header_rows(1).set_rows_kept_whole();
    for (int c = 0; c < headers.size(); ++c)
        table.cell(0, c).first_paragraph().add_run(headers[c]);
    return table;
}

int add_unit_rows(const std::function<docx::Table&()>& table, int first_row, const BaseUnit& unit,
                  const LatestValueColumns& columns, const ReportRequest& request, const ReportSelection& selection)
{
    int row = first_row;
    bool unit_added = false;
    for (const auto& point : unit.points_list()) {
        if (!selection.accepts(point))
            continue;
        int point_size = 0;
        bool point_added = false;
        for (const auto& spec : point->capture_specifications_list()) {
            if (!selection.accepts(spec))
                continue;
            const QStringList accepted = selection.accepted_data(spec);
            // A specification without accepted data adds no row but still counts as one progress
            // step. The check also keeps an empty list away from newest_data_key.
            if (accepted.isEmpty()) {
                selection.step();
                continue;
            }
            // Asking for the table only here lets a caller create it on demand, so a unit without
            // rows never causes one.
            docx::Table& rows = table();
            rows.add_row();
            fill_latest_value_row(rows, row, columns, *request.project, *request.pellix_description, spec, accepted,
                                  unit_added, point_added);
            ++point_size;
            ++row;
            selection.step();
        }
        // `row` already stands past the last written row: three rows from row 1 leave it at 4, and
        // rows 1 to 3 are merged.
        if (point_size > 0)
            table().merge_vertically(columns.point, row - point_size, row - 1);
    }
    return row - first_row;
}

void add_latest_value_table(docx::Document& document, const ReportRequest& request, const ReportSelection& selection)
{
    add_heading(document, QStringLiteral("Таблица"));
    docx::Table& table =
        add_value_table(document, {QStringLiteral("Агрегат"), QStringLiteral("Точка"), QStringLiteral("Замер"),
                                   QStringLiteral("Значение"), QStringLiteral("Сигнализация")});
    const LatestValueColumns columns{0, 1, 2, 3, 4};
    // Row 0 holds the headers. Units of 3 and 2 rows then take rows 1 to 3 and 4 to 5.
    int current_row = 1;
    for (const auto& unit : request.database->units_list()) {
        if (!selection.accepts(unit))
            continue;
        const int unit_size = add_unit_rows([&]() -> docx::Table& { return table; }, current_row, *unit, columns,
                                            request, selection);
        current_row += unit_size;
        if (unit_size > 0)
            table.merge_vertically(0, current_row - unit_size, current_row - 1);
    }
}

}  // namespace tervalis
