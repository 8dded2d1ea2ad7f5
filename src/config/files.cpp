/*
 * Loads and saves history.yaml and settings.yaml. Each concrete class calls load() from its
 * constructor; load() gets a YAML tree from read_document() and hands it to the class's parse(),
 * which fills values_. A file that is missing goes to create_default(), and so does one that
 * cannot be read or breaks the schema, which is signalled by ConfigParseError. Saving runs the
 * other way, from values_ through to_yaml() to the disk. The keys that parse() demands and those
 * that to_yaml() writes must therefore stay the same set.
 */
#include "config/files.h"

#include "utils/identity.h"
#include "utils/log.h"
#include "utils/systemtext.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVariant>

#include <limits>
#include <sstream>

namespace tervalis {
namespace {

// Strict schema checks over a yaml-cpp tree. `where` names the value for the message.

QString text_of(const YAML::Node& node)
{
    // Scalar() gives the characters without any type conversion, so a value such as 010 arrives
    // unchanged.
    return QString::fromStdString(node.Scalar());
}

// An empty `where` stands for the root of the document and adds no prefix; otherwise the message
// reads like "window_geometry: missing key 'x'".
ConfigParseError schema_error(const QString& where, const QString& what)
{
    return ConfigParseError(where.isEmpty() ? what : where + QStringLiteral(": ") + what);
}

// The entries of a mapping that must hold exactly `keys`, each once.
QMap<QString, YAML::Node> exact_mapping(const YAML::Node& node, const QStringList& keys, const QString& where)
{
    if (!node.IsMap())
        throw schema_error(where, QStringLiteral("expected a mapping"));
    QMap<QString, YAML::Node> entries;
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it->first.IsScalar())
            throw schema_error(where, QStringLiteral("a key is not a text"));
        const QString key = text_of(it->first);
        if (!keys.contains(key))
            throw schema_error(where, QStringLiteral("unexpected key '%1'").arg(key));
        // QMap::insert would let a second value silently replace the first, so a repeated key is
        // refused before it gets there.
        if (entries.contains(key))
            throw schema_error(where, QStringLiteral("duplicate key '%1'").arg(key));
        entries.insert(key, it->second);
    }
    // By now the entries hold only expected keys, each once; this pass makes the two sets equal,
    // so callers can look up any of `keys` without testing for it.
    for (const QString& key : keys)
        if (!entries.contains(key))
            throw schema_error(where, QStringLiteral("missing key '%1'").arg(key));
    return entries;
}

// Builds the dotted name used in messages: "window_geometry" and "x" give "window_geometry.x".
QString join(const QString& where, const QString& key)
{
    return where.isEmpty() ? key : where + QLatin1Char('.') + key;
}

// A decimal integer written as a plain scalar: optional sign and digits, nothing else
// (no hexadecimal, octal, float or boolean forms).
int integer_value(const YAML::Node& node, const QString& where)
{
    static const QRegularExpression decimal(QStringLiteral("^[-+]?[0-9]+$"));
    // yaml-cpp tags an unquoted scalar "?" and a quoted one "!", so 5 is accepted and "5" in
    // quotes is not, unless it carries an explicit !!int tag.
    const bool plain = node.IsScalar() && (node.Tag() == "?" || node.Tag() == "tag:yaml.org,2002:int");
    const QString text = plain ? text_of(node) : QString();
    if (!plain || !decimal.match(text).hasMatch())
        throw schema_error(where, node.IsScalar() ? QStringLiteral("expected an integer, found '%1'").arg(text_of(node))
                                                  : QStringLiteral("expected an integer"));
    bool ok = false;
    // Reading into 64 bits first lets 2147483648 be parsed and then refused by the range test; a
    // number too long even for that clears ok. The base is ten, so 010 is 10.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw schema_error(where, QStringLiteral("integer %1 is out of range").arg(text));
    return int(value);
}

// Any scalar, read as text; an empty (null) value is the empty text.
QString text_value(const YAML::Node& node, const QString& where)
{
    // Must come before the scalar test, because a null node is not a scalar and would be refused
    // there. Both a key with nothing after its colon and a ~ are null.
    if (node.IsNull())
        return QString();
    if (!node.IsScalar())
        throw schema_error(where, QStringLiteral("expected a text"));
    return text_of(node);
}

