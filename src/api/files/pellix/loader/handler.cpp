/*
 * Loads the record files of a collector folder, links their flat entries into a tree of databases,
 * and saves, looks up and deletes along it. load_database first ends what a stopped write left,
 * then read_records reads the files and links them from the top down, since a child finds its
 * parent only once that parent is linked. The upper levels are found through an index,
 * measurements and their data by Place. The say_ methods run on the finished tree and report what
 * was lost. The delete_ methods keep record files, parents' lists and cross links in step.
 */
#include "api/files/pellix/loader/handler.h"

#include "api/files/pellix/loader/folderio.h"
#include "api/files/pellix/loader/locks.h"
#include "api/files/pellix/loader/stoppedwrite.h"
#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace tervalis::pellix {
namespace detail {

// Bounds-checked access to an id path: a path with 2 ids answers index 0 and 1 and throws
// IdPathError for index 2, instead of reading past its end.
std::uint16_t id_at(IdPath ids, std::size_t index)
{
    if (index >= ids.size())
        throw IdPathError(QCoreApplication::translate("Records", "the id path has %1 ids; the lookup needs index %2")
                              .arg(ids.size())
                              .arg(index));
    return ids[index];
}

}  // namespace detail

QList<std::shared_ptr<Entry>> Database::children() const
{
    // The order is normal units, dummy unit, global settings, user settings. The dummy unit is
    // appended as it stands, so the list holds a null pointer when the database has none.
    QList<std::shared_ptr<Entry>> all(normal_units.begin(), normal_units.end());
    all.append(dummy_unit);
    all.append(QList<std::shared_ptr<Entry>>(global_settings.begin(), global_settings.end()));
    all.append(QList<std::shared_ptr<Entry>>(user_settings.begin(), user_settings.end()));
    return all;
}

namespace {

template <class C>
void take_out(QList<std::shared_ptr<C>>& list, const Entry* entry)
{
    // Matches by address, not by id, so another entry with the same ids stays in the list. The
    // pointer is compared and not followed.
    list.removeIf([&](const std::shared_ptr<C>& held) { return held.get() == entry; });
}

// The delete methods walk such a copy because deleting a child takes it out of the very list being
// walked. The copy also holds a reference to each child, which keeps it alive until its own
// deletion has ended.
template <class C>
QList<std::shared_ptr<C>> copy_of(const QList<std::shared_ptr<C>>& list)
{
    return list;
}

using Ids = std::array<std::uint16_t, 5>;

// A lookup by glid and parent ids that keeps its last answer: consecutive records of a file
// mostly share their parent. Exact while no list that the lookup reads changes between calls;
// linking a level appends only to the lists of the level above it, which no lookup of that
// level reads.
template <class Find>
class KeepingLast {
public:
    using Result = std::invoke_result_t<Find, std::uint64_t, const Ids&>;

    explicit KeepingLast(Find find) : m_find(std::move(find)) {}

    // The returned reference points into this object and is overwritten by the next call with
    // another key, so use it before asking again. A lookup that finds nothing is kept as well, so
    // a run of orphans costs one search.
    const Result& operator()(std::uint64_t glid, const Ids& ids)
    {
        if (!m_known || glid != m_glid || ids != m_ids) {
            // The result is stored before its key: if the lookup throws, the old key still stands
            // and does not claim an answer that was not found.
            m_result = m_find(glid, ids);
            m_glid = glid;
            m_ids = ids;
            m_known = true;
        }
        return m_result;
    }

private:
    Find m_find;
    // Needed because glid 0 with all ids 0 equals the initial key; without the flag, a first call
    // with it would return an empty result without searching.
    bool m_known = false;
    std::uint64_t m_glid = 0;
    Ids m_ids{};
    Result m_result;
};

// Links a child to its parent without indexing it: nothing looks it up while loading.
template <class E, class P>
void attach(QList<std::shared_ptr<E>>& list, const std::shared_ptr<E>& entry, const std::shared_ptr<P>& parent)
{
    // Use this only for entries that no later lookup of the loading asks for; levels that are
    // searched through the index go through the link lambda of read_records.
    list.append(entry);
    entry->set_parent(parent);
}

// Where a measurement, its scalar data or an array stands: the glid and the ids from the unit
// down, the last being the record's own. Below the dummy unit the ids of the point and the
// capture specification name nothing, so they are left out, as the lookups leave them.
struct Place {
    std::uint64_t glid = 0;
    std::array<std::uint16_t, 6> ids{};

    friend bool operator==(const Place&, const Place&) = default;
};

size_t qHash(const Place& place, size_t seed = 0)
{
    // The six ids take 12 of these 16 bytes. The array is zeroed so that the remaining 4 are the
    // same for equal places; otherwise equal places could hash differently.
    std::uint64_t ids[2]{};
    std::memcpy(ids, place.ids.data(), sizeof place.ids);
    std::uint64_t h = (place.glid ^ seed) * 0x9E3779B97F4A7C15ull;
    h = (h ^ ids[0] ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ ids[1] ^ (h >> 27)) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 31));
}

// The place a record's first parent ids give, with its own id after them when own is set; of a
// header or of the RecordIds of one.
template <class Ids>
Place place_of(const Ids& header, std::size_t parents, bool own)
{
    // Unused positions stay 0, which is what lets a parent and its child meet. A capture
    // specification 2 at point 7 of normal unit 4, taken with 2 parents and its own id, gives {4,
    // 7, 2, 0, 0, 0}; a measurement below it, taken with 3 parents and without its own id, gives
    // the same. With own set, parents may be at most 5, the last index of ids.
    Place place{header.glid, {}};
    std::copy_n(header.parentid.begin(), parents, place.ids.begin());
    if (own)
        place.ids[parents] = header.id;
    // Positions 1 and 2 are cleared after the own id is set, so a record of the dummy unit with
    // its own id at position 3 or later keeps it.
    if (place.ids[0] == dummy_unit_id)
        place.ids[1] = place.ids[2] = 0;
    return place;
}

// The entries of one level by place, the first one linked of each, as walking the lists level
// by level finds it: every entry linked with the same place hangs below the same parent. Refers
// to entries by their position in the file's entry list, which no longer changes while loading.
template <class P>
class PlaceIndex {
public:
    // The index keeps a reference to the list and works with positions in it, so the list must
    // outlive the index and must not be reordered, grown or reallocated meanwhile.
    explicit PlaceIndex(const QList<std::shared_ptr<P>>& entries)
        : m_entries(entries), m_first_at(std::size_t(entries.size()))
    {
        m_first.reserve(entries.size());
    }

