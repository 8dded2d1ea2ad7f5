// Diagrams of a unit and their fields: creation, deletion and loading.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/diagram.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/loading.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/unit.h"
#include "utils/log.h"

#include <QCoreApplication>

#include <cstdint>
#include <span>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

std::shared_ptr<BaseDiagram> Project::create_diagram(const std::shared_ptr<BaseUnit>& unit,
                                                     const DiagramOptions& options)
{
    const auto parent = own<Unit>(unit, QT_TRANSLATE_NOOP("Storage", "unit"));
    if (options.image_array)
        Diagram::check_image(*options.image_array);
    const char* counter = "diagram_index_counter";
    detail::ChildNumbers& numbers = parent->diagram_numbers_;
    const detail::Identifier id = detail::next_identifier(
        parent->h5_object(), counter, numbers.largest([&] { return detail::pellix_ids(parent->diagrams_); }),
        QT_TRANSLATE_NOOP("Storage", "diagram"));
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id.value},
        {"last_change_datetime", Type::TEXT, creation_datetime_text(store_now())},
        {"name", Type::TEXT, detail::text(options.name)},
        {"description", Type::TEXT, options.description},
        {"field_index_counter", Type::UINT16, 0},
    };
    detail::check_attributes(attributes);
    h5::Group diagrams = parent->h5_group().open_group(layout::DIAGRAMS);
    h5::Group group = detail::create_member_group(diagrams, numbers, attributes, {layout::FIELDS}, [&](h5::Group& created) {
        h5::Dataset image = created.create_dataset(
            "image", Type::UINT8, {std::size_t(image_height), std::size_t(image_width), std::size_t(image_channels)});
        if (options.image_array) {
            const QByteArray& values = options.image_array->values;
            image.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(values.constData()),
                                                      std::size_t(values.size())));
        }
        detail::advance_counter(parent->h5_object(), counter, id);
    });
    auto diagram = std::make_shared<Diagram>(parent, std::move(group));
    parent->diagrams_.append(diagram);
    made_since_save_.insert(diagram.get());
    numbers.created(id.value);
    return diagram;
}

void Project::delete_diagram(const std::shared_ptr<BaseDiagram>& diagram, bool recursive)
{
    const auto stored = own<Diagram>(diagram, QT_TRANSLATE_NOOP("Storage", "diagram"));
    if (recursive)
        for (const std::shared_ptr<Field>& field : stored->fields())
            delete_field(field, true);
    unlink(*stored);
    detail::remove_from(stored->unit_->diagrams_, stored.get());
    stored->unit_->diagram_numbers_.forget();
    release(*stored, true);
}

std::shared_ptr<BaseField> Project::create_field(const std::shared_ptr<BaseDiagram>& diagram,
                                                 const std::shared_ptr<BasePoint>& point,
                                                 const FieldOptions& options)
{
    const auto parent = own<Diagram>(diagram, QT_TRANSLATE_NOOP("Storage", "diagram"));
    const auto shown = own<Point>(point, QT_TRANSLATE_NOOP("Storage", "point"));
    if (shown->unit().get() != parent->unit().get())
        throw StoreError(QCoreApplication::translate("Storage", "A diagram shows only points of its own unit"));
    NewAttributes attributes{
        {"point_id", Type::REFERENCE, shown->h5_object().reference()},
        {"point_x", Type::UINT16, options.point_x},
        {"point_y", Type::UINT16, options.point_y},
        {"field_x", Type::UINT16, options.field_x},
        {"field_y", Type::UINT16, options.field_y},
    };
    detail::check_attributes(attributes);
    h5::Group fields = parent->h5_group().open_group(layout::FIELDS);
    auto field = std::make_shared<Field>(parent, shown, detail::create_member_dataset(fields, attributes));
    parent->fields_.append(field);
    made_since_save_.insert(field.get());
    return field;
}

void Project::delete_field(const std::shared_ptr<BaseField>& field, bool)
{
    const auto stored = own<Field>(field, QT_TRANSLATE_NOOP("Storage", "field"));
    unlink(*stored);
    detail::remove_from(stored->diagram()->fields_, stored.get());
    stored->mark_deleted();
}

void Project::load_diagrams(const std::shared_ptr<Unit>& unit, detail::UnitReferences& references)
{
    const h5::Group diagrams = unit->h5_group().open_group(layout::DIAGRAMS);
    diagrams.for_each_member([&](const char* name) {
        auto diagram = std::make_shared<Diagram>(unit, diagrams.open_group(name));
        unit->diagrams_.append(diagram);
        load_diagram(diagram, references);
    });
}

// A field whose reference does not lead to a point of its unit (a deleted one above all) is left
// out of the tree and logged, and stays in the file as it is.
void Project::load_diagram(const std::shared_ptr<Diagram>& diagram, detail::UnitReferences& references)
{
    const h5::Group fields = diagram->h5_group().open_group(layout::FIELDS);
    fields.for_each_member([&](const char* name) {
        h5::Dataset member = fields.open_dataset(name);
        const std::shared_ptr<Point> point = references.referenced_point(h5_file(), member, "point_id");
        if (!point) {
            log::warning(QCoreApplication::translate("Logging",
                                                     "Field \"%1\" skipped: the point it designates is not in "
                                                     "its unit")
                             .arg(QString::fromStdString(member.path())));
            return;
        }
        diagram->fields_.append(std::make_shared<Field>(diagram, point, std::move(member)));
    });
}

void Project::release(Diagram& diagram, bool deleted)
{
    if (deleted)
        for (const std::shared_ptr<Field>& field : std::as_const(diagram.fields_))
            field->mark_deleted();
    diagram.fields_.clear();
    if (deleted)
        diagram.mark_deleted();
}

}  // namespace tervalis::hdf5