// An empty value or a sequence of texts.
QStringList text_list_value(const YAML::Node& node, const QString& where)
{
    if (node.IsNull())
        return {};
    if (!node.IsSequence())
        throw schema_error(where, QStringLiteral("expected a list of texts"));
    QStringList list;
    // The index goes into the name, so a bad third item is reported as "projects_history[2]". A
    // null item is kept as an empty text.
    for (std::size_t i = 0; i < node.size(); ++i)
        list.append(text_value(node[i], QStringLiteral("%1[%2]").arg(where).arg(i)));
    return list;
}

// Takes the parser's events and keeps none: for counting documents.
class IgnoredEvents final : public YAML::EventHandler {
public:
    // EventHandler declares these methods pure virtual, so each needs an override even though it
    // does nothing.
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}
};

// The number of documents in text, counted up to 2. The parser is asked for one document at a
// time, never for all: some inputs (a lone ",") give documents without end.
int document_count(const std::string& text)
{
    std::istringstream in(text);
    YAML::Parser parser(in);
    IgnoredEvents ignored;
    int count = 0;
    // The count is tested first, so the parser is not called again after a second document. A
    // syntax error leaves this loop as a YAML::Exception, which read_document() turns into a
    // ConfigParseError.
    while (count < 2 && parser.HandleNextDocument(ignored))
        ++count;
    return count;
}

// Reads the file as strict UTF-8 YAML with exactly one document.
YAML::Node read_document(const QString& file_path)
{
    QFile file(file_path);
    QByteArray bytes;
    if (const std::optional<SystemRefusal> refused = refusal_of(file, [&] {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            bytes = file.readAll();
            // readAll() has no failure result of its own, only an empty or short array, so the
            // file's error state decides whether the read succeeded.
            return file.error() == QFileDevice::NoError;
        }))
        throw ConfigParseError(
            QCoreApplication::translate("Config", "the file cannot be read: %1").arg(refused->text()));

    // Stateless makes a multi-byte sequence cut off at the end of the file an error; otherwise the
    // decoder would hold it back for a following call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder's call returns a lazy result, and storing it in a QString is what runs the
    // decoding; hasError() has nothing to report before that. The decoded text serves only this
    // check, as the parser is given the bytes.
    const QString text = decoder(bytes);
    if (decoder.hasError())
        throw ConfigParseError(QCoreApplication::translate("Config", "the file is not valid UTF-8 text"));
    // A NUL character is no YAML text, and leading NULs would make the parser guess UTF-32.
    if (bytes.contains('\0'))
        throw ConfigParseError(QCoreApplication::translate("Config", "the file holds a NUL character"));

    const std::string source = bytes.toStdString();
    try {
        // YAML::Load() reads the first document and ignores what follows, so the documents are
        // counted beforehand. An empty file counts as 0 and is refused.
        const int documents = document_count(source);
        if (documents != 1)
            throw ConfigParseError(
                documents == 0 ? QCoreApplication::translate("Config", "expected one YAML document, found none")
                               : QCoreApplication::translate("Config", "expected one YAML document, found more"));
        return YAML::Load(source);
    } catch (const YAML::Exception& e) {
        // Wrapping the library's exception lets load() handle unreadable, malformed and
        // schema-breaking files with one catch.
        throw ConfigParseError(
            QCoreApplication::translate("Config", "the file is not YAML: %1").arg(QString::fromStdString(e.what())));
    }
}

// Double quotes keep the value a text when it is read back: an unquoted ~ would return as null and
// so as the empty text. They also let line breaks and backslashes be written as escapes.
void emit_text(YAML::Emitter& out, const char* key, const QString& value)
{
    out << YAML::Key << key << YAML::Value << YAML::DoubleQuoted << value.toStdString();
}

}  // namespace

// Only works out the path; nothing is read until the derived constructor calls load().
AbstractConfig::AbstractConfig(const QString& config_dir, const QString& file_name)
    : file_path_(QDir(config_dir).filePath(file_name))
{
}

// `text` is a source text of the "Logging" context, marked with QT_TRANSLATE_NOOP at the call and
// translated only here. The record reads "text: (class name) message".
void AbstractConfig::log_error(const char* text, const QString& message) const
{
    log::error(QCoreApplication::translate("Logging", text) + QStringLiteral(": (") + class_name() +
               QStringLiteral(") ") + message);
}

