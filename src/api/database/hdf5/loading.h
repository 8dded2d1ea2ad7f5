#pragma once

// Internal: what the loading of a unit shares between its passes.

#include "api/database/hdf5/point.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"
#include "h5/file.h"

#include <QString>

#include <unordered_map>

namespace tervalis::hdf5::detail {

// The points and capture specifications of one unit by the identity of their groups, for
// resolving the references stored below the unit. Built on the first lookup, so that a unit
// without references costs nothing.
class UnitReferences {
public:
    explicit UnitReferences(const Unit& unit) : unit_(unit) {}

    // The unit's point stored in that object, or nullptr.
    std::shared_ptr<Point> point(const h5::Identity& identity)
    {
        build();
        const auto found = points_.find(identity);
        return found == points_.end() ? nullptr : found->second;
    }

    // The unit's capture specification stored in that object, or nullptr.
    std::shared_ptr<CaptureSpec> spec(const h5::Identity& identity)
    {
        build();
        const auto found = specs_.find(identity);
        return found == specs_.end() ? nullptr : found->second;
    }

    // The unit's point or capture specification that the member's reference attribute designates;
    // nullptr when the attribute is missing or of another type, or its reference resolves to no
    // object of that kind in the unit (one deleted above all).
    std::shared_ptr<Point> referenced_point(const h5::File& file, const h5::Object& member, const char* attribute)
    {
        const std::optional<h5::Identity> identity = referenced(file, member, attribute);
        return identity ? point(*identity) : nullptr;
    }
    std::shared_ptr<CaptureSpec> referenced_spec(const h5::File& file, const h5::Object& member,
                                                 const char* attribute)
    {
        const std::optional<h5::Identity> identity = referenced(file, member, attribute);
        return identity ? spec(*identity) : nullptr;
    }

private:
    static std::optional<h5::Identity> referenced(const h5::File& file, const h5::Object& member,
                                                  const char* attribute)
    {
        try {
            if (const std::optional<h5::Value> ref = member.attribute(attribute))
                return file.dereference(ref->to_reference()).identity();
        } catch (const h5::Error&) {
        }
        return std::nullopt;
    }

    void build()
    {
        if (built_)
            return;
        built_ = true;
        for (const std::shared_ptr<Point>& point : unit_.points()) {
            points_.emplace(point->h5_object().identity(), point);
            for (const std::shared_ptr<CaptureSpec>& spec : point->capture_specifications())
                specs_.emplace(spec->h5_object().identity(), spec);
        }
    }

    const Unit& unit_;
    bool built_ = false;
    std::unordered_map<h5::Identity, std::shared_ptr<Point>, h5::IdentityHash> points_;
    std::unordered_map<h5::Identity, std::shared_ptr<CaptureSpec>, h5::IdentityHash> specs_;
};

}  // namespace tervalis::hdf5::detail
