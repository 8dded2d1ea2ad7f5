/*
 * Writes the measurement protocol as paragraphs, tables and pictures of a Word document. The
 * generator checks the request through the selection, announces the steps, opens the document, has
 * write_basic_content walk units, points and capture specifications, and saves. For a
 * specification the walk calls add_settings_table and then add_measurement_results; all of them
 * append to the same document, so the order of calls is the order on the page. Stored codes become
 * texts through the tables of the PellixDescription, and a specification's code that its table
 * lacks ends the report with an exception.
 */
#include "reports/basicword.h"

#include "reports/measurementtexts.h"
#include "reports/numbertext.h"
#include "reports/opening.h"
#include "utils/pyfloat.h"

#include <QCoreApplication>

#include <cmath>

namespace tervalis {

namespace {

const QString OFF = QStringLiteral("Отключен");

// Entry `index` of a table indexed by a stored value.
template <typename List>
const auto& checked_entry(const List& list, int index, const char* member, const BaseCaptureSpecification& spec)
{
    // The sign is tested first because the cast to std::size_t would turn -1 into a huge number.
    // With 4 entries, 0 to 3 pass and 4 throws. The error names the specification and the stored
    // member, so that the record can be found.
    if (index < 0 || std::size_t(index) >= std::size_t(list.size()))
        throw ReportError(QCoreApplication::translate("ReportGenerator",
                                                      "Capture specification \"%1\": %2 %3 is out of range")
                              .arg(spec_path(spec), QString::fromLatin1(member))
                              .arg(index));
    return list[index];
}

QString switched_value(bool enabled, float value)
{
    return enabled ? float32_repr(value) : OFF;
}

void fill_settings(docx::Paragraph& paragraph, const BaseCaptureSpecification& spec, const CaptureTypeEntry& capture,
                   const RangeEntry& range, const UnitsEntry& units, const PellixDescription& description)
{
    paragraph.add_run(QStringLiteral("Тип замера: ") + capture.name);
    paragraph.add_run(QStringLiteral("\nТип диапазона: ") + range.name);
    paragraph.add_run(QStringLiteral("\nЕдиницы измерений: ") +
                      checked_entry(description.unit_types_names, spec.capt_units_type(), "capt_units_type", spec));
    // The units entry decides whether there is a resolution line and which kind it is; the stored
    // index picks the value. Index 2 reads the third entry of sample_size_values for SAMPLE_SIZE
    // and the third of resolution_values otherwise.
    if (units.resolution) {
        const ResolutionType kind = units.resolution->kind;
        const QString& kind_name = checked_entry(description.resolution_type_names, int(kind), "resolution", spec);
        const std::vector<int>& values =
            kind == ResolutionType::SAMPLE_SIZE ? description.sample_size_values : description.resolution_values;
        const int value = checked_entry(values, spec.capt_resolution_type(), "capt_resolution_type", spec);
        paragraph.add_run(u'\n' + kind_name + QStringLiteral(": ") + QString::number(value));
    }
    if (units.averaging_types) {
        paragraph.add_run(QStringLiteral("\nТип усреднения: ") +
                          checked_entry(description.averaging_types_names, spec.average_type(), "average_type", spec));
        paragraph.add_run(QStringLiteral("\nКоличество усреднений: ") + QString::number(spec.average_count()));
    }
}

void fill_parameters(docx::Paragraph& paragraph, const BaseCaptureSpecification& spec, const UnitsEntry& units)
{
    const CaptureParameters values = spec.capt_parameters();
    // Names and values are matched by position. The break is written before the slot is looked at,
    // so with slots 0 and 2 named and slot 1 empty the cell shows a value, a blank line and a
    // value.
    for (std::size_t i = 0; i < units.parameters.size(); ++i) {
        if (i > 0)
            paragraph.add_run(QStringLiteral("\n"));
        if (const auto& field = units.parameters[i])
            paragraph.add_run(field->name + QStringLiteral(": ") + float32_repr(values[i]));
    }
}

void fill_alerts(docx::Paragraph& paragraph, const BaseCaptureSpecification& spec, const PellixDescription& description)
{
    const int alert_type = spec.alert_type();
    // Called for its range check, the result is dropped. Standing before the early return, it
    // makes a negative type throw instead of passing for type 0, and it covers the unchecked
    // indexing of alert_level_names below.
    checked_entry(description.alert_level_names, alert_type, "alert_type", spec);
    if (alert_type <= 0)
        return;
    const RelativeLevels relative = spec.alert_relative_levels();
    const RelativeLevelSwitches relative_enabled = spec.alert_relative_levels_enabled();
    for (std::size_t i = 0; i < relative.size(); ++i) {
        // The run starts with a line break because the paragraph already holds the alert type.
        // value() gives an empty text where a name is lacking.
        paragraph.add_run(u'\n' + description.alert_relative_level_names.value(qsizetype(i)) + QStringLiteral(": "));
        paragraph.add_run(switched_value(relative_enabled[i], relative[i]));
    }
    const AlertLevels levels = spec.alert_levels();
    const AlertLevelSwitches levels_enabled = spec.alert_levels_enabled();
    const AlertLevelNames& names = description.alert_level_names[std::size_t(alert_type)];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A level without a name gets no line for this alert type, whatever its switch says.
        if (!names[i])
            continue;
        paragraph.add_run(u'\n' + *names[i] + QStringLiteral(": "));
        paragraph.add_run(switched_value(levels_enabled[i], levels[i]));
    }
}

}  // namespace