void AbstractConfig::load()
{
    // A missing file is taken as the first run, which lets first_run() look for starting values.
    if (!QFileInfo::exists(file_path_)) {
        create_default(true);
        return;
    }
    try {
        reset_to_default();
        parse(read_document(file_path_));
    } catch (const ConfigParseError& e) {
        log_error(QT_TRANSLATE_NOOP("Logging", "Config parsing error"), e.message());
        // The defaults are saved over the rejected file, so its former contents are gone after
        // this call.
        create_default();
    }
}

void AbstractConfig::create_default(bool first_run)
{
    try {
        reset_to_default();
        // QSaveFile does not create folders, so the configuration folder must exist before
        // save_file().
        QDir().mkpath(QFileInfo(file_path_).absolutePath());
        // Runs between the reset and the save, so that what it finds replaces the defaults and is
        // part of the first file written. The parameter hides the method of the same name, hence
        // this->.
        if (first_run)
            this->first_run();
        save_file();
    } catch (const ConfigSerializationError& e) {
        // An exception from first_run() skips save_file(). On a first run no file is left behind
        // then, and the next start counts as a first run again.
        log_error(QT_TRANSLATE_NOOP("Logging", "Configuration serialization error"), e.message());
    }
}

bool AbstractConfig::save_file()
{
    const std::string text = to_yaml();
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, the previous file stays whole.
    QSaveFile file(file_path_);
    if (const std::optional<SystemRefusal> refused = refusal_of(file, [&] {
            return file.open(QIODevice::WriteOnly) &&
                   file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.commit();
        })) {
        log_error(QT_TRANSLATE_NOOP("Logging", "Configuration saving error"), refused->text());
        return false;
    }
    return true;
}

// history.yaml

HistoryConfig::HistoryConfig(const QString& config_dir)
    : AbstractConfig(config_dir, QStringLiteral("history.yaml"))
{
    // Called here and not in the base constructor, because parse(), to_yaml() and first_run() of
    // this class cannot be reached, and values_ does not exist, until the base part is complete.
    load();
}

void HistoryConfig::parse(const YAML::Node& root)
{
    // All six keys are required. A key added here must also be written by to_yaml(), and files
    // saved without it will be rejected and replaced with defaults.
    const auto entries = exact_mapping(root,
                                       {QStringLiteral("window_state"), QStringLiteral("window_geometry"),
                                        QStringLiteral("theme"), QStringLiteral("import_path"),
                                        QStringLiteral("last_project"), QStringLiteral("projects_history")},
                                       QString());
    // Values are collected in a local object and assigned to values_ at the end, so an exception
    // halfway leaves no mixture of old and new fields.
    Values values;
    values.window_state = integer_value(entries[QStringLiteral("window_state")], QStringLiteral("window_state"));
    const QString geometry_key = QStringLiteral("window_geometry");
    const auto geometry = exact_mapping(entries[geometry_key],
                                        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                         QStringLiteral("height")},
                                        geometry_key);
    auto geometry_value = [&](const QString& key) { return integer_value(geometry[key], join(geometry_key, key)); };
    values.window_geometry = {geometry_value(QStringLiteral("x")), geometry_value(QStringLiteral("y")),
                              geometry_value(QStringLiteral("width")), geometry_value(QStringLiteral("height"))};
    values.theme = text_value(entries[QStringLiteral("theme")], QStringLiteral("theme"));
    values.import_path = text_value(entries[QStringLiteral("import_path")], QStringLiteral("import_path"));
    values.last_project = text_value(entries[QStringLiteral("last_project")], QStringLiteral("last_project"));
    values.projects_history =
        text_list_value(entries[QStringLiteral("projects_history")], QStringLiteral("projects_history"));
    values_ = values;
}

