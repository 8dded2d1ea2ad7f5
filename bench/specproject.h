#pragma once

// Project files of one database, unit, point and capture specification for the benchmarks.

#include "api/database/pellixdescription/pellixdescription.h"
#include "fixtures/projects.h"
#include "utils/instance.h"

#include <QString>

#include <map>
#include <memory>

namespace tervalis::bench {

// The file for `count`, filled through the store by `fill(project, spec, count)` at the first
// call and kept, closed, for the run. Each caller's `fill` keeps files of its own.
template <class Fill>
const QString& spec_project(int count, Fill fill)
{
    static std::map<int, std::unique_ptr<tervalis::testing::TemporaryProject>> fixtures;
    auto& fixture = fixtures[count];
    if (!fixture) {
        ScopedInstance<PellixDescription> description(std::make_unique<PellixDescription>());
        fixture = std::make_unique<tervalis::testing::TemporaryProject>(tervalis::testing::TreeShape{1, 1, 1, 1});
        fill(fixture->project(), tervalis::testing::first_spec(fixture->project()), count);
        fixture->close();
    }
    return fixture->path();
}

}  // namespace tervalis::bench
