// Saved sets: groups under "SETS" named by their index, with the entries (empty datasets under
// "DATA" named by their position) that reference capture specifications.

#include "api/database/hdf5/creation.h"
#include "api/database/hdf5/database.h"
#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/keyed.h"
#include "api/database/hdf5/layout.h"
#include "api/database/hdf5/point.h"
#include "api/database/hdf5/project.h"
#include "api/database/hdf5/spec.h"
#include "api/database/hdf5/unit.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace tervalis::hdf5 {

using detail::NewAttributes;
using h5::Type;

namespace {

h5::Group open_set(const h5::File& file, int set_index)
{
    return file.root().open_group(layout::SETS).open_group(detail::number_key(set_index));
}

// A file without the container gets it here, so callers can rely on an open group.
h5::Group sets_group(const h5::File& file)
{
    h5::Group root = file.root();
    return root.contains(layout::SETS) ? root.open_group(layout::SETS) : root.create_group(layout::SETS);
}

// The stored number is compared at its full 64 bits before the cast, so a large one is refused and
// not cut down to a valid type.
SetType stored_set_type(const h5::Object& set)
{
    const std::int64_t type = set.read_attribute("set_type").to_int();
    if (type != std::int64_t(SetType::ARRAY) && type != std::int64_t(SetType::DYNAMIC))
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds the set type %2, which is none")
                             .arg(QString::fromStdString(set.path()))
                             .arg(type));
    return SetType(type);
}

void stamp(h5::Group& set)
{
    detail::before_step("edit_datetime");
    set.create_attribute("edit_datetime", Type::TEXT, datetime_text(store_now()));
}

// No reference names what a set holds, nor a set.
void clear(h5::Group& group)
{
    // The names are listed in full before the first unlink, so the removal does not disturb a walk
    // over the group.
    for (const std::string& name : group.member_names())
        group.unlink(name, h5::Group::Referenced::NEVER);
}

// What an update writes, made before anything of the set changes.
struct PreparedUpdate {
    // An absent value leaves that part of the set alone. `entries` present but empty is different:
    // it removes all curves of the set.
    std::optional<QString> name;
    std::optional<std::vector<NewAttributes>> entries;
    bool clear_markers = false;
};

// The groups it changes are opened first, so that a set lacking one is not changed at all.
void apply(h5::Group& set, const PreparedUpdate& update)
{
    // Where a part is not updated, a default-made group stands in, and the code below does not
    // touch it.
    h5::Group data = update.entries ? set.open_group(layout::DATA) : h5::Group();
    h5::Group markers = update.clear_markers ? set.open_group(layout::MARKERS) : h5::Group();
    if (update.name) {
        detail::before_step("name");
        set.create_attribute("name", Type::TEXT, *update.name);
    }
    if (update.entries) {
        // The old entries go first, since the new ones are numbered from 0 and would meet their
        // names.
        clear(data);
        for (std::size_t i = 0; i < update.entries->size(); ++i) {
            // The position in the list becomes the name, so three curves are stored as 0, 1 and 2
            // and entries_in_order() can restore their order.
            h5::Dataset entry = data.create_empty_dataset(detail::number_key(int(i)));
            detail::create_attributes_by_step(entry, (*update.entries)[i]);
        }
    }
    if (update.clear_markers)
        clear(markers);
}

// The stored numbers of a set's entries, in numeric order; names of another form follow in
// listing order.
std::vector<std::string> entries_in_order(const h5::Group& data)
{
    std::vector<std::string> names = data.member_names();
    const auto number = [](const std::string& name) {
        return detail::key_number(QString::fromStdString(name)).value_or(std::numeric_limits<int>::max());
    };
    // Members "10", "x" and "2" come out as "2", "10", "x". Names that are not numbers all compare
    // as the largest int, and the stable sort keeps them as listed.
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return number(a) < number(b); });
    return names;
}