void add_settings_table(docx::Document& document, const BaseCaptureSpecification& spec,
                        const PellixDescription& description)
{
    docx::Table& table = document.add_table(4, 2);
    table.set_rows_kept_whole();
    table.cell(0, 0).add_paragraph(QStringLiteral("Настройки замера"));
    docx::Paragraph& settings = table.cell(0, 1).add_paragraph();
    // Each lookup narrows the next: the capture type gives its ranges, the range its units, and
    // the units entry decides which resolution, averaging and parameter lines appear. An unknown
    // code throws here, before the document can be saved.
    const CaptureTypeEntry& capture = description.parameters_dict.at(spec.capt_type());
    const RangeEntry& range = capture.range_types.at(spec.capt_range_type());
    const UnitsEntry& units = range.unit_types.at(spec.capt_units_type());
    fill_settings(settings, spec, capture, range, units, description);

    table.cell(1, 0).add_paragraph(QStringLiteral("Параметры"));
    fill_parameters(table.cell(1, 1).add_paragraph(), spec, units);

    table.cell(2, 0).add_paragraph(QStringLiteral("Пределы достоверности"));
    docx::Paragraph& reliability = table.cell(2, 1).add_paragraph(QStringLiteral("Нижний: "));
    reliability.add_run(switched_value(spec.min_valid_enabled(), spec.min_valid_value()));
    reliability.add_run(QStringLiteral("\nВерхний: "));
    reliability.add_run(switched_value(spec.max_valid_enabled(), spec.max_valid_value()));

    table.cell(3, 0).add_paragraph(QStringLiteral("Сигнализация"));
    docx::Paragraph& alerts = table.cell(3, 1).add_paragraph(
        QStringLiteral("Тип сигнализации: ") +
        checked_entry(description.alert_type_names, spec.alert_type(), "alert_type", spec));
    fill_alerts(alerts, spec, description);
}