    // entry must be a reference to the element inside the list itself: its position comes from its
    // address, and a copy of the shared pointer would give a meaningless one.
    void add(const Place& place, const std::shared_ptr<P>& entry)
    {
        // operator[] creates a missing value as 0, so 0 means that nothing is linked at the place,
        // and the entry at position 0 is stored as 1. A second entry with the same place changes
        // nothing and gets no value in m_first_at, so find cannot return it through a guess
        // either.
        if (qsizetype& first = m_first[place]; first == 0) {
            const qsizetype at = &entry - m_entries.constData();
            first = at + 1;
            m_first_at[std::size_t(at)] = place;
        }
    }
    // The position of the first entry linked at place, or -1. The entry at guess is tried before
    // the index: parents mostly follow one another in the order of their children.
    qsizetype find(const Place& place, qsizetype guess) const
    {
        // guess may lie one past the end or on an entry that was never linked; the bounds check
        // covers the first, and an empty optional equals no place.
        if (guess >= 0 && guess < m_entries.size() && m_first_at[std::size_t(guess)] == place)
            return guess;
        // A missing place gives 0 - 1 = -1, which callers take as no parent.
        return m_first.value(place, 0) - 1;
    }

    const QList<std::shared_ptr<P>>& entries() const { return m_entries; }

private:
    const QList<std::shared_ptr<P>>& m_entries;
    QHash<Place, qsizetype> m_first;  // position + 1
    std::vector<std::optional<Place>> m_first_at;  // the place of each entry first linked there
};

// A record's glid and parent ids as plain numbers, which the linking loop compares in registers.
struct ParentKey {
    std::uint64_t glid = 0;
    // Parent ids {1, 2, 0, 0, 0} give 1 + 2 * 65536 = 131073 here and 0 in last. Each id is
    // widened to 64 bits before its shift, as a 16-bit id would otherwise be shifted as an int.
    std::uint64_t first = 0;  // the first four parent ids
    std::uint16_t last = 0;

    // Put together id by id: a copy of the ids just stored is read back in the same pieces.
    explicit ParentKey(const RecordIds& ids)
        : glid(ids.glid),
          first(std::uint64_t(ids.parentid[0]) | std::uint64_t(ids.parentid[1]) << 16 |
                std::uint64_t(ids.parentid[2]) << 32 | std::uint64_t(ids.parentid[3]) << 48),
          last(ids.parentid[4])
    {
    }
    friend bool operator==(const ParentKey&, const ParentKey&) = default;
};

// The ids a child is linked by, as its header gives them, without decoding what its file left
// undecoded.
template <class C>
RecordIds link_ids(const C& child)
{
    // The type decides at compile time: entries that offer record_ids() are asked for it, the
    // others give their header. Callers pass a const entry, so a type's record_ids() has to be
    // const to be chosen.
    if constexpr (requires { child.record_ids(); }) {
        return child.record_ids();
    } else {
        const header_struct& header = child.header();
        return {header.glid, header.id, header.parentid};
    }
}

// How many entries ahead of its turn an entry is asked for.
constexpr qsizetype entries_ahead = 8;

// Asks for the memory of the entry at in list ahead of its use: the many entries of a large file
// have left the caches by the time they are linked.
template <class C>
void fetch_ahead(const QList<std::shared_ptr<C>>& list, qsizetype at)
{
    if (at < list.size()) {
        // The first and the last byte of the entry are asked for, as an entry may span more than
        // one cache line. A prefetch changes no value and does not fault, so a wrong guess costs
        // time only.
        const char* entry = reinterpret_cast<const char*>(list[at].get());
        __builtin_prefetch(entry);
        __builtin_prefetch(entry + sizeof(C) - 1);
    }
}

// Links each child to the parent found at the place its parent ids give, appending it to the
// parent's list member; each list grows once, and the children are written into it in place.
// The children linked are handed to linked, in their order. Each child is visited once, while
// its parent is found: the lists are filled from the children's list alone.
template <class C, class P, class Linked>
void link_by_place(const QList<std::shared_ptr<C>>& children, const PlaceIndex<P>& parents,
                   QList<std::shared_ptr<C>> P::*list, std::size_t depth, Linked linked)
{
    // Works in three steps: find each child's parent and count the children per parent, grow each
    // parent's list once by that count, then write the children into the new slots. depth is the
    // number of parent ids that name the parent, and must match the place under which that parent
    // was added.
    const QList<std::shared_ptr<P>>& parent_entries = parents.entries();
    // -1 marks a child without a parent; the filling loop at the end skips it.
    std::vector<qsizetype> parent_of(std::size_t(children.size()), -1);
    std::vector<qsizetype> count(std::size_t(parent_entries.size()));
    // Consecutive records mostly share their glid and parent ids, and so their parent.
    std::optional<ParentKey> last;
    qsizetype parent = -1;
    for (qsizetype i = 0; i < children.size(); ++i) {
        fetch_ahead(children, i + entries_ahead);
        const RecordIds ids = link_ids(std::as_const(*children[i]));
        const ParentKey key(ids);
        // The key covers all five parent ids while the place uses the first depth of them, so a
        // difference beyond depth merely costs another search with the same result. The guess is
        // the entry after the last parent; after a miss, parent is -1 and the guess starts over at
        // position 0.
        if (!last || !(key == *last))
            parent = parents.find(place_of(ids, depth, false), parent + 1);
        last = key;
        // A child without a parent stays in its record file but enters no list and is not handed
        // to linked. It therefore gets no place, and what stands below it finds no parent either.
        if (parent >= 0) {
            parent_of[std::size_t(i)] = parent;
            ++count[std::size_t(parent)];
            children[i]->set_parent(parent_entries[parent]);
            linked(children[i]);
        }
    }
    // For each parent, the slot its next child goes to; it stays null for a parent without new
    // children, which the filling loop never reaches.
    std::vector<std::shared_ptr<C>*> next(std::size_t(parent_entries.size()));
    for (qsizetype j = 0; j < parent_entries.size(); ++j) {
        if (const qsizetype n = count[std::size_t(j)]) {
            auto& held = (*parent_entries[j]).*list;
            // What the list already holds stays in front: with 2 entries held and 3 to come, it
            // grows to 5 and filling starts at slot 2.
            const qsizetype at = held.size();
            if (at == 0)
                held = QList<std::shared_ptr<C>>(n);
            else
                held.resize(at + n);
            // The pointer is taken after the list has its final size, because a later change of
            // size could move the elements and leave it dangling.
            next[std::size_t(j)] = held.data() + at;
        }
    }
    // Going through the children in file order gives each parent's list that same order.
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (const qsizetype j = parent_of[std::size_t(i)]; j >= 0)
            *next[std::size_t(j)]++ = children[i];
    }
}

}  // namespace