// Qt numbers the pen styles without a gap from NoPen (0) to CustomDashLine (6), so a range check
// is enough: 7 or -1 throws.
Qt::PenStyle stored_pen_style(const h5::Object& entry)
{
    const std::int64_t style = entry.read_attribute("pen_style").to_int();
    if (style < Qt::NoPen || style > Qt::CustomDashLine)
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds the pen style %2, which is none")
                             .arg(QString::fromStdString(entry.path()))
                             .arg(style));
    return Qt::PenStyle(style);
}

DataType stored_data_type(const h5::Object& entry)
{
    const int type = detail::stored_int(entry, "data_type");
    if (type != int(DataType::ARRAY) && type != int(DataType::DYNAMIC))
        throw StoreError(QCoreApplication::translate("Storage", "\"%1\" holds the data type %2, which is none")
                             .arg(QString::fromStdString(entry.path()))
                             .arg(type));
    return DataType(type);
}

// The capture specifications of a project by the addresses of their groups, gathered at the
// first lookup. A classic reference is the address of the object it designates, so a lookup
// reads nothing of the file (asking the library for the referenced object's path walks the whole
// file).
class SpecsByAddress {
public:
    // Keeps a reference only, so the project must outlive this object. What is gathered is a
    // snapshot: specifications added to the tree after the first find() are not found.
    explicit SpecsByAddress(const Project& project) : project_(project) {}

    // The capture specification `ref` designates; nullptr for a reference to no capture
    // specification group of the tree: one to a deleted group (it has left the tree), to another
    // kind of object, or to an address that holds none.
    std::shared_ptr<CaptureSpec> find(const h5::Reference& ref)
    {
        gather();
        const auto found = specs_.find(h5::referenced_address(ref));
        return found == specs_.end() ? nullptr : found->second;
    }

private:
    void gather()
    {
        if (gathered_)
            return;
        // A flag of its own, not a test for an empty map, so that a project without capture
        // specifications is not walked again at every lookup.
        gathered_ = true;
        for (const std::shared_ptr<Database>& database : project_.databases())
            for (const std::shared_ptr<Unit>& unit : database->units())
                for (const std::shared_ptr<Point>& point : unit->points())
                    for (const std::shared_ptr<CaptureSpec>& spec : point->capture_specifications())
                        specs_.emplace(spec->h5_object().identity().address, spec);
    }

    const Project& project_;
    bool gathered_ = false;
    std::unordered_map<std::uint64_t, std::shared_ptr<CaptureSpec>> specs_;
};

// The attributes of one entry; StoreError for a capture specification that is not one of this
// project's, before anything is written.
std::vector<NewAttributes> entry_attributes(const Project& project, const QList<CurveRecord>& data_list)
{
    std::vector<NewAttributes> entries;
    entries.reserve(std::size_t(data_list.size()));
    for (const CurveRecord& curve : data_list) {
        // own() gives the store object behind the record's base pointer, whose group the reference
        // below must point to.
        const auto spec = project.own<CaptureSpec>(curve.spec, QT_TRANSLATE_NOOP("Storage", "capture specification"));
        NewAttributes attributes{
            {"spec", Type::REFERENCE, spec->h5_object().reference()},
            {"data_type", Type::INT64, int(curve.data_type)},
        };
        // The data type decides which attribute is written, a single index or a list of them, and
        // get_set() picks the one to read by the same type.
        if (curve.data_type == DataType::ARRAY)
            attributes.push_back({"data_index", Type::TEXT, curve.data_index});
        else if (curve.data_type == DataType::DYNAMIC)
            attributes.push_back({"data_indices", Type::TEXT, curve.data_indices});
        attributes.push_back({"pen_color", Type::TEXT, curve.pen_color});
        attributes.push_back({"pen_width", Type::INT64, curve.pen_width});
        attributes.push_back({"pen_style", Type::INT64, int(curve.pen_style)});
        attributes.push_back({"symbol", Type::TEXT, curve.symbol});
        attributes.push_back({"symbol_size", Type::INT64, curve.symbol_size});
        entries.push_back(std::move(attributes));
    }
    return entries;
}

}  // namespace