std::string HistoryConfig::to_yaml() const
{
    YAML::Emitter out;
    out << YAML::BeginMap;
    out << YAML::Key << "window_state" << YAML::Value << values_.window_state;
    out << YAML::Key << "window_geometry" << YAML::Value << YAML::BeginMap;
    out << YAML::Key << "x" << YAML::Value << values_.window_geometry.x;
    out << YAML::Key << "y" << YAML::Value << values_.window_geometry.y;
    out << YAML::Key << "width" << YAML::Value << values_.window_geometry.width;
    out << YAML::Key << "height" << YAML::Value << values_.window_geometry.height;
    out << YAML::EndMap;
    emit_text(out, "theme", values_.theme);
    emit_text(out, "import_path", values_.import_path);
    emit_text(out, "last_project", values_.last_project);
    out << YAML::Key << "projects_history" << YAML::Value;
    // An empty list is written in flow style, as [], which text_list_value() reads back as a
    // sequence without items.
    if (values_.projects_history.isEmpty())
        out << YAML::Flow;
    out << YAML::BeginSeq;
    for (const QString& path : values_.projects_history)
        out << YAML::DoubleQuoted << path.toStdString();
    out << YAML::EndSeq;
    out << YAML::EndMap;
    return std::string(out.c_str()) + '\n';
}

void HistoryConfig::first_run()
{
    const QString home = QDir::homePath();
    // The order is the priority: the first candidate that exists becomes the last project. When
    // none does, last_project keeps its default.
    QStringList candidates = {home + QStringLiteral("/Documents/example.tvp"),
                              home + QStringLiteral("/OneDrive/Documents/example.tvp")};
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location means that the system names no documents folder; QDir would take the empty
    // path for the current directory.
    if (!documents.isEmpty())
        candidates.append(QDir(documents).filePath(QStringLiteral("example.tvp")));
    for (const QString& path : candidates) {
        if (QFileInfo::exists(path)) {
            values_.last_project = QDir::toNativeSeparators(QDir::cleanPath(path));
            return;
        }
    }
}

void HistoryConfig::add_project_history(const QString& value)
{
    QStringList history = values_.projects_history;
    // Paths are compared as exact texts. Adding a to [a, b, c] gives [b, c, a]: the length is
    // unchanged, so nothing has to be dropped.
    if (history.removeOne(value)) {
        history.append(value);
    } else {
        history.append(value);
        // With a limit of ten, an eleventh path pushes out the first, which is the oldest. The
        // loop can drop several, since parse() sets no bound on the length of a list read from the
        // file.
        while (history.size() > max_projects_history)
            history.removeFirst();
    }
    values_.projects_history = history;
}

// settings.yaml

SettingsConfig::SettingsConfig(const QString& config_dir)
    : AbstractConfig(config_dir, QStringLiteral("settings.yaml"))
{
    load();
}

void SettingsConfig::parse(const YAML::Node& root)
{
    const auto entries = exact_mapping(root, {QStringLiteral("language")}, QString());
    // Any text is accepted as the language. A code other than "en_US" later gets the Russian
    // translation in install_translations().
    values_.language = text_value(entries[QStringLiteral("language")], QStringLiteral("language"));
}

std::string SettingsConfig::to_yaml() const
{
    YAML::Emitter out;
    out << YAML::BeginMap;
    emit_text(out, "language", values_.language);
    out << YAML::EndMap;
    return std::string(out.c_str()) + '\n';
}

void SettingsConfig::save_settings_dict(const Settings& settings)
{
    // The new settings hold in memory even when the save fails; save_file() logs the failure and
    // the caller is not told.
    values_ = settings;
    save_file();
}

void SettingsConfig::first_run()
{
    for (const auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        // NativeFormat means the registry on Windows and an INI-style .conf file on Linux.
        const QSettings store(QSettings::NativeFormat, scope, organization_name, application_name);
        const QVariant value = store.value(QStringLiteral("language"));
        // An absent entry leaves the language as it was, at first the default from
        // reset_to_default().
        if (!value.isValid())
            continue;
        const int type = value.typeId();
        // Lists and maps are named explicitly because canConvert() alone accepts a QStringList. An
        // INI line such as language=ru,en is read as a list and so ends in the exception, which
        // create_default() logs.
        if (type == QMetaType::QStringList || type == QMetaType::QVariantList || type == QMetaType::QVariantMap ||
            !value.canConvert<QString>())
            throw ConfigSerializationError(QCoreApplication::translate("Config", "language: expected a text"));
        values_.language = value.toString();
    }
}

}  // namespace tervalis