// The record files copy seams before m_seams moves from it. Members are initialised in the order
// the class declares them, whatever the order here, so m_seams has to stay declared after the
// record files.
PellixHandler::PellixHandler(const QString& folder_path, WriteSeams seams)
    : global_settings(folder_path, QString(), seams),
      user_settings(folder_path, QString(), seams),
      spec_templates(folder_path, QString(), seams),
      units(folder_path, QString(), seams),
      balancing(folder_path, QString(), seams),
      points(folder_path, QString(), seams),
      diagrams(folder_path, QString(), seams),
      fields(folder_path, QString(), seams),
      routes(folder_path, QString(), seams),
      spec_route_links(folder_path, QString(), seams),
      capture_specs(folder_path, QString(), seams),
      data_info(folder_path, QString(), seams),
      scalar_data(folder_path, QString(), seams),
      array_data(folder_path, QString(), seams),
      m_folder_path(folder_path),
      m_seams(std::move(seams))
{
}

QList<const RecordFile*> PellixHandler::files() const
{
    // This order is the one in which the files are read, named by record_names and reported by
    // say_lost_records. A record file missing here would be left out of all three.
    return {&global_settings, &user_settings, &spec_templates, &units, &balancing, &points, &diagrams,
            &fields, &routes, &spec_route_links, &capture_specs, &data_info, &scalar_data, &array_data};
}

QList<RecordFile*> PellixHandler::files()
{
    // The const overload keeps the one list of members. as_const is needed to reach it, since a
    // plain call would recurse into this method, and the const_cast is allowed because this object
    // is not const here.
    QList<RecordFile*> all;
    for (const RecordFile* file : std::as_const(*this).files())
        all.append(const_cast<RecordFile*>(file));
    return all;
}

QList<RecordKind> PellixHandler::record_kinds() const
{
    // The files uploads replace; the records of all but the settings file name their database.
    const QList<const RecordFile*> uploaded = uploaded_files();
    QList<RecordKind> kinds;
    for (const RecordFile* file : files()) {
        // The callback holds a pointer to a record file of this handler, so a RecordKind must not
        // be used after the handler is gone.
        RecordKind kind{file->file_name(), [file](const QByteArray& bytes) { return file->reads_whole(bytes); },
                        {}, uploaded.contains(file), collector_writes(file->file_name())};
        // The settings file gets no databases_changed callback, so whoever uses the kind has to
        // check for an empty one. The record length is captured by value.
        if (file != &global_settings)
            kind.databases_changed = [length = file->record_length()](const QByteArray& before,
                                                                      const QByteArray& after) {
                return pellix::databases_changed(length, before, after);
            };
        kinds.append(kind);
    }
    return kinds;
}

void PellixHandler::load_database()
{
    // The identity is taken before anything is read, so is_folder_as_read can later tell whether
    // the path still leads to this folder. The resets below keep a second load from reporting what
    // the first one found.
    m_identity = identity_of(m_folder_path);
    m_stopped_write_note.reset();
    m_lost_records_note.reset();
    m_marks_alone = false;
    m_pending_locks.clear();
    m_part_new.clear();
    m_part_new_damaged = false;
    m_part_new_note.reset();
    // The folder is listed once for all its files.
    std::optional<detail::FolderListing> listing(std::in_place, m_folder_path);
    // Without an identity, the steps that look for a stopped write, pending locks and the part-new
    // note are left out, but the records are read all the same.
    if (m_identity) {
        const QList<RecordKind> kinds = record_kinds();
        const QStringList left = listed_leftovers(*listing);
        // Marks, and copies on their way back, beside whole files: no work was done.
        const bool marks_alone = std::any_of(left.begin(), left.end(), is_mark_name) &&
                                 std::all_of(left.begin(), left.end(), [](const QString& name) {
                                     return is_mark_name(name) || detail::is_back_name(name);
                                 });
        // What finish_stopped_write ends changes the folder, which is then listed anew.
        if (!left.isEmpty()) {
            // A failure here does not stop the loading: it is logged and kept as an INTERRUPTED
            // note carrying the message, and the records are then read as the folder holds them.
            try {
                m_stopped_write_note =
                    finish_stopped_write(m_folder_path, kinds, m_seams, m_database_names, &*listing);
                // say_part_new uses this to tell an upload that was really finished from one of
                // which only marks were left.
                m_marks_alone =
                    marks_alone && m_stopped_write_note && m_stopped_write_note->end == StoppedWriteEnd::FINISHED;
            } catch (const FileError& e) {
                log::warning(e.message());
                m_stopped_write_note = StoppedWriteNote{};
                m_stopped_write_note->line = e.message();
                m_stopped_write_note->end = StoppedWriteEnd::INTERRUPTED;
            }
            // Listed anew after a failure too, since finish_stopped_write may have changed the
            // folder before it threw.
            listing.emplace(m_folder_path);
        }
        try {
            // If the list cannot be read, the pending locks stay as cleared above, and the locks
            // of a write finished just now can still be added below.
            m_pending_locks = detail::read_noted_locks(m_folder_path, *listing, m_seams);
        } catch (const FileError& e) {
            log::warning(e.message());
        }
        // Locks the folder's list could not take are still to be taken.
        if (m_stopped_write_note && m_stopped_write_note->finished) {
            const UploadLocks& finished = *m_stopped_write_note->finished;
            // One set of locks per glid: what the folder's list already names takes precedence
            // over the finished write's copy.
            if (std::none_of(m_pending_locks.begin(), m_pending_locks.end(),
                             [&](const UploadLocks& locks) { return locks.glid == finished.glid; }))
                m_pending_locks.append(finished);
        }
        read_part_new(*listing);
    }
    // The empty map means that each record file is read under its own name, with no copy in its
    // place.
    read_records(*listing, {});
    // These need the linked tree, as they look at the databases and at entries without a parent.
    // say_lost_records leaves out the files the stopped-write note already names as lost, and
    // say_part_new comes last.
    say_unheld_measurements();
    say_others_lost();
    say_lost_records();
    say_part_new();
}