// Reads every set once and keeps the result. Afterwards create_set() and update_set() only add to
// it, and delete_set() takes nothing out, so it can hold addresses that no set names any longer.
const std::unordered_set<std::uint64_t>& Project::set_named_addresses()
{
    if (set_named_addresses_)
        return *set_named_addresses_;
    std::unordered_set<std::uint64_t> addresses;
    const h5::Group root = h5_file().root();
    if (root.contains(layout::SETS)) {
        const h5::Group sets = root.open_group(layout::SETS);
        sets.for_each_member([&](const char* name) {
            // What a set that cannot be read names is not known: anything may be named.
            try {
                h5::Object member = sets.open(name);
                // This return, like the one below, skips a single member of the container; the
                // walk goes on with the next.
                if (!member.is_group())
                    return;
                const h5::Group set(std::move(member));
                if (!set.contains(layout::DATA))
                    return;
                const h5::Group data = set.open_group(layout::DATA);
                data.for_each_member([&](const char* entry) {
                    // The type is checked before the conversion, so an entry without the
                    // attribute, or with one of another type, is passed over.
                    if (const std::optional<h5::Value> ref = data.open(entry).attribute("spec");
                        ref && ref->natural_type() == h5::Type::REFERENCE)
                        addresses.insert(h5::referenced_address(ref->to_reference()));
                });
            } catch (const h5::Error&) {
                // The other sets are still read, and addresses already found in this one stay in
                // the result; the flag says that the result may be incomplete.
                set_names_unknown_ = true;
            }
        });
    }
    // Stored only when the walk is complete: if an error leaves the function earlier, the next
    // call gathers from the start.
    set_named_addresses_ = std::move(addresses);
    return *set_named_addresses_;
}

// Notes the capture specifications of the curves among those sets name.
static void note_set_named(std::optional<std::unordered_set<std::uint64_t>>& addresses, const QList<CurveRecord>& curves)
{
    // Nothing has been gathered yet, so there is nothing to keep up to date; the first
    // set_named_addresses() will find these curves in the file.
    if (!addresses)
        return;
    for (const CurveRecord& curve : curves)
        if (const auto* spec = dynamic_cast<const CaptureSpec*>(curve.spec.get()))
            addresses->insert(spec->h5_object().identity().address);
}

int Project::create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list)
{
    // Made first, so a curve whose capture specification belongs to another project throws before
    // the file is touched.
    const PreparedUpdate update{name, entry_attributes(*this, data_list), false};
    // Noted before the writing, so a failure in between leaves an address too many and not one too
    // few.
    note_set_named(set_named_addresses_, data_list);
    h5::Group sets = sets_group(h5_file());
    const QString key = detail::free_member_name(sets);
    // The first callable makes the empty group and the second fills it.
    detail::create_whole<h5::Group>(
        sets, key, [](h5::Group& container, const QString& member) { return container.create_group(member); },
        [&](h5::Group& set) {
            detail::before_step("set_type");
            set.create_attribute("set_type", Type::INT64, int(set_type));
            // Both groups must exist before apply() runs, which opens the data group to write the
            // curves into it.
            set.create_group(layout::DATA);
            set.create_group(layout::MARKERS);
            stamp(set);
            apply(set, update);
        });
    // The member name is the index itself: a set stored as "4" returns 4.
    return key.toInt();
}

void Project::update_set(int set_index, const SetUpdate& update)
{
    // Opened before the test for an empty update, so the set is looked up even when nothing is to
    // be changed. An empty update leaves the edit date as it is.
    h5::Group set = open_set(h5_file(), set_index);
    if (update.empty())
        return;
    PreparedUpdate prepared{update.name, std::nullopt, update.clear_markers};
    // A list that is given replaces all curves of the set; one that is not given leaves them
    // alone.
    if (update.data_list) {
        prepared.entries = entry_attributes(*this, *update.data_list);
        note_set_named(set_named_addresses_, *update.data_list);
    }
    apply(set, prepared);
    // Comes last, so an update that fails in apply() does not get a new edit date.
    stamp(set);
}

