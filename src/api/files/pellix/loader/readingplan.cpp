#include "api/files/pellix/loader/readingplan.h"

#include <QSet>

namespace tervalis::pellix::detail {
namespace {

const QByteArray plan_head("TERVALIS READING PLAN 1");
const QByteArray file_tag("FILE");
const QByteArray step_tag("STEP");
const QByteArray say_tag("SAY");
const QByteArray words_tag("WORDS");
const QByteArray state_tag("STATE");
const QByteArray found_tag("FOUND");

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

std::optional<Listed> listed_of(const QByteArray& size, const QByteArray& sum)
{
    bool number = false;
    const Listed read{size.toLongLong(&number), sum};
    if (!number || !(read == Listed{} || (read.size >= 0 && read.sum.size() == 64)))
        return std::nullopt;
    return read;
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

// A file's line of what the reading found; none when it is not one.
std::optional<stopped::FileState> found_of(const QList<QByteArray>& fields)
{
    if (fields.size() != 17)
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

QByteArray plan_text(const ReadingPlan& plan)
{
    QByteArray text = plan_head + '\n';
    qsizetype lines = 0;
    const auto line = [&](const QByteArray& body) {
        text += body + '\n';
        ++lines;
    };
    for (const ChangedFile& file : plan.files)
        line(file_tag + '\t' + encoded(file.name) + '\t' + listed_fields(file.before) + '\t' +
             listed_fields(file.after) + '\t' + (file.any_between ? '1' : '0'));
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
             flag(file.line.has_value()));
    line(words_tag + "\tLIST\t" + (words.list ? QByteArray("+") + words.list->toPercentEncoding() : QByteArray("-")));
    line(words_tag + "\tASIDE\t" + encoded(words.aside));
    line(words_tag + "\tPUT_IN\t" + encoded(words.put_in));
    line(words_tag + "\tPUT_BACK\t" + encoded(words.put_back));
    line(words_tag + "\tLOST_BACK\t" + encoded(words.lost_back));
    line(words_tag + "\tKEPT_BESIDE\t" + encoded(words.kept));
    if (said.finished) {
        const QByteArray locks = lines_of(*said.finished);
        text += locks;
        lines += line_count(*said.finished);
    }
    return text + manifest_end + ' ' + QByteArray::number(lines) + '\n';
}

std::optional<ReadingPlan> plan_in(const QByteArray& text)
{
    const std::optional<QList<QByteArray>> lines = body_of(text, {plan_head});
    if (!lines)
        return std::nullopt;
    ReadingPlan plan;
    QList<QByteArray> lock_lines;
    QSet<QByteArray> said;
    for (const QByteArray& line : *lines) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields[0] == file_tag && fields.size() == 7 && lock_lines.isEmpty()) {
            const std::optional<Listed> before = listed_of(fields[2], fields[3]);
            const std::optional<Listed> after = listed_of(fields[4], fields[5]);
            if (!before || !after || (fields[6] != "0" && fields[6] != "1"))
                return std::nullopt;
            plan.files.append({decoded(fields[1]), *before, *after, fields[6] == "1"});
        } else if (fields[0] == step_tag && fields.size() == 8 && lock_lines.isEmpty()) {
            const std::optional<Kind> kind = nth(kinds, fields[1]);
            const std::optional<Listed> contents = listed_of(fields[5], fields[6]);
            if (!kind || !contents || (fields[7] != "0" && fields[7] != "1"))
                return std::nullopt;
            plan.steps.append({*kind, decoded(fields[2]), decoded(fields[3]), decoded(fields[4]), *contents,
                               fields[7] == "1"});
        } else if (fields[0] == state_tag && fields.size() == 3 && lock_lines.isEmpty()) {
            bool number = false;
            const int list = fields[1].toInt(&number);
            if (!number || list < 0 || list > int(stopped::FolderState::List::DAMAGED) ||
                !flag_of(fields[2], plan.words.state.over_part_new))
                return std::nullopt;
            plan.words.state.list = stopped::FolderState::List(list);
            said.insert(state_tag);
        } else if (fields[0] == found_tag && lock_lines.isEmpty()) {
            const std::optional<stopped::FileState> file = found_of(fields);
            if (!file)
                return std::nullopt;
            plan.words.state.files.append(*file);
        } else if (fields[0] == words_tag && fields.size() == 3 && lock_lines.isEmpty()) {
            const QByteArray& what = fields[1];
            const QByteArray& value = fields[2];
            said.insert(words_tag + what);
            PlanWords& words = plan.words;
            if (what == "LIST") {
                if (value.startsWith('+'))
                    words.list = QByteArray::fromPercentEncoding(value.mid(1));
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
        } else if (fields[0] == say_tag && fields.size() == 3 && lock_lines.isEmpty()) {
            const QByteArray& what = fields[1];
            const QByteArray& value = fields[2];
            said.insert(what);
            StoppedWriteOutcome& outcome = plan.outcome;
            if (what == "END") {
                const std::optional<StoppedWriteEnd> end = nth(ends, value);
                if (!end)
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
                if (value != "-" && !number)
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
    // Each of what it says once: eight of the end, the state, and six of the words.
    if (said.size() != 15)
        return std::nullopt;
    if (!lock_lines.isEmpty()) {
        const std::optional<QList<UploadLocks>> locks = parse_locks(lock_lines);
        if (!locks || locks->size() != 1)
            return std::nullopt;
        plan.outcome.finished = locks->first();
    }
    return plan;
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