QList<NotHeld> PellixHandler::read_as_collector_holds()
{
    // Reads the records as the collector held them before the stopped write, by taking a copy in
    // place of each file that does not count as held. Returns the files concerned; when there are
    // none, nothing is read again. All of them are checked before the reading starts, so a
    // FileError from a file without a copy leaves the records already loaded as they were.
    const QList<NotHeld> not_held = detail::not_held_in(m_folder_path, record_kinds(), m_seams);
    if (not_held.isEmpty())
        return {};
    QMap<QString, QString> from;
    for (const NotHeld& file : not_held) {
        if (file.copy) {
            // The key is in upper case because read_records looks names up that way, so the two
            // spellings need not agree in case.
            from.insert(file.file.toUpper(), *file.copy);
            continue;
        }
        // The way out keeps the file for whoever needs what it holds, and what the stop kept.
        const QString away = QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                         "move %1 off the collector, keeping it if you need what it "
                                                         "holds, then upload the database again")
                                 .arg(file.file);
        // Tested first, because a file the upload made for the first time has no earlier contents:
        // the advice to put back an old copy would not apply to it.
        if (file.made_new)
            throw FileError(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                        "%1 is not a file the collector could have made, and the "
                                                        "collector held no %1 before the upload that stopped: %2")
                                .arg(file.file, away));
        const QString why = file.unusable_copy
                                ? QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                              "%1 is not a file the collector could have made, and "
                                                              "its copy %2 does not read as the collector held it")
                                      .arg(file.file, *file.unusable_copy)
                                : QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                              "%1 is not a file the collector could have made, and no "
                                                              "copy of it as the collector held it is left beside it")
                                      .arg(file.file);
        // No upload makes the settings file anew.
        if (file.file.compare(global_settings.file_name(), Qt::CaseInsensitive) == 0)
            throw FileError(why + QStringLiteral(". ") + settings_lost_text(file.file));
        throw FileError(why + QStringLiteral(": ") +
                        QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                    "put back %1 as the collector held it before the upload that "
                                                    "stopped, from a copy of its files, or %2, which makes %1 anew "
                                                    "without what it held of the collector's other databases")
                            .arg(file.file, away));
    }
    // Lists the folder at this moment rather than relying on the listing of load_database, which
    // is gone by now.
    read_records(detail::FolderListing(m_folder_path), from);
    return not_held;
}

void PellixHandler::read_records(const detail::FolderListing& listing, const QMap<QString, QString>& from)
{
    // Rebuilds the whole tree from the files. from maps an upper-case record file name to the name
    // of the copy to read instead; names not in it are read as they are.
    databases.clear();
    for (RecordFile* file : files())
        file->read_file(listing.find(from.value(file->file_name().toUpper(), file->file_name())));

    // Measurements and what they hold are linked by place; the levels above them are indexed.
    detail::IndexFinder index(global_settings.record_count() + user_settings.record_count() + units.record_count() +
                              points.record_count() + diagrams.record_count() + routes.record_count() +
                              capture_specs.record_count());
    using Find = detail::Lookups<detail::IndexFinder>;
    const Find find(databases, index);
    // Links below a parent, indexed so that later records find it in constant time.
    const auto link = [&](auto& list, const auto& entry, const auto& parent) {
        index.add(list, entry, link_ids(std::as_const(*entry)).id);
        entry->set_parent(parent);
    };
    // The parent lookup of one level, keeping its last answer.
    const auto parent_by = [&](auto member) {
        return KeepingLast([&find, member](std::uint64_t glid, const Ids& ids) { return (find.*member)(glid, ids); });
    };

    // One database per glid of the units, global settings and user settings.
    const auto make_database = [&](std::uint64_t glid) {
        // The new database enters the index at once, so the next record with the same glid finds
        // it and no second one is made.
        if (!find.database(glid)) {
            databases.append(std::make_shared<Database>(glid, this));
            index.add_database(databases.last());
        }
    };
    // Databases stand in the order in which their glids first appear: units, then global settings,
    // then user settings. A glid that occurs only in other files, such as points, gets no
    // database, and its records stay without a parent.
    for (const auto& unit : units.entries())
        make_database(unit->glid());
    for (const auto& settings : global_settings.entries())
        make_database(settings->glid());
    for (const auto& settings : user_settings.entries())
        make_database(settings->glid());

    // Global settings come before user settings, which hang below the first of them.
    for (const auto& settings : global_settings.entries()) {
        if (const auto database = find.database(settings->glid()))
            link(database->global_settings, settings, database);
    }
    // All user settings go below the first global settings of their database.
    for (const auto& settings : user_settings.entries()) {
        const auto database = find.database(settings->glid());
        // User settings of a database without global settings stay unlinked, and so do the spec
        // templates that name them.
        if (database && !database->global_settings.isEmpty())
            link(database->global_settings.first()->user_settings, settings, database->global_settings.first());
    }
    auto user_settings_of = parent_by(&Find::user_settings);
    for (const auto& spec_template : spec_templates.entries()) {
        if (const auto& settings = user_settings_of(spec_template->glid(), spec_template->parent_ids()))
            attach(settings->spec_templates, spec_template, settings);
    }
    // A later dummy unit of a database takes the place of an earlier one.
    for (const auto& unit : units.entries()) {
        const auto database = find.database(unit->glid());
        if (!database)
            continue;
        // Both the type and the id have to match before a unit counts as the dummy unit. A record
        // whose glid has no database was already skipped above.
        if (auto dummy = std::dynamic_pointer_cast<DummyUnitEntry>(unit); dummy && unit->id() == dummy_unit_id) {
            database->dummy_unit = dummy;
            dummy->set_parent(database);
        } else if (auto normal = std::dynamic_pointer_cast<NormalUnitEntry>(unit)) {
            link(database->normal_units, normal, database);
        }
    }
    // Points, diagrams and routes below the dummy unit find no parent.
    auto normal_unit_of = parent_by(&Find::normal_unit);
    for (const auto& point : points.entries()) {
        if (const auto& unit = normal_unit_of(point->glid(), point->parent_ids()))
            link(unit->points, point, unit);
    }
    auto unit_of = parent_by(&Find::unit);
    for (const auto& record : balancing.entries()) {
        // unit_of also finds the dummy unit, unlike normal_unit_of. When it finds nothing, both
        // casts give null and the record stays unlinked.
        const auto& unit = unit_of(record->glid(), record->parent_ids());
        if (const auto dummy = std::dynamic_pointer_cast<DummyUnitEntry>(unit))
            attach(dummy->balancing_list, record, dummy);
        else if (const auto normal = std::dynamic_pointer_cast<NormalUnitEntry>(unit))
            attach(normal->balancing_list, record, normal);
    }
    // A diagram's head stays undecoded: its ids are those its bytes held.
    for (const auto& diagram : diagrams.entries()) {
        const RecordIds ids = link_ids(std::as_const(*diagram));
        if (const auto& unit = normal_unit_of(ids.glid, ids.parentid))
            link(unit->diagrams, diagram, unit);
    }
    for (const auto& route : routes.entries()) {
        if (const auto& unit = normal_unit_of(route->glid(), route->parent_ids()))
            link(unit->routes, route, unit);
    }
    // Capture specifications are placed as they are linked; their measurements, the scalar data
    // and the arrays are found by place, not through the lists.
    PlaceIndex<CaptureSpecEntry> spec_places(capture_specs.entries());
    auto point_of = parent_by(&Find::point);
    for (const auto& spec : capture_specs.entries()) {
        if (const auto& point = point_of(spec->glid(), spec->parent_ids())) {
            // A place is given only to a specification that was linked. Measurements below an
            // unlinked one thus find no parent, just as a search down the lists would not reach
            // it.
            link(point->capture_specs, spec, point);
            // Two parent ids, unit and point, and then the specification's own id: the three ids
            // by which measurements look it up with depth 3.
            spec_places.add(place_of(std::as_const(*spec).header(), 2, true), spec);
        }
    }
    PlaceIndex<DataInfoEntry> info_places(data_info.entries());
    // Adds the measurement with its first 3 parent ids and its own. For measurement 9 in the dummy
    // unit this gives {dummy, 0, 0, 9, 0, 0}, and scalar data naming it through whatever point and
    // specification ids come to the same place with depth 4.
    const auto place_info = [&](const std::shared_ptr<DataInfoEntry>& info) {
        info_places.add(place_of(std::as_const(*info).header(), 3, true), info);
    };
    // No capture specification stands below the dummy unit, so its measurements find none here.
    link_by_place(data_info.entries(), spec_places, &CaptureSpecEntry::data_info, 3, place_info);
    for (const auto& info : data_info.entries()) {
        // The pass above links nothing below the dummy unit and this one nothing else, so no
        // measurement is linked twice.
        if (info->parent_ids()[0] != dummy_unit_id)
            continue;
        if (const auto database = find.database(info->glid()); database && database->dummy_unit) {
            attach(database->dummy_unit->detached_data_info, info, database->dummy_unit);
            // Placed here as well, since link_by_place only hands on the measurements it linked
            // itself; without this, the scalar data of detached measurements would find no parent.
            place_info(info);
        }
    }
    PlaceIndex<ScalarDataEntry> scalar_places(scalar_data.entries());
    // Has to follow both passes over the measurements. Linked scalar data are placed with 4 parent
    // ids and their own, which the arrays then look up with depth 5.
    link_by_place(scalar_data.entries(), info_places, &DataInfoEntry::scalar_data, 4,
                  [&](const std::shared_ptr<ScalarDataEntry>& scalar) {
                      scalar_places.add(place_of(std::as_const(*scalar).header(), 4, true), scalar);
                  });
    link_by_place(array_data.entries(), scalar_places, &ScalarDataEntry::array_data, 5,
                  [](const std::shared_ptr<ArrayDataEntry>&) {});
    auto diagram_of = parent_by(&Find::diagram);
    for (const auto& field : fields.entries()) {
        const auto& diagram = diagram_of(field->glid(), field->parent_ids());
        // A field without its diagram is skipped whole: it gets no link to a point either, even
        // when that point exists.
        if (!diagram)
            continue;
        attach(diagram->fields, field, diagram);
        // A field's own id is the id of the point it places, in the same unit.
        const std::array<std::uint16_t, 2> point_path{field->parent_ids()[0], field->id()};
        if (const auto point = find.point(field->glid(), point_path)) {
            // The link is kept on both sides. delete_point clears the field's side and
            // delete_field clears both, so a change to one side has to be made to the other.
            point->fields.append(field);
            field->set_point_link(point);
        }
    }
    auto route_of = parent_by(&Find::route);
    for (const auto& connection : spec_route_links.entries()) {
        const auto& route = route_of(connection->glid(), connection->parent_ids());
        if (!route)
            continue;
        attach(route->links, connection, route);
        // The specification is named by the path in the connection's container, not by its parent
        // ids. When it is not found, the connection still hangs below its route, with no
        // specification link.
        if (const auto spec = find.spec(connection->glid(), connection->container().measureid)) {
            spec->route_links.append(connection);
            connection->set_spec_link(spec);
        }
    }
}