void add_measurement_results(docx::Document& document, const BaseProject& project,
                             const std::shared_ptr<BaseCaptureSpecification>& spec,
                             const PellixDescription& description, const ReportSelection& selection,
                             ReportPictures& pictures)
{
    // Asked first, so that a specification without accepted measurements gets no heading.
    const QStringList keys = selection.accepted_data(spec);
    if (keys.isEmpty())
        return;
    // Names a measurement of a capture or range type the tables lack.
    const RangeEntry& spec_range =
        description.parameters_dict.at(spec->capt_type()).range_types.at(spec->capt_range_type());
    docx::Paragraph& heading = document.add_paragraph({}, QStringLiteral("Custom Title"));
    heading.add_run(QStringLiteral("Результаты измерений:")).set_bold();
    heading.set_alignment(docx::Alignment::CENTER);

    for (const QString& key : keys) {
        docx::Paragraph& values =
            document.add_paragraph(measurement_time_text(measurement_time(project, spec, key)));
        const DataInfo info = project.get_data_info(spec, key);
        // A measurement carries its own capture type, range and units, which can differ from the
        // specification's. find() gives null for a code the tables lack, and the specification's
        // range then supplies the value names.
        const CaptureTypeEntry* capture = description.parameters_dict.find(info.capt_type);
        const RangeEntry* own_range = capture ? capture->range_types.find(info.capt_range_type) : nullptr;
        const RangeEntry& range = own_range ? *own_range : spec_range;
        // The settings table states the specification's units, so values carry a unit of their own
        // when the measurement was taken in others.
        const bool own_units = info.capt_units_type != spec->capt_units_type();
        const ScalarValues scalars =
            named_scalar_values(range, project.get_scalar_data(spec, key, info).value_or(ScalarValues{}));
        for (std::size_t i = 0; i < scalars.size(); ++i) {
            const std::optional<double>& value = scalars[i];
            const std::optional<ScalarData>& name = range.values_names[i];
            if (!value || std::isnan(*value) || !name)
                continue;
            const QString units = own_units ? description.value_units(*name, info.capt_units_type) : QString();
            values.add_run(u'\n' + name->name + QStringLiteral(": ") + result_value_text(*value) +
                           (units.isEmpty() ? QString() : u' ' + units));
        }
        values.add_run(QStringLiteral("\nСигнализация: "));
        values.add_run(result_alarm_word(project, spec, key));

        if (project.data_exists(spec, key)) {
            const PlotKind kind = spec->capt_type() == code(CaptureType::SPECTRUM) ? PlotKind::SPECTRUM
                                                                                  : PlotKind::WAVEFORM;
            // The plot is 1280 x 960 pixels and 120 x 90 mm has the same 4:3 ratio, so nothing is
            // distorted. add_picture puts the picture in a paragraph of its own, which
            // last_paragraph() then finds for centring.
            document.add_picture(pictures.plot_image(spec, key, kind), docx::mm(120), docx::mm(90));
            document.last_paragraph().set_alignment(docx::Alignment::CENTER);
        }
        document.add_paragraph();
        // One step a measurement: two specifications with three accepted measurements each make 2
        // + 6 = 8 steps, the specifications' own being told in write_basic_content.
        selection.step();
    }
}

void write_basic_content(docx::Document& document, const ReportRequest& request, const ReportSelection& selection)
{
    for (const auto& unit : request.database->units_list()) {
        // Refusing a unit or a point leaves out everything beneath it. Diagrams are not filtered
        // by themselves and count no step in this walk.
        if (!selection.accepts(unit))
            continue;
        add_heading(document, QStringLiteral("Агрегат: ") + unit->name(), docx::cm(0.63), unit->description());
        for (const auto& diagram : unit->diagrams_list())
            add_diagram_block(document, *request.pictures, diagram, QStringLiteral("Диаграмма ") + diagram->name());
        for (const auto& point : unit->points_list()) {
            if (!selection.accepts(point))
                continue;
            add_heading(document, QStringLiteral("Точка: ") + point->name(), docx::cm(1.26), point->description());
            for (const auto& spec : point->capture_specifications_list()) {
                if (!selection.accepts(spec))
                    continue;
                add_heading(document, QStringLiteral("Замер: ") + spec->name(), docx::cm(1.89), spec->description());
                add_settings_table(document, *spec, *request.pellix_description);
                selection.step();
                add_measurement_results(document, *request.project, spec, *request.pellix_description, selection,
                                        *request.pictures);
            }
        }
    }
}

void BasicWordReportGenerator::generate_report(const ReportRequest& request)
{
    // Made before the document is opened, so an incomplete request throws before a file is
    // touched. The selection keeps a reference to the request, which must outlive it.
    const ReportSelection selection(request);
    selection.begin_progress(selection.basic_walk_steps());
    const auto document = create_report_document(request, TitleSpacing::NONE);
    write_basic_content(*document, request, selection);
    document->save();
}

}  // namespace tervalis
