#include "api/files/pellix/loader/readingplan.h"

#include "api/files/pellix/loader/locks.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace tervalis::pellix::detail {
namespace {

// A plan of the first form holds the upload list's text; one of the second names the list by its
// size and checksum, holds of it what its words take, and ends with a checksum of its whole text;
// one of the third also holds what the collector keeps of each record file as it leaves it, and of
// the locks of a set it finishes only their database, their capture specifications being the
// list's; one of the fourth also holds, of each file it found, why the collector could not have
// made its target of the new contents or of what the upload read.
const QByteArray plan_head_1("TERVALIS READING PLAN 1");
const QByteArray plan_head_2("TERVALIS READING PLAN 2");
const QByteArray plan_head_3("TERVALIS READING PLAN 3");
const QByteArray plan_head("TERVALIS READING PLAN 4");
const QByteArray list_tag("LIST");
const QByteArray listed_tag("LISTED");
const QByteArray list_set_tag("LISTSET");
const QByteArray list_locks_tag("LISTLOCKS");
const QByteArray list_database_tag("LISTDB");
const QByteArray file_tag("FILE");
const QByteArray step_tag("STEP");
const QByteArray say_tag("SAY");
const QByteArray words_tag("WORDS");
const QByteArray state_tag("STATE");
const QByteArray found_tag("FOUND");
const QByteArray keeps_tag("KEEPS");

using Kind = PlanStep::Kind;

constexpr Kind kinds[] = {Kind::MOVE_IN, Kind::PUT_BACK, Kind::COPY_BACK, Kind::SET_ASIDE,
                          Kind::REMOVE,  Kind::REMOVE_LIST, Kind::SYNC_MOVED, Kind::SYNC_BACK,
                          Kind::SYNC,    Kind::CHECK,  Kind::NOTE_LOCKS};
constexpr StoppedWriteEnd ends[] = {StoppedWriteEnd::FINISHED, StoppedWriteEnd::UNDONE,    StoppedWriteEnd::REMOVED,
                                    StoppedWriteEnd::SET_ASIDE, StoppedWriteEnd::LEFT, StoppedWriteEnd::INTERRUPTED};

QByteArray encoded(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

QString decoded(const QByteArray& field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

QByteArray encoded(const QStringList& names)
{
    QByteArray text;
    for (const QString& name : names)
        text += encoded(name) + ',';
    return text;
}

QStringList decoded_list(const QByteArray& field)
{
    QStringList names;
    for (const QByteArray& name : field.split(','))
        if (!name.isEmpty())
            names.append(decoded(name));
    return names;
}

QByteArray listed_fields(const Listed& listed)
{
    return QByteArray::number(listed.size) + '\t' + listed.sum;
}

bool flag_of(const QByteArray& field, bool& flag);

// A checksum as the plan writes one: 64 hexadecimal digits in lower case.
bool is_sum(const QByteArray& sum)
{
    return sum.size() == 64 &&
           std::all_of(sum.begin(), sum.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The contents a size and a checksum give, none when they do not agree: a file not there has no
// checksum, an empty one that of no bytes.
std::optional<Listed> listed_of(const QByteArray& size, const QByteArray& sum)
{
    static const QByteArray empty_sum = QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex();
    bool number = false;
    const Listed read{size.toLongLong(&number), sum};
    if (!number || QByteArray::number(read.size) != size)
        return std::nullopt;
    if (read == Listed{})
        return read;
    if (read.size < 0 || !is_sum(read.sum) || (read.size == 0 && read.sum != empty_sum))
        return std::nullopt;
    return read;
}

// Of the upload's locks or its database as the list names them, without capture specifications.
QByteArray locks_fields(const std::optional<UploadLocks>& locks)
{
    if (!locks)
        return "-";
    return QByteArray::number(locks->glid) + '\t' + encoded(locks->database) + '\t' + encoded(locks->project) + '\t' +
           (locks->every_spec ? '1' : '0');
}

bool locks_of(const QList<QByteArray>& fields, std::optional<UploadLocks>& locks)
{
    if (fields.size() == 2 && fields[1] == "-")
        return true;
    if (fields.size() != 5)
        return false;
    bool number = false;
    UploadLocks read;
    read.glid = fields[1].toULongLong(&number);
    if (!number || !flag_of(fields[4], read.every_spec))
        return false;
    read.database = decoded(fields[2]);
    read.project = decoded(fields[3]);
    locks = read;
    return true;
}

template <class T, std::size_t N>
std::optional<T> nth(const T (&all)[N], const QByteArray& field)
{
    bool number = false;
    const uint n = field.toUInt(&number);
    if (!number || n >= N)
        return std::nullopt;
    return all[n];
}

template <class T, std::size_t N>
QByteArray number_of(const T (&all)[N], T value)
{
    for (std::size_t n = 0; n < N; ++n)
        if (all[n] == value)
            return QByteArray::number(uint(n));
    return {};
}

QByteArray contents_fields(const std::optional<stopped::Contents>& contents)
{
    return listed_fields(contents ? Listed{contents->size, contents->sum} : Listed{});
}

bool flag_of(const QByteArray& field, bool& flag)
{
    if (field != "0" && field != "1")
        return false;
    flag = field == "1";
    return true;
}

QByteArray flag(bool on)
{
    return on ? "1" : "0";
}

constexpr NotMade::Why whys[] = {NotMade::Why::NEVER, NotMade::Why::ZEROS,  NotMade::Why::NOT_WHOLE,
                                 NotMade::Why::FEWER, NotMade::Why::PREFIX, NotMade::Why::KEYS,
                                 NotMade::Why::FIXED, NotMade::Why::ADDED,  NotMade::Why::UNTOLD};

// Why the collector could not have made a target, as a plan holds it: "-" where it could have.
QByteArray not_made_field(const std::optional<NotMade>& not_made)
{
    if (!not_made)
        return "-";
    return number_of(whys, not_made->why) + ':' + QByteArray::number(not_made->records) + ':' +
           QByteArray::number(not_made->given);
}

bool not_made_of(const QByteArray& field, std::optional<NotMade>& not_made)
{
    if (field == "-")
        return true;
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 3)
        return false;
    const std::optional<NotMade::Why> why = nth(whys, parts[0]);
    bool counted = false;
    bool given = false;
    const qsizetype records = parts[1].toLongLong(&counted);
    const qsizetype of = parts[2].toLongLong(&given);
    if (!why || parts[0] != number_of(whys, *why) || !counted || !given || records < 0 || of < 0 ||
        parts[1] != QByteArray::number(records) || parts[2] != QByteArray::number(of))
        return false;
    not_made = NotMade{*why, records, of};
    return true;
}

// A file's line of what the reading found, of a plan whose lines say why the collector could not
// have made a target where judged; none when it is not one.
std::optional<stopped::FileState> found_of(const QList<QByteArray>& fields, bool judged)
{
    if (fields.size() != (judged ? 19 : 17))
        return std::nullopt;
    stopped::FileState file;
    file.name = decoded(fields[1]);
    std::optional<Listed> parts[5];
    for (int i = 0; i < 5; ++i)
        if (!(parts[i] = listed_of(fields[2 + 2 * i], fields[3 + 2 * i])))
            return std::nullopt;
    bool has_line = false;
    if (!flag_of(fields[12], file.marked) || !flag_of(fields[13], file.target_reads) ||
        !flag_of(fields[14], file.target_blank) || !flag_of(fields[15], file.kept_reads) || !flag_of(fields[16], has_line))
        return std::nullopt;
    if (judged && (!not_made_of(fields[17], file.not_from_new) || !not_made_of(fields[18], file.not_from_read)))
        return std::nullopt;
    file.target = contents_of(*parts[0]);
    file.staged = contents_of(*parts[1]);
    file.kept = contents_of(*parts[2]);
    if (has_line) {
        const std::optional<stopped::Contents> now = contents_of(*parts[3]);
        if (!now)
            return std::nullopt;
        file.line = stopped::Line{*now, contents_of(*parts[4])};
    }
    return file;
}

bool there(const FolderContents& folder, const QString& name)
{
    return folder.value(name).size >= 0;
}

}  // namespace

QString back_name(const QString& file_name)
{
    return QFileInfo(file_name).completeBaseName().toUpper() + back_extension;
}

QByteArray plan_text(const ReadingPlan& plan)
{
    QByteArray text;
    qsizetype lines = 0;
    const auto line = [&](const QByteArray& body) {
        text += body + '\n';
        ++lines;
    };
    for (const ChangedFile& file : plan.files)
        line(file_tag + '\t' + encoded(file.name) + '\t' + listed_fields(file.before) + '\t' +
             listed_fields(file.after) + '\t' + (file.any_between ? '1' : '0'));
    for (const ChangedFile& file : plan.files)
        if (file.held)
            line(keeps_tag + '\t' + encoded(file.name) + '\t' + file.held->keys + '\t' + file.held->fixed);
    for (const PlanStep& step : plan.steps)
        line(step_tag + '\t' + number_of(kinds, step.kind) + '\t' + encoded(step.name) + '\t' + encoded(step.to) +
             '\t' + encoded(step.back) + '\t' + listed_fields(step.contents) + '\t' + (step.tolerated ? '1' : '0'));
    const StoppedWriteOutcome& said = plan.outcome;
    line(say_tag + "\tEND\t" + number_of(ends, said.end));
    line(say_tag + "\tLINE\t" + encoded(said.line));
    line(say_tag + "\tCHANGED\t" + encoded(said.changed_since));
    line(say_tag + "\tUNCHECKED\t" + encoded(said.unchecked));
    line(say_tag + "\tLOST\t" + encoded(said.lost));
    line(say_tag + "\tKEPT\t" + (said.kept ? "1" : "0"));
    line(say_tag + "\tDATABASE\t" + (said.database ? QByteArray::number(*said.database) : QByteArray("-")));
    line(say_tag + "\tSTAYS\t" + (plan.keep ? "1" : "0"));
    const PlanWords& words = plan.words;
    line(state_tag + '\t' + QByteArray::number(int(words.state.list)) + '\t' + flag(words.state.over_part_new));
    for (const stopped::FileState& file : words.state.files)
        line(found_tag + '\t' + encoded(file.name) + '\t' + contents_fields(file.target) + '\t' +
             contents_fields(file.staged) + '\t' + contents_fields(file.kept) + '\t' +
             contents_fields(file.line ? std::optional(file.line->now) : std::nullopt) + '\t' +
             contents_fields(file.line ? file.line->before : std::nullopt) + '\t' + flag(file.marked) + '\t' +
             flag(file.target_reads) + '\t' + flag(file.target_blank) + '\t' + flag(file.kept_reads) + '\t' +
             flag(file.line.has_value()) + '\t' + not_made_field(file.not_from_new) + '\t' +
             not_made_field(file.not_from_read));
    // Of the list, its size and checksum and what the words take of it.
    line(list_tag + '\t' + (words.list ? listed_fields(*words.list) : QByteArray("-")));
    const Manifest none;
    const Manifest& listed = words.listed ? *words.listed : none;
    for (const Staged& file : listed.files)
        line(listed_tag + '\t' + encoded(file.staged) + '\t' + encoded(file.target) + '\t' +
             listed_fields(file.now) + '\t' + listed_fields(file.before));
    line(list_set_tag + '\t' + encoded(listed.set));
    line(list_locks_tag + '\t' + locks_fields(listed.locks));
    line(list_database_tag + '\t' + locks_fields(listed.database));
    line(words_tag + "\tASIDE\t" + encoded(words.aside));
    line(words_tag + "\tPUT_IN\t" + encoded(words.put_in));
    line(words_tag + "\tPUT_BACK\t" + encoded(words.put_back));
    line(words_tag + "\tLOST_BACK\t" + encoded(words.lost_back));
    line(words_tag + "\tKEPT_BESIDE\t" + encoded(words.kept));
    if (said.finished) {
        // Their capture specifications are the list's.
        UploadLocks database = *said.finished;
        database.specs.clear();
        text += lines_of(database);
        lines += line_count(database);
    }
    return framed(plan_head, text, lines);
}

std::optional<ReadingPlan> plan_in(const QByteArray& text)
{
    const std::optional<QList<QByteArray>> lines = body_of(text, {plan_head_1}, {plan_head_2, plan_head_3, plan_head});
    if (!lines)
        return std::nullopt;
    ReadingPlan plan;
    plan.checked = !text.startsWith(plan_head_1 + '\n');
    const bool judged = text.startsWith(plan_head + '\n');
    plan.locks_of_list = judged || text.startsWith(plan_head_3 + '\n');
    QList<QByteArray> lock_lines;
    QList<std::pair<QString, HeldByCollector>> kept;
    QSet<QByteArray> said;
    Manifest listed;
    const auto once = [&](const QByteArray& what) {
        if (said.contains(what))
            return false;
        said.insert(what);
        return true;
    };
    for (const QByteArray& line : *lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (!lock_lines.isEmpty()) {
            lock_lines.append(line);
        } else if (fields[0] == file_tag && fields.size() == 7) {
            const std::optional<Listed> before = listed_of(fields[2], fields[3]);
            const std::optional<Listed> after = listed_of(fields[4], fields[5]);
            if (!before || !after || (fields[6] != "0" && fields[6] != "1"))
                return std::nullopt;
            plan.files.append({decoded(fields[1]), *before, *after, fields[6] == "1"});
        } else if (plan.locks_of_list && fields[0] == keeps_tag && fields.size() == 4) {
            if (!is_sum(fields[2]) || !is_sum(fields[3]) || !once(keeps_tag + '\t' + fields[1]))
                return std::nullopt;
            kept.append({decoded(fields[1]), HeldByCollector{fields[2], fields[3]}});
        } else if (fields[0] == step_tag && fields.size() == 8) {
            const std::optional<Kind> kind = nth(kinds, fields[1]);
            const std::optional<Listed> contents = listed_of(fields[5], fields[6]);
            if (!kind || !contents || (fields[7] != "0" && fields[7] != "1"))
                return std::nullopt;
            plan.steps.append({*kind, decoded(fields[2]), decoded(fields[3]), decoded(fields[4]), *contents,
                               fields[7] == "1"});
        } else if (fields[0] == state_tag && fields.size() == 3) {
            bool number = false;
            const int list = fields[1].toInt(&number);
            if (!once(state_tag) || !number || fields[1] != QByteArray::number(list) || list < 0 ||
                list > int(stopped::FolderState::List::DAMAGED) || !flag_of(fields[2], plan.words.state.over_part_new))
                return std::nullopt;
            plan.words.state.list = stopped::FolderState::List(list);
        } else if (fields[0] == found_tag) {
            const std::optional<stopped::FileState> file = found_of(fields, judged);
            if (!file)
                return std::nullopt;
            plan.words.state.files.append(*file);
        } else if (plan.checked && fields[0] == list_tag) {
            if (!once(list_tag))
                return std::nullopt;
            if (fields.size() == 3) {
                const std::optional<Listed> list = listed_of(fields[1], fields[2]);
                if (!list || list->size < 0)
                    return std::nullopt;
                plan.words.list = *list;
            } else if (fields.size() != 2 || fields[1] != "-") {
                return std::nullopt;
            }
        } else if (plan.checked && fields[0] == listed_tag && fields.size() == 7) {
            const std::optional<Listed> now = listed_of(fields[3], fields[4]);
            const std::optional<Listed> before = listed_of(fields[5], fields[6]);
            if (!now || now->size < 0 || !before)
                return std::nullopt;
            listed.files.append({decoded(fields[1]), decoded(fields[2]), *now, *before});
        } else if (plan.checked && fields[0] == list_set_tag && fields.size() == 2) {
            if (!once(list_set_tag))
                return std::nullopt;
            listed.set = decoded_list(fields[1]);
        } else if (plan.checked && (fields[0] == list_locks_tag || fields[0] == list_database_tag)) {
            if (!once(fields[0]) || !locks_of(fields, fields[0] == list_locks_tag ? listed.locks : listed.database))
                return std::nullopt;
        } else if (fields[0] == words_tag && fields.size() == 3) {
            const QByteArray& what = fields[1];
            const QByteArray& value = fields[2];
            if (!once(words_tag + what))
                return std::nullopt;
            PlanWords& words = plan.words;
            if (what == "LIST" && !plan.checked) {
                if (value.startsWith('+'))
                    words.list_text = QByteArray::fromPercentEncoding(value.mid(1));
                else if (value != "-")
                    return std::nullopt;
            } else if (what == "ASIDE") {
                words.aside = decoded(value);
            } else if (what == "PUT_IN") {
                words.put_in = decoded_list(value);
            } else if (what == "PUT_BACK") {
                words.put_back = decoded_list(value);
            } else if (what == "LOST_BACK") {
                words.lost_back = decoded_list(value);
            } else if (what == "KEPT_BESIDE") {
                words.kept = decoded_list(value);
            } else {
                return std::nullopt;
            }
        } else if (fields[0] == say_tag && fields.size() == 3) {
            const QByteArray& what = fields[1];
            const QByteArray& value = fields[2];
            if (!once(what))
                return std::nullopt;
            StoppedWriteOutcome& outcome = plan.outcome;
            if (what == "END") {
                const std::optional<StoppedWriteEnd> end = nth(ends, value);
                if (!end || value != number_of(ends, *end))
                    return std::nullopt;
                outcome.end = *end;
            } else if (what == "LINE") {
                outcome.line = decoded(value);
            } else if (what == "CHANGED") {
                outcome.changed_since = decoded_list(value);
            } else if (what == "UNCHECKED") {
                outcome.unchecked = decoded_list(value);
            } else if (what == "LOST") {
                outcome.lost = decoded_list(value);
            } else if (what == "KEPT" || what == "STAYS") {
                if (value != "0" && value != "1")
                    return std::nullopt;
                (what == "KEPT" ? outcome.kept : plan.keep) = value == "1";
            } else if (what == "DATABASE") {
                bool number = false;
                const std::uint64_t glid = value.toULongLong(&number);
                if (value != "-" && (!number || value != QByteArray::number(glid)))
                    return std::nullopt;
                if (number)
                    outcome.database = glid;
            } else {
                return std::nullopt;
            }
        } else {
            lock_lines.append(line);
        }
    }
    // Each of what it says once: eight of the end, the state, and six of the words; of the second
    // form, five of the words and four of the list; and a line of what the collector keeps of each
    // file that has one.
    if (said.size() != (plan.checked ? 18 : 15) + kept.size())
        return std::nullopt;
    // What the collector keeps of a file is of a file the plan leaves there.
    for (const auto& [name, held] : std::as_const(kept)) {
        const auto file = std::find_if(plan.files.begin(), plan.files.end(),
                                       [&](const ChangedFile& f) { return f.name == name; });
        if (file == plan.files.end() || file->after.size < 0)
            return std::nullopt;
        file->held = held;
    }
    if (plan.checked && plan.words.list) {
        listed.kind = plan.words.state.list;
        listed.over_part_new = plan.words.state.over_part_new;
        plan.words.listed = listed;
    } else if (!listed.files.isEmpty() || !listed.set.isEmpty() || listed.locks || listed.database) {
        // What is said of a list that is not there.
        return std::nullopt;
    }
    if (!lock_lines.isEmpty()) {
        const std::optional<QList<UploadLocks>> locks = parse_locks(lock_lines);
        if (!locks || locks->size() != 1 || (plan.locks_of_list && !locks->first().specs.isEmpty()))
            return std::nullopt;
        plan.outcome.finished = locks->first();
    }
    return plan;
}

qint64 plan_size_bound(qsizetype record_count, qint64 database_line)
{
    // Of each record file, and of each of the folder's own files (the lists and the plan being
    // written, the list, one set aside): a line of what was found, of the list's line of it and of
    // what the collector keeps of it; up to five files (its target, staged file, copy, mark and copy
    // on its way back), each with a step and a sync after it; and its name in each list of what is
    // said and in the words. Each line is bounded by the names it holds (each name a record file's
    // or its own, of up to 12 bytes, none of which are encoded) and the sizes and checksums it
    // holds. The list's database line bounds its database and its project, which the lines of the
    // list's locks and database and of the locks finished hold, and which the words may name. The
    // words' own text, in Russian and encoded, is bounded by the fixed part.
    constexpr qint64 name = 12;
    constexpr qint64 contents = 20 + 1 + 64 + 1;
    constexpr qint64 sum = 64 + 1;
    constexpr qint64 not_made = 2 + 2 * 21;
    constexpr qint64 found_line = 16 + name + 5 * contents + 12 + 2 * not_made;
    constexpr qint64 listed_line = 16 + 2 * name + 2 * contents;
    constexpr qint64 keeps_line = 16 + name + 2 * sum;
    constexpr qint64 file_line = 16 + name + 2 * contents;
    constexpr qint64 step_line = 16 + 3 * name + contents;
    constexpr qint64 per_file = found_line + listed_line + keeps_line + 5 * (file_line + 2 * step_line) + 16 * name;
    constexpr qint64 own_files = 5;
    constexpr qint64 fixed = 16 * 1024;
    return qint64(record_count + own_files) * per_file + 4 * database_line + fixed;
}

namespace {

bool same_name(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool is_one_of(const QString& name, const QStringList& names)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// A plain name in the folder: no path, nothing that leaves it.
bool plain(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Of the files a reading may touch: a record file, one an upload or a reading leaves beside it, the
// upload list, a list set aside, and the lists being written.
bool known_name(const QString& name, const QStringList& record_names)
{
    if (!plain(name))
        return false;
    if (is_one_of(name, record_names) || is_set_aside_name(name) ||
        is_one_of(name, {manifest_file, new_manifest_file, new_plan_file, locks_file, new_locks_file}))
        return true;
    return std::any_of(record_names.begin(), record_names.end(), [&](const QString& record) {
        return is_one_of(name, {staged_name(record), replaced_name(record), mark_name(record), back_name(record)});
    });
}

}  // namespace

bool holds_together(const ReadingPlan& plan, const QStringList& record_names)
{
    using List = stopped::FolderState::List;
    const PlanWords& words = plan.words;
    // The list found, its state and what the words take of it.
    const bool list = plan.checked ? words.list.has_value() : words.list_text.has_value();
    if (list != (words.state.list != List::NONE) || (plan.checked && list != words.listed.has_value()))
        return false;
    // The files and steps, each of a name a reading may touch, and each file once.
    QStringList names;
    for (const ChangedFile& file : plan.files) {
        if (!known_name(file.name, record_names) || is_one_of(file.name, names))
            return false;
        names.append(file.name);
    }
    const auto file_of = [&](const QString& name) -> const ChangedFile* {
        for (const ChangedFile& file : plan.files)
            if (same_name(file.name, name))
                return &file;
        return nullptr;
    };
    FolderContents before;
    for (const ChangedFile& file : plan.files)
        before[file.name] = file.before;
    bool noted = false;
    qsizetype asides = 0;
    for (const PlanStep& step : plan.steps) {
        // Each name a step takes is of a file the plan lists (a copy put back in one move names the
        // way back it does not take).
        for (const QString& name : {step.name, step.to, step.kind == Kind::COPY_BACK ? step.back : QString()})
            if (!name.isEmpty() && (!file_of(name) || file_of(name)->name != name))
                return false;
        const bool named = !step.name.isEmpty();
        const bool to_record = is_one_of(step.to, record_names);
        const bool moved = step.contents.size >= 0;
        const bool bare = step.to.isEmpty() && step.back.isEmpty() && step.contents == Listed{};
        if (step.tolerated && step.kind != Kind::REMOVE)
            return false;
        switch (step.kind) {
        case Kind::MOVE_IN:
            if (!to_record || !same_name(step.name, staged_name(step.to)) || !step.back.isEmpty() || !moved)
                return false;
            break;
        case Kind::PUT_BACK:
            if (!to_record || !same_name(step.name, replaced_name(step.to)) ||
                !(step.back.isEmpty() || same_name(step.back, back_name(step.to))) || !moved)
                return false;
            break;
        case Kind::COPY_BACK:
            if (!to_record || !same_name(step.name, replaced_name(step.to)) ||
                !same_name(step.back, back_name(step.to)) || !moved || !file_of(step.back)->any_between)
                return false;
            break;
        case Kind::SET_ASIDE:
            if (!same_name(step.name, manifest_file) || !is_set_aside_name(step.to) || !step.back.isEmpty() ||
                !moved || ++asides > 1)
                return false;
            break;
        case Kind::REMOVE:
            if (!named || !bare)
                return false;
            break;
        case Kind::REMOVE_LIST:
            if (!same_name(step.name, manifest_file) || !bare)
                return false;
            break;
        case Kind::NOTE_LOCKS: noted = true; [[fallthrough]];
        case Kind::SYNC_MOVED:
        case Kind::SYNC_BACK:
        case Kind::SYNC:
        case Kind::CHECK:
            if (named || !bare)
                return false;
            break;
        }
    }
    // The locks of a set finished are noted by a step, and only they.
    if (noted != plan.outcome.finished.has_value())
        return false;
    // Only a copy on its way back may be anything between; what the collector keeps is of a
    // record file.
    for (const ChangedFile& file : plan.files) {
        if (file.any_between &&
            !std::any_of(plan.steps.begin(), plan.steps.end(), [&](const PlanStep& step) {
                return step.kind == Kind::COPY_BACK && step.back == file.name;
            }))
            return false;
        if (file.held && !is_one_of(file.name, record_names))
            return false;
    }
    // From every file as found, the steps lead to every file as the plan leaves it.
    if (!carries_on_from(plan, before))
        return false;
    // What the words take of the list, and the lines found, agree with each other.
    const Manifest none;
    const Manifest& listed = words.listed ? *words.listed : none;
    QStringList targets;
    for (const Staged& file : listed.files) {
        if (!is_one_of(file.target, record_names) || is_one_of(file.target, targets) ||
            !same_name(file.staged, staged_name(file.target)))
            return false;
        targets.append(file.target);
    }
    for (const QString& name : listed.set)
        if (!is_one_of(name, record_names))
            return false;
    if (list && plan.checked) {
        // The list as found is among the files, as it was found.
        const ChangedFile* found_list = file_of(manifest_file);
        if (!found_list || found_list->before != *words.list)
            return false;
    }
    qsizetype order = -1;
    QStringList found;
    for (const stopped::FileState& file : words.state.files) {
        // In the order of the record files, each once.
        const qsizetype at = [&] {
            for (qsizetype i = 0; i < record_names.size(); ++i)
                if (same_name(record_names[i], file.name))
                    return i;
            return qsizetype(-1);
        }();
        if (at <= order || (file.target_blank && !file.target) || (file.target_blank && file.target_reads))
            return false;
        // Why the collector could not have made a target is said only of one that reads as whole
        // records and holds neither its line's new contents nor what the upload read; of the new
        // contents, only where a line tells them.
        const bool judged = file.target_reads && !(file.line && file.target == file.line->now) &&
                            !(file.kept && file.target == file.kept) &&
                            !(file.line && file.line->before && file.target == *file.line->before);
        if (((file.not_from_new || file.not_from_read) && !judged) || (file.not_from_new && !file.line))
            return false;
        order = at;
        found.append(file.name);
        if (!(file.staged || file.kept || file.marked || file.line || (file.target_blank && file.target->size > 0)))
            return false;
        if (plan.checked) {
            const Staged* line = listed.file(file.name);
            if (file.line.has_value() != (line != nullptr))
                return false;
            if (line && (contents_of(line->now) != file.line->now || contents_of(line->before) != file.line->before))
                return false;
            // Every file it found is among the files, as it was found.
            const QString record = record_names[at];
            const auto as_found = [&](const QString& name, const std::optional<stopped::Contents>& contents) {
                const ChangedFile* changed = file_of(name);
                const Listed held = contents ? Listed{contents->size, contents->sum} : Listed{};
                return changed ? changed->before == held : !contents;
            };
            if (!as_found(file.name, file.target) || !as_found(staged_name(record), file.staged) ||
                !as_found(replaced_name(record), file.kept) ||
                !as_found(mark_name(record), file.marked ? std::optional(stopped::contents_of({})) : std::nullopt))
                return false;
        } else if (file.line && !list) {
            return false;
        }
    }
    // Every file the list names was found.
    for (const QString& target : std::as_const(targets))
        if (!is_one_of(target, found))
            return false;
    return true;
}

bool untouched(const ReadingPlan& plan, const ChangedFile& file)
{
    return file.before == file.after && !file.any_between &&
           std::none_of(plan.steps.begin(), plan.steps.end(), [&](const PlanStep& step) {
               return same_name(step.name, file.name) || same_name(step.to, file.name) ||
                      same_name(step.back, file.name);
           });
}

bool carries_on_from(const ReadingPlan& plan, FolderContents now)
{
    for (const ChangedFile& file : plan.files) {
        const Listed held = now.value(file.name);
        if (!file.any_between && held != file.before && held != file.after)
            return false;
    }
    const auto holds = [&](const QString& name, const Listed& contents) { return now.value(name) == contents; };
    for (const PlanStep& step : plan.steps) {
        switch (step.kind) {
        case Kind::MOVE_IN:
        case Kind::PUT_BACK:
        case Kind::SET_ASIDE:
            if (holds(step.name, step.contents)) {
                now[step.to] = step.contents;
                now[step.name] = Listed{};
            } else if (!(holds(step.to, step.contents) && !there(now, step.name))) {
                return false;
            }
            break;
        case Kind::COPY_BACK:
            if (!holds(step.to, step.contents)) {
                if (!holds(step.name, step.contents))
                    return false;
                now[step.to] = step.contents;
            }
            now[step.back] = Listed{};
            break;
        case Kind::REMOVE:
        case Kind::REMOVE_LIST: now[step.name] = Listed{}; break;
        case Kind::CHECK:
        case Kind::SYNC_MOVED:
        case Kind::SYNC_BACK:
        case Kind::SYNC:
        case Kind::NOTE_LOCKS: break;
        }
    }
    for (const ChangedFile& file : plan.files)
        if (now.value(file.name) != file.after)
            return false;
    return true;
}

}  // namespace tervalis::pellix::detail