void PellixHandler::read_part_new(const detail::FolderListing& listing)
{
    try {
        // Takes over the noted databases and whether the note is damaged. A failed read sets the
        // damage flag and leaves the list empty, as load_database cleared it.
        const detail::NotedPartNew noted = detail::read_part_new(m_folder_path, listing, m_seams);
        m_part_new = noted.databases;
        m_part_new_damaged = noted.damaged;
    } catch (const FileError& e) {
        // What cannot be read tells nothing, as a damaged note.
        log::warning(e.message());
        m_part_new_damaged = true;
    }
}

QList<std::uint64_t> PellixHandler::project_glids_held() const
{
    QList<std::uint64_t> glids;
    QSet<std::uint64_t> met;
    const auto add = [&](const auto& file) {
        // Counts glids with the top bit clear, each once and in the order first met: 5 >> 63 is 0,
        // so 5 is taken, while a glid of 2^63 or more gives 1 and is passed over. Settings, spec
        // templates, balancing and measurement files are not looked at, so a glid found only there
        // does not count as held.
        for (const auto& entry : file.entries())
            if ((entry->glid() >> 63) == 0 && !met.contains(entry->glid())) {
                met.insert(entry->glid());
                glids.append(entry->glid());
            }
    };
    add(units);
    add(points);
    add(diagrams);
    add(fields);
    add(routes);
    add(spec_route_links);
    add(capture_specs);
    return glids;
}

void PellixHandler::say_part_new()
{
    // An upload the reading put in place makes its database whole; marks alone did no work.
    const auto& stop = m_stopped_write_note;
    if (stop && stop->end == StoppedWriteEnd::FINISHED && stop->database && !m_marks_alone) {
        try {
            // Done before part_new_of builds the note, so a database that was just completed is
            // not reported. If the drop fails, the noted list stays unchanged and the database is
            // still named.
            drop_part_new(*stop->database);
        } catch (const FileError& e) {
            log::warning(e.message());
        }
    }
    m_part_new_note = part_new_of();
    if (m_part_new_note)
        log::warning(m_part_new_note->line);
}

std::optional<PartNewNote> PellixHandler::part_new_of() const
{
    // Builds the note from the list and damage flag in memory and changes nothing. There is no
    // note when the list is empty and undamaged.
    if (m_part_new.isEmpty() && !m_part_new_damaged)
        return std::nullopt;
    const QList<std::uint64_t> held = project_glids_held();
    PartNewNote note;
    note.damaged = m_part_new_damaged;
    const auto name_of = [&](std::uint64_t glid) -> std::optional<QString> {
        // The name from m_database_names comes first, when that callback is set and knows the
        // glid; then the name noted with the upload, unless empty. Without either, the caller
        // words the text by id.
        if (const std::optional<QString> named = m_database_names ? m_database_names(glid) : std::nullopt)
            return named;
        for (const detail::PartNewDatabase& noted : std::as_const(m_part_new))
            if (noted.glid == glid && !noted.name.isEmpty())
                return noted.name;
        return std::nullopt;
    };
    QStringList lines;
    if (note.damaged) {
        // A damaged note cannot say which databases are part new, so every project database the
        // folder holds is named. The note is given even when there are none.
        note.glids = held;
        lines.append(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                 "%1, the collector's note of the databases whose upload stopped and "
                                                 "which stay on it part new, is damaged: which they are cannot be told")
                         .arg(detail::part_new_file) +
                     QStringLiteral(". ") + upload_again_text(held, name_of));
    } else {
        for (const detail::PartNewDatabase& noted : std::as_const(m_part_new)) {
            // A database of which the folder holds no record is not part new here.
            if (!held.contains(noted.glid)) {
                log::warning(QCoreApplication::translate("Logging", "%1 names the database %2, of which the "
                                                                    "collector holds no record")
                                 .arg(detail::part_new_file)
                                 .arg(noted.glid));
                // Such a database is logged and left out of the note but stays in m_part_new, so
                // the next rewrite writes it again unless it is the one being dropped.
                continue;
            }
            note.glids.append(noted.glid);
            lines.append(left_part_new_text(noted.glid, name_of(noted.glid), records_below_nothing(noted.glid)));
        }
    }
    if (note.glids.isEmpty() && !note.damaged)
        return std::nullopt;
    // names runs parallel to glids: the name at index i belongs to the glid at index i.
    for (const std::uint64_t glid : std::as_const(note.glids))
        note.names.append(name_of(glid).value_or(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                                             "the database with the id %1")
                                                     .arg(glid)));
    note.line = lines.join(QStringLiteral(". "));
    return note;
}

