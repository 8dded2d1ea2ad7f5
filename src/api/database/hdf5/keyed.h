#pragma once

// Internal: what measurements, markers and saved sets share. They are keyed entries of the file,
// not objects of the tree: each operation finds them anew by their keys.

#include "api/database/hdf5/creation.h"
#include "h5/object.h"

#include <QString>

#include <optional>

namespace tervalis::hdf5::detail {

// Whether `key` names a member of a group by itself: not empty, not ".", no "/", so that it can
// never reach a member below another one.
bool is_member_key(const QString& key);
// The key itself; StoreError naming `what` (a data key, a marker key) for any other text.
const QString& member_key(const QString& key, const char* what);

// Numbered members (markers, saved sets, set entries) are named by the decimal text of a
// non-negative int. key_number gives the number a name stands for, none for a name of another
// form (a sign, leading zeros, anything but digits), so that 3 and "3" always name one member.
QString number_key(int number);
std::optional<int> key_number(const QString& name);

// An integer attribute that must exist, as an int (StoreError outside its range).
int stored_int(const h5::Object& object, const char* name);

// Test seam: a step of a keyed entry's creation that fails on purpose, to show that a failed
// creation leaves nothing behind. Tests install one through ScopedInstance<WriteFault>.
class WriteFault {
public:
    virtual ~WriteFault() = default;
    // Called before the step `step` (a member or attribute name); throws to fail it.
    virtual void before(const char* step) const = 0;
};
// Runs the installed WriteFault, if any.
void before_step(const char* step);
// Adds the attributes in order to an object just made, which holds none of them, each after
// before_step() with its name.
void create_attributes_by_step(h5::Object& object, const NewAttributes& attributes);

}  // namespace tervalis::hdf5::detail