// The other sets keep their names, so the indices in use may have gaps: deleting 1 of 0, 1 and 2
// leaves 0 and 2.
void Project::delete_set(int set_index)
{
    h5_file().root().open_group(layout::SETS).unlink(detail::number_key(set_index), h5::Group::Referenced::NEVER);
}

// Distinguishes two kinds of damage. An entry whose capture specification is not found is left out
// and counted; a curve whose measurement is missing stays in the record. Both set `error`. With
// three entries, one of each kind and one intact, the record has two curves, missing_entries 1 and
// error true.
SetRecord Project::get_set(int set_index) const
{
    const h5::Group set = open_set(h5_file(), set_index);
    SetRecord record;
    if (const std::optional<h5::Value> name = set.attribute("name"))
        record.name = name->to_text();
    record.set_type = stored_set_type(set);
    // Shared by all entries, so the project's tree is walked at most once for the whole set.
    SpecsByAddress specs(*this);
    const h5::Group data = set.open_group(layout::DATA);
    for (const std::string& name : entries_in_order(data)) {
        const h5::Object entry = data.open(name);
        const std::optional<h5::Value> ref = entry.attribute("spec");
        std::shared_ptr<CaptureSpec> spec = ref ? specs.find(ref->to_reference()) : nullptr;
        if (!spec) {
            record.error = true;
            ++record.missing_entries;
            continue;
        }
        CurveRecord curve;
        curve.data_type = stored_data_type(entry);
        curve.pen_color = entry.read_attribute("pen_color").to_text();
        curve.pen_width = detail::stored_int(entry, "pen_width");
        curve.pen_style = stored_pen_style(entry);
        curve.symbol = entry.read_attribute("symbol").to_text();
        curve.symbol_size = detail::stored_int(entry, "symbol_size");
        const h5::Group measurements = spec->h5_group().open_group(layout::DATA);
        // A stored index counts only if it has the form of a member key and the capture
        // specification's data group has a member of that name.
        const auto holds = [&](const QString& key) { return detail::is_member_key(key) && measurements.contains(key); };
        if (curve.data_type == DataType::ARRAY) {
            curve.data_index = entry.read_attribute("data_index").to_text();
            // The earlier value is kept in the expression, so an intact curve does not clear an
            // error found before it.
            record.error = record.error || !holds(curve.data_index);
        } else {
            curve.data_indices = entry.read_attribute("data_indices").to_texts();
            // For an empty list all_of is true, so a dynamic curve without indices is not an
            // error.
            record.error = record.error || !std::all_of(curve.data_indices.begin(), curve.data_indices.end(), holds);
        }
        curve.spec = std::move(spec);
        record.data.append(std::move(curve));
    }
    return record;
}

QString Project::get_set_name(int set_index) const
{
    const std::optional<h5::Value> name = open_set(h5_file(), set_index).attribute("name");
    // A set without a name is allowed and gives a null string; update_set() may add one later.
    return name ? name->to_text() : QString();
}

SetType Project::get_set_type(int set_index) const
{
    return stored_set_type(open_set(h5_file(), set_index));
}

QDateTime Project::get_set_datetime(int set_index) const
{
    return parse_datetime(open_set(h5_file(), set_index).read_attribute("edit_datetime").to_text());
}

QList<int> Project::get_set_indices_list() const
{
    // A member of another name cannot be reached by an index and is left out.
    QList<int> indices;
    // The indices come in the order in which the group lists its members; nothing here sorts them.
    sets_group(h5_file()).for_each_member([&](const char* name) {
        if (const std::optional<int> index = detail::key_number(QString::fromUtf8(name)))
            indices.append(*index);
    });
    return indices;
}

// Walks the whole tree anew at each call. For many references, one SpecsByAddress kept across the
// lookups, as in get_set(), needs a single walk.
std::shared_ptr<CaptureSpec> Project::spec_by_ref(const h5::Reference& ref) const
{
    return SpecsByAddress(*this).find(ref);
}

}  // namespace tervalis::hdf5