qsizetype PellixHandler::records_below_nothing(std::uint64_t glid) const
{
    qsizetype count = 0;
    const auto add = [&](const auto& file) {
        // The comparison adds 1 for a record of this database without a parent and 0 otherwise. It
        // relies on the linking of read_records, because before it no record has a parent and all
        // of them would count.
        for (const auto& entry : file.entries())
            count += entry->glid() == glid && !entry->parent();
    };
    add(points);
    add(capture_specs);
    add(diagrams);
    add(fields);
    add(routes);
    add(spec_route_links);
    return count;
}

void PellixHandler::note_part_new(std::uint64_t glid, const QString& name)
{
    rewrite_part_new(glid, name);
}

void PellixHandler::drop_part_new(std::uint64_t glid)
{
    // With an undamaged note that does not name the database there is nothing to drop, and the
    // folder is not written to. A damaged one is rewritten in any case, since it may have named
    // this database.
    if (m_part_new_damaged || std::any_of(m_part_new.begin(), m_part_new.end(),
                                          [&](const auto& database) { return database.glid == glid; }))
        rewrite_part_new(glid, std::nullopt);
}

void PellixHandler::rewrite_part_new(std::uint64_t glid, const std::optional<QString>& name)
{
    // Another folder may have come to stand at the same path since the reading; the list in memory
    // would then be written into a folder it does not describe.
    if (!is_folder_as_read())
        throw FileError(QCoreApplication::translate("Records", "%1 is no longer the folder read").arg(m_folder_path));
    QList<detail::PartNewDatabase> noted = m_part_new;
    // A damaged note's databases are every one a project made that the folder holds.
    if (m_part_new_damaged)
        for (const std::uint64_t held : project_glids_held())
            noted.append({held, QString()});
    // Removed first and then appended when a name is given, so noting a database again replaces
    // its name instead of adding a second entry.
    noted.removeIf([&](const detail::PartNewDatabase& database) { return database.glid == glid; });
    if (name)
        noted.append({glid, *name});
    // The folder comes before the members: if the write throws, the list and the damage flag in
    // memory stay as they were.
    detail::write_part_new(m_folder_path, noted, m_seams);
    m_part_new = noted;
    m_part_new_damaged = false;
    m_part_new_note = part_new_of();
}

void PellixHandler::say_unheld_measurements()
{
    if (!m_stopped_write_note)
        return;
    // Adds to the line of the stopped-write note, so it does nothing without one. It runs after
    // the linking, as a measurement is recognised as unheld by its missing parent.
    StoppedWriteNote& note = *m_stopped_write_note;
    for (auto written = note.written_since.cbegin(); written != note.written_since.cend(); ++written) {
        if (written.key().compare(data_info.file_name(), Qt::CaseInsensitive) != 0)
            continue;
        const auto& all = data_info.entries();
        // written_since gives, for each file name, the offset at which the later records start.
        // With offset 400, orphans at 400 and 600 count and one at 200 does not.
        const int unheld = int(std::count_if(all.begin(), all.end(), [&](const auto& info) {
            return info->source_offset() >= written.value() && !info->parent();
        }));
        if (unheld == 0)
            continue;
        const QString text = QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                         "%n measurements that the collector wrote since into %1 "
                                                         "stand under a unit, point or capture specification that it "
                                                         "does not hold: they are kept as it wrote them, and no "
                                                         "download takes them",
                                                         nullptr, unheld)
                                 .arg(written.key());
        log::warning(text);
        note.line += QStringLiteral(". ") + text;
    }
}

QList<const RecordFile*> PellixHandler::uploaded_files() const
{
    // User settings, spec templates, balancing and the three measurement files are not among them.
    // say_lost_records relies on this to decide whether a new upload can bring lost records back.
    return {&global_settings, &units, &points, &diagrams, &fields, &routes, &spec_route_links, &capture_specs};
}

void PellixHandler::say_others_lost()
{
    if (!m_stopped_write_note || m_stopped_write_note->lost.isEmpty())
        return;
    StoppedWriteNote& note = *m_stopped_write_note;
    // What a lost file held of the other databases a project made is gone too; a database made on
    // the collector no project uploads.
    QList<std::uint64_t> others;
    for (const auto& database : databases)
        if (database->is_external() && database->glid() != note.database)
            others.append(database->glid());
    if (others.isEmpty())
        return;
    const QString lost = note.lost.join(QStringLiteral(", "));
    const QString text =
        (note.database ? QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                     "What %1 held of the other databases made in a project that the "
                                                     "collector holds is gone too")
                       : QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                     "What %1 held of the databases made in a project that the "
                                                     "collector holds is gone too"))
            .arg(lost) +
        QStringLiteral(": ") + upload_also_text(others, m_database_names);
    log::warning(text);
    note.line += QStringLiteral(". ") + text;
}

