// Capture specification links of a point: creation and deletion.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"

#include <QCoreApplication>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

// Checks come first, then the group is written, and only then are the lists in memory changed, so
// a failure while writing leaves them as they were.
std::shared_ptr<SpecLink> Project::create_spec_link(const std::shared_ptr<BasePoint>& point,
                                                    const std::shared_ptr<BaseCaptureSpecification>& spec)
{
    const auto holder = own<Point>(point, QT_TRANSLATE_NOOP("Storage", "point"));
    const auto linked = own<CaptureSpec>(spec, QT_TRANSLATE_NOOP("Storage", "capture specification"));
    // Units are compared by address. The link may stand in another point than the capture
    // specification, as long as both points belong to the same Unit object.
    if (linked->point()->unit().get() != holder->unit().get())
        throw StoreError(QCoreApplication::translate(
            "Storage", "A specification link stands only for a capture specification of its unit"));
    const int id =
        detail::smallest_free_identifier(holder->spec_ids(), QT_TRANSLATE_NOOP("Storage", "specification link"));
    NewAttributes attributes{
        {"pellix_id", Type::UINT16, id},
        {"linked_spec_id", Type::REFERENCE, linked->h5_object().reference()},
    };
    detail::check_attributes(attributes);
    h5::Group links = holder->h5_group().open_group(layout::SPEC_LINKS);
    auto link = std::make_shared<SpecLink>(holder, linked, detail::create_member_group(links, attributes, {}));
    // The newest link takes the place of an earlier one here. The earlier one stays in its point's
    // list, where detach can find it again.
    linked->spec_link_ = link;
    holder->spec_links_.append(link);
    made_since_save_.insert(link.get());
    // Links and capture specifications record their numbers in the same spec_numbers_, so
    // create_capture_spec takes this one into account.
    holder->spec_numbers_.created(id);
    return link;
}

void Project::delete_spec_link(const std::shared_ptr<BaseSpecLink>& spec_link, bool)
{
    const auto stored = own<SpecLink>(spec_link, QT_TRANSLATE_NOOP("Storage", "specification link"));
    unlink(*stored);
    detail::remove_from(stored->point_->spec_links_, stored.get());
    stored->point_->spec_numbers_.forget();
    release(*stored, true);
}

// Nothing changes unless the capture specification currently points to this link. Otherwise
// another link to it takes over: the loops have no break, so with A and B left in list order, B
// wins, the same last-one rule as in loading.
void Project::detach(SpecLink& spec_link)
{
    const std::shared_ptr<CaptureSpec> linked = spec_link.linked_spec_;
    if (!linked || linked->spec_link_.get() != &spec_link)
        return;
    linked->spec_link_.reset();
    for (const std::shared_ptr<Point>& point : std::as_const(spec_link.point_->unit_->points_))
        for (const std::shared_ptr<SpecLink>& other : std::as_const(point->spec_links_))
            if (other.get() != &spec_link && other->linked_spec_ == linked)
                linked->spec_link_ = other;
}

}  // namespace tervalis::hdf5
