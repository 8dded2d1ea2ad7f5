/*
 * Builds a read-only page for a measurement that has scalar values but no array. The constructor
 * reads standing, info and values from the project, then lays out a heading, a grid of captions
 * and values, and a note on where the history can be seen. The helpers look up names in the
 * description tables and allow for types that have no entry there. Nothing is updated afterwards,
 * so fresh values need a new view.
 */
#include "tabs/database/data/values.h"

#include "api/database/base/base.h"
#include "api/database/pellixdescription/capturecodes.h"
#include "api/database/pellixdescription/pellixdescription.h"
#include "models/datatable.h"
#include "reports/measurementtexts.h"
#include "utils/pyfloat.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tervalis {
namespace {

// The range entry of the measurement's own capture and range types; null where the tables hold
// none.
const RangeEntry* range_of(const DataInfo& info, const PellixDescription& description)
{
    // Range types are looked up within their capture type, so an unknown capture type gives null
    // without a second search.
    const CaptureTypeEntry* capture = description.parameters_dict.find(info.capt_type);
    return capture ? capture->range_types.find(info.capt_range_type) : nullptr;
}

QString capture_type_name(int capt_type, const PellixDescription& description)
{
    // A type without an entry is shown by its number, so an unlisted 42 reads "42".
    const CaptureTypeEntry* capture = description.parameters_dict.find(capt_type);
    return capture ? capture->name : QString::number(capt_type);
}

// Where the measurement's history is shown: its trend where the Database panel's menu offers one
// for its capture specification and the measurement has the value that trend draws; else what
// the user can do. Named by its context: the translation tools do not find the headers of this
// folder.
QString history_note(const BaseCaptureSpecification& spec, const DataInfo& info,
                     const PellixDescription& description)
{
    // The measurement's own types are tested before those of its capture specification, as the two
    // can differ. If the first test fails, no trend can draw the measurement, so advice on opening
    // one would be useless; if only the second fails, a trend works but has to be opened by hand.
    if (!description.trend_value(info.capt_type, info.capt_range_type))
        return QCoreApplication::translate("tervalis::ScalarValuesView",
                                           "This measurement holds scalar values only: it has no waveform or "
                                           "spectrum. No trend is drawn of measurements of the type \"%1\": the "
                                           "values of each are shown on its own page, opened from the Data panel.")
            .arg(capture_type_name(info.capt_type, description));
    if (!description.trend_value(spec.capt_type(), spec.capt_range_type()))
        return QCoreApplication::translate("tervalis::ScalarValuesView",
                                           "This measurement holds scalar values only: it has no waveform or "
                                           "spectrum. Its capture specification is of the type \"%1\", and its "
                                           "menu in the Database panel offers no \"Dynamic\". The history of its "
                                           "measurements is shown by a trend all the same: open a trend tab with "
                                           "View › Open New Dynamic Tab and drag the measurements from the Data "
                                           "panel onto the list at its left.")
            .arg(capture_type_name(spec.capt_type(), description));
    return QCoreApplication::translate("tervalis::ScalarValuesView",
                                       "This measurement holds scalar values only: it has no waveform or spectrum. "
                                       "Its history is shown by its trend: \"Dynamic\" in the menu of its capture "
                                       "specification in the Database panel.");
}

void add_label(QGridLayout* grid, const QString& text, int row, int column, Qt::Alignment alignment = {})
{
    // Created without a parent: the label gets one when the grid is added to the view's layout.
    auto* label = new QLabel(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, row, column, alignment | Qt::AlignVCenter);
}

}  // namespace

// The capture specification must not be null, as it is dereferenced for the note at the end.
ScalarValuesView::ScalarValuesView(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                                   const QString& data_index, QWidget* parent)
    : QWidget(parent)
{
    const PellixDescription& description = pellix_description();
    const DataStanding standing = project.get_data_standing(spec, data_index);
    const DataInfo info = project.get_data_info(spec, data_index);
    // Where the project returns no scalar data, default values take their place and the page is
    // still built.
    const ScalarValues presented = project.get_scalar_data(spec, data_index, info).value_or(ScalarValues{});
    const RangeEntry* range = range_of(info, description);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    if (const CaptureTypeEntry* capture = description.parameters_dict.find(info.capt_type)) {
        auto* heading = new QLabel(capture->name, this);
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.2);
        heading->setFont(font);
        layout->addWidget(heading);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Caption and value share a row, so the counter is advanced only with the value. Date and
    // status take rows 0 and 1, the gap takes row 2, and the values start at row 3.
    int row = 0;
    add_label(grid, DataTableModel::column_title(DATETIME), row, 0);
    add_label(grid, data_date_time_text(data_date_time(standing)), row++, 1, Qt::AlignLeft);
    add_label(grid, DataTableModel::column_title(ALERT_STATUS), row, 0);
    add_label(grid, DataTableModel::status_text(data_status(standing)), row++, 1, Qt::AlignLeft);
    grid->setRowMinimumHeight(row++, 8);

    // Named as the trend and the reports name them; by position where the tables name none.
    const ScalarValues values = range ? named_scalar_values(*range, presented) : presented;
    // The index i ties a value to its name and must run over skipped positions too, while row
    // moves only for values shown. If the range names positions 0 and 2 of three, they land in
    // rows 3 and 4 with no gap.
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The conditional yields a temporary optional, which the const reference keeps alive until
        // the end of the loop body.
        const std::optional<ScalarData>& name = range ? range->values_names[i] : std::nullopt;
        // With a range entry, an unnamed position is left out; without one, all positions are
        // shown, numbered from 1.
        if (range && !name)
            continue;
        const std::optional<double>& value = values[i];
        add_label(grid, name ? name->name : QString::number(i + 1), row, 0);
        // Narrowed to float before it becomes text: a float 0.1 widened to double is
        // 0.10000000149011612, and those extra digits carry no information. A missing value gets a
        // dash and, below, no units.
        add_label(grid, value ? float32_repr(float(*value)) : QStringLiteral("—"), row, 1, Qt::AlignRight);
        if (name && value)
            add_label(grid, description.value_units(*name, info.capt_units_type), row, 2);
        ++row;
    }
    // Column 3 stays empty and takes the spare width, which keeps names, values and units close
    // together.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    auto* note = new QLabel(history_note(*spec, info, description), this);
    note->setWordWrap(true);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addStretch(1);
}

}  // namespace tervalis