void PellixHandler::say_lost_records()
{
    // Files the stopped-write note already reports as lost are skipped, so the user is not told of
    // them twice.
    const QStringList said = m_stopped_write_note ? m_stopped_write_note->lost : QStringList();
    const QList<const RecordFile*> uploaded = uploaded_files();
    const QList<const RecordFile*> measurements{&data_info, &scalar_data, &array_data};
    LostRecordsNote note;
    QStringList parts;
    // Whether an upload writes again what is lost.
    bool upload_writes = false;
    for (const RecordFile* file : files()) {
        if (said.contains(file->file_name(), Qt::CaseInsensitive))
            continue;
        const int zeros = int(file->zero_records());
        // Single zero records are tested before zeros_only, so a file that has counted zero
        // records is reported with their number, and the last wording is left for a file without
        // such a count.
        if (zeros > 0 && measurements.contains(file))
            parts.append(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                     "%1 holds %n record(s) of zero bytes only: their data are lost, "
                                                     "and no measurement is taken from them",
                                                     nullptr, zeros)
                             .arg(file->name_in_folder()));
        else if (zeros > 0)
            parts.append(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                     "%1 holds %n record(s) of zero bytes only: their data are lost",
                                                     nullptr, zeros)
                             .arg(file->name_in_folder()));
        else if (file->zeros_only())
            parts.append(QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                                     "%1 holds zero bytes only: its data are lost")
                             .arg(file->name_in_folder()));
        else
            continue;
        note.files.append(file->file_name());
        // Set when the global settings file is hit and no entry could be read from it; a single
        // zero record beside readable settings does not set it.
        note.settings |= file == &global_settings && global_settings.entries().isEmpty();
        upload_writes |= uploaded.contains(file);
    }
    if (note.files.isEmpty())
        return;
    // Which database each lost record was of, the zeros do not tell: every one a project made is
    // uploaded again. Without its settings the collector takes no upload.
    QList<std::uint64_t> glids;
    for (const auto& database : databases)
        if (database->is_external())
            glids.append(database->glid());
    note.line = parts.join(QStringLiteral(". "));
    // Missing settings come first, because advice to upload again would be no use without them.
    // When only files that no upload writes are hit, neither advice is added.
    if (note.settings)
        note.line += QStringLiteral(". ") + settings_lost_text(global_settings.file_name());
    else if (upload_writes)
        note.line += QStringLiteral(". ") + upload_again_text(glids, m_database_names);
    log::warning(note.line);
    m_lost_records_note = std::move(note);
}

bool PellixHandler::is_folder_as_read() const
{
    // False when the folder had no identity at load, so methods that check this refuse to write
    // then. The identity is read afresh on each call.
    return m_identity && identity_of(m_folder_path) == m_identity;
}

QStringList PellixHandler::record_names() const
{
    QStringList names;
    for (const RecordFile* file : files())
        names.append(file->file_name());
    return names;
}

bool PellixHandler::holds_stopped_write() const
{
    return pellix::holds_stopped_write(m_folder_path, record_names());
}

QStringList PellixHandler::stopped_write_files() const
{
    // Takes a fresh listing; load_database uses listed_leftovers directly to share the listing it
    // already has.
    return listed_leftovers(detail::FolderListing(m_folder_path));
}

QStringList PellixHandler::listed_leftovers(const detail::FolderListing& listing) const
{
    return pellix::stopped_write_files(listing, record_names());
}

std::optional<QString> PellixHandler::save_files(const QList<RecordFile*>& files, const std::function<void(qsizetype written)>& written,
                               const std::optional<UploadLocks>& locks, bool over_stopped_write)
{
    // Refuses to write over the leftovers of a stopped upload unless the caller asks for it. The
    // check counts only while the path still leads to the folder read; m_identity goes to
    // write_files in any case.
    if (is_folder_as_read() && holds_stopped_write() && !over_stopped_write)
        throw CollectorWriteError(
            QCoreApplication::translate("tervalis::pellix::CollectorFiles",
                                        "%1 holds the files of an upload that stopped: read the collector again, "
                                        "which finishes or undoes that upload, before writing to it")
                .arg(QDir::toNativeSeparators(m_folder_path)),
            CollectorWriteError::Left::AS_IT_WAS, false);
    QList<NewFile> encoded;
    encoded.reserve(files.size());
    // All files are encoded before the first one is written, so an encoding that throws leaves the
    // folder untouched.
    for (const RecordFile* file : files)
        encoded.append({file->name_in_folder(), file->encode()});
    return write_files(m_folder_path, m_identity, encoded, m_seams, written, locks,
                over_stopped_write ? record_names() : QStringList());
}

bool PellixHandler::notes_locks_of(std::uint64_t glid) const
{
    try {
        // Asks the folder's list, not m_pending_locks, which may also hold locks that the list
        // could not take. False is also the answer when the list cannot be read, so it does not
        // prove that no locks are noted.
        const QList<UploadLocks> noted = noted_locks(m_folder_path, m_seams);
        return std::any_of(noted.begin(), noted.end(), [&](const UploadLocks& locks) { return locks.glid == glid; });
    } catch (const FileError& e) {
        log::warning(e.message());
        return false;
    }
}

void PellixHandler::drop_pending_locks(std::uint64_t glid)
{
    if (!is_folder_as_read())
        throw FileError(QCoreApplication::translate("Records", "%1 is no longer the folder read").arg(m_folder_path));
    // The folder's list is changed first; if that throws, the pending locks in memory are kept and
    // the drop can be tried again.
    drop_noted_locks(m_folder_path, glid, m_seams);
    m_pending_locks.removeIf([&](const UploadLocks& locks) { return locks.glid == glid; });
}

QList<std::shared_ptr<Database>> PellixHandler::databases_db() const
{
    QList<std::shared_ptr<Database>> found;
    // Together with databases_device this splits the databases in two by is_external, each keeping
    // the order of databases. The pointers are shared, so a change made through the result changes
    // the loaded tree.
    std::copy_if(databases.begin(), databases.end(), std::back_inserter(found),
                 [](const auto& database) { return !database->is_external(); });
    return found;
}

QList<std::shared_ptr<Database>> PellixHandler::databases_device() const
{
    QList<std::shared_ptr<Database>> found;
    std::copy_if(databases.begin(), databases.end(), std::back_inserter(found),
                 [](const auto& database) { return database->is_external(); });
    return found;
}

detail::Lookups<detail::ListFinder> PellixHandler::lookups() const
{
    // The index of read_records ends with the loading, so the _by_id methods search databases
    // through m_list_finder. They therefore depend on the delete methods keeping the lists
    // current.
    return {databases, m_list_finder};
}

std::shared_ptr<Database> PellixHandler::database_by_glid(std::uint64_t glid) const
{
    return lookups().database(glid);
}

std::shared_ptr<GlobalSettingsEntry> PellixHandler::global_settings_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().global_settings(glid, ids);
}

std::shared_ptr<UserSettingsEntry> PellixHandler::user_settings_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().user_settings(glid, ids);
}

std::shared_ptr<UnitEntry> PellixHandler::unit_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().unit(glid, ids);
}

std::shared_ptr<PointEntry> PellixHandler::point_by_id(std::uint64_t glid, IdPath ids) const
{
    // ids runs from the unit down to the point's own id, as the path {unit id, point id} that
    // read_records builds for a field.
    return lookups().point(glid, ids);
}

std::shared_ptr<CaptureSpecEntry> PellixHandler::spec_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().spec(glid, ids);
}

std::shared_ptr<DataInfoEntry> PellixHandler::data_info_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().data_info(glid, ids);
}

std::shared_ptr<ScalarDataEntry> PellixHandler::scalar_data_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().scalar_data(glid, ids);
}

std::shared_ptr<ArrayDataEntry> PellixHandler::array_data_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().array_data(glid, ids);
}

