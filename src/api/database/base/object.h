#pragma once

// Roots of the project model.
//
// Ownership, identity and lifetime (every implementation of the model follows these rules):
// - Every project object below the project derives from BaseObject exactly once: an
//   implementation derives from its model class (BaseUnit, ...) and keeps storage helpers as
//   members or as a template over the model class, never as a second BaseObject base. The kind
//   of an object is tested with std::dynamic_pointer_cast. BaseProject is not a BaseObject.
// - Objects are shared: a parent holds its children as std::shared_ptr, and a child holds its
//   parent as std::shared_ptr (a database holds its project), so an object taken out of the tree
//   still answers parent() for as long as anyone holds it. Links across branches (a field's
//   point, a route step's capture specification, a capture specification's link) are
//   std::shared_ptr too. A project that hands itself out as a parent keeps itself in a
//   std::shared_ptr (std::enable_shared_from_this in the implementation). BaseProject::close()
//   clears every child list and link the project made, which breaks the cycles.
// - There is exactly one C++ object per stored object for the life of the open project, so
//   identity is pointer identity: "the same object" means a.get() == b.get(). Objects are not
//   copied.
// - Child-list getters return a new QList holding the same objects, in the stored order (the order
//   of loading, then of creation): the caller may change the list or delete children while walking
//   it.
// - Getters read the stored value at every call; setters store the value given without the
//   static checks (those are separate, for callers that want them), and refuse an integer outside
//   the stored width. An object deleted from the file keeps readable what it holds in memory;
//   anything that needs the file throws a clear error.
// - Members declared non-virtual are built on the virtual ones and hold for every implementation.

#include "api/database/base/forward.h"
#include "api/database/base/parameters.h"

#include <QString>

namespace tervalis {

// The longest name and description of a described object (the collector's text fields).
inline constexpr int max_name_length = 8;
inline constexpr int max_description_length = 40;

// Accepts a text of at most max_count characters that cp1251 can encode; otherwise throws
// ValueCheckError "Value is too big" (tested first) or "Value contains non-cp1251 symbols".
void check_string(const QString& value, int max_count);

class BaseObject {
public:
    virtual ~BaseObject() = default;
    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    // Assigns the writable properties named in `parameters`: every value is converted first (a
    // wrong type or length throws ParameterTypeError and assigns nothing), then the properties are
    // assigned in declaration order; a name that is not a writable property of the object is
    // skipped. An error of a setter ends the assignment, the properties before it stay assigned.
    virtual void set_multiple_parameters(const ParameterList& parameters) = 0;

protected:
    BaseObject() = default;
};

// A project object with a short name and a description (at most 8 and 40 characters, cp1251,
// as the collector keeps them; the setters store any text).
class BaseDescribedObject : public BaseObject {
public:
    virtual QString name() const = 0;
    virtual void set_name(const QString& value) = 0;
    // check_string(value, max_name_length)
    static void name_check(const QString& value);

    virtual QString description() const = 0;
    // check_string(value, max_description_length)
    static void description_check(const QString& value);
    virtual void set_description(const QString& value) = 0;
};

}  // namespace tervalis