std::shared_ptr<DiagramEntry> PellixHandler::diagram_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().diagram(glid, ids);
}

std::shared_ptr<FieldEntry> PellixHandler::field_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().field(glid, ids);
}

std::shared_ptr<RouteEntry> PellixHandler::route_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().route(glid, ids);
}

std::shared_ptr<SpecRouteLinkEntry> PellixHandler::route_link_by_id(std::uint64_t glid, IdPath ids) const
{
    return lookups().route_link(glid, ids);
}

void PellixHandler::delete_database(const std::shared_ptr<Database>& database)
{
    // Deletes the units with all that the methods below delete along with them, then takes the
    // database out of the list. The entries of global settings, user settings and spec templates
    // are not touched here. The database must be one of databases; this is checked last, by the
    // removal itself.
    if (database->dummy_unit)
        delete_dummy_unit(database->dummy_unit);
    for (const auto& unit : copy_of(database->normal_units))
        delete_unit(unit);
    if (!databases.removeOne(database))
        throw Error(QCoreApplication::translate("Records", "The database %1 is not among the databases of %2")
                        .arg(database->glid())
                        .arg(m_folder_path));
}

void PellixHandler::delete_dummy_unit(const std::shared_ptr<DummyUnitEntry>& unit)
{
    for (const auto& info : copy_of(unit->detached_data_info))
        delete_data_info(info);
    units.delete_entry(unit.get());
    // The comparison matters because a later dummy unit may have replaced this one in the
    // database. The reset has to stay the last step: delete_database passes database->dummy_unit
    // itself, so unit is null once it is done.
    if (const auto database = unit->parent_as<Database>(); database && database->dummy_unit == unit)
        database->dummy_unit = nullptr;
}

void PellixHandler::delete_unit(const std::shared_ptr<NormalUnitEntry>& unit)
{
    // Children go first, while their parents still exist, so each can take itself out of its
    // parent's list. Deleting the points also clears the point links of fields and the
    // specification links of route connections that pointed at them.
    for (const auto& point : copy_of(unit->points))
        delete_point(point);
    for (const auto& diagram : copy_of(unit->diagrams))
        delete_diagram(diagram);
    for (const auto& route : copy_of(unit->routes))
        delete_route(route);
    units.delete_entry(unit.get());
    if (const auto database = unit->parent_as<Database>())
        take_out(database->normal_units, unit.get());
}

void PellixHandler::delete_point(const std::shared_ptr<PointEntry>& point)
{
    for (const auto& spec : copy_of(point->capture_specs))
        delete_spec(spec);
    // The fields stay in their diagrams and lose only the link to this point. No copy is needed,
    // as the loop does not change the list. The comparison leaves a field alone that has since
    // been linked to another point.
    for (const auto& field : point->fields) {
        if (field->point_link() == point)
            field->set_point_link(nullptr);
    }
    points.delete_entry(point.get());
    if (const auto unit = point->parent_as<NormalUnitEntry>())
        take_out(unit->points, point.get());
}

void PellixHandler::delete_spec(const std::shared_ptr<CaptureSpecEntry>& spec)
{
    for (const auto& info : copy_of(spec->data_info))
        delete_data_info(info);
    // The connections stay below their routes without a specification; delete_route removes them
    // when their route goes.
    for (const auto& link : spec->route_links) {
        if (link->spec_link() == spec)
            link->set_spec_link(nullptr);
    }
    capture_specs.delete_entry(spec.get());
    if (const auto point = spec->parent_as<PointEntry>())
        take_out(point->capture_specs, spec.get());
}

void PellixHandler::delete_data_info(const std::shared_ptr<DataInfoEntry>& info)
{
    for (const auto& scalar : copy_of(info->scalar_data))
        delete_scalar_data(scalar);
    data_info.delete_entry(info.get());
    // A measurement hangs either below a capture specification or, detached, below the dummy unit,
    // so both kinds of parent are tried. One without a parent is removed from the record file
    // alone.
    if (const auto spec = info->parent_as<CaptureSpecEntry>())
        take_out(spec->data_info, info.get());
    else if (const auto dummy = info->parent_as<DummyUnitEntry>())
        take_out(dummy->detached_data_info, info.get());
}

void PellixHandler::delete_scalar_data(const std::shared_ptr<ScalarDataEntry>& scalar)
{
    // Arrays go before their scalar data. Otherwise they would stay in the array file with no
    // parent record to be found by.
    for (const auto& array : copy_of(scalar->array_data))
        delete_array_data(array);
    scalar_data.delete_entry(scalar.get());
    if (const auto info = scalar->parent_as<DataInfoEntry>())
        take_out(info->scalar_data, scalar.get());
}

void PellixHandler::delete_array_data(const std::shared_ptr<ArrayDataEntry>& array)
{
    array_data.delete_entry(array.get());
    if (const auto scalar = array->parent_as<ScalarDataEntry>())
        take_out(scalar->array_data, array.get());
}

void PellixHandler::delete_diagram(const std::shared_ptr<DiagramEntry>& diagram)
{
    // Each field also takes itself out of the list of the point it places; the points themselves
    // stay.
    for (const auto& field : copy_of(diagram->fields))
        delete_field(field);
    diagrams.delete_entry(diagram.get());
    if (const auto unit = diagram->parent_as<NormalUnitEntry>())
        take_out(unit->diagrams, diagram.get());
}

void PellixHandler::delete_field(const std::shared_ptr<FieldEntry>& field)
{
    fields.delete_entry(field.get());
    if (const auto diagram = field->parent_as<DiagramEntry>())
        take_out(diagram->fields, field.get());
    // The link is empty when no point was found on loading or the point was deleted before;
    // otherwise both sides are cleared, so the point keeps no deleted field in its list.
    if (const auto point = field->point_link()) {
        take_out(point->fields, field.get());
        field->set_point_link(nullptr);
    }
}

void PellixHandler::delete_route(const std::shared_ptr<RouteEntry>& route)
{
    // Connections belong to their route and are deleted with it, whereas deleting a capture
    // specification merely unlinks them.
    for (const auto& link : copy_of(route->links))
        delete_route_connection(link);
    routes.delete_entry(route.get());
    if (const auto unit = route->parent_as<NormalUnitEntry>())
        take_out(unit->routes, route.get());
}

void PellixHandler::delete_route_connection(const std::shared_ptr<SpecRouteLinkEntry>& connection)
{
    spec_route_links.delete_entry(connection.get());
    if (const auto route = connection->parent_as<RouteEntry>())
        take_out(route->links, connection.get());
    // The local pointer keeps the specification alive while both sides of the link are cleared.
    // Without this, the specification would go on listing a connection that its record file no
    // longer has.
    if (const auto spec = connection->spec_link()) {
        take_out(spec->route_links, connection.get());
        connection->set_spec_link(nullptr);
    }
}

}  // namespace tervalis::pellix
