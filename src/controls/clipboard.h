#pragma once

// The program's own clipboard and drag formats, and plain-text copies of plot coordinates.
//
// "tervalis/database-structure" carries copied units (with their points, capture specifications,
// diagrams, fields and routes), points and capture specifications as one JSON object in the
// compact text form of json::write; inside a unit record, points and capture specifications are
// numbered from 0 ("sync_id", the latter across the whole unit) and fields and route connections
// refer to them by that number ("point_id", "spec_id"). A copy writes the text as it goes, a part
// at a time, and the clipboard's bytes are all that stays of it. A paste reads the document whole,
// a record at a time (the pictures straight into their arrays), and checks every record before it
// creates anything; every object is made through project_control(). Neither keeps a copy of the
// document beside the clipboard's for longer than from a look to the paste that follows; what is
// kept is whether each of its lists holds anything, and its size, until the clipboard changes.
//
// "tervalis/structure-data-list" names one capture specification by its positions in the project
// tree and carries a list of its data keys, for drag and drop between panels.

#include "api/database/base/forward.h"
#include "api/database/base/options.h"
#include "controls/clipboardfetch.h"
#include "controls/steps.h"
#include "models/datalistdrag.h"
#include "utils/error.h"
#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QClipboard;
class QMimeData;

namespace tervalis {

inline constexpr char app_name[] = "tervalis";
inline constexpr char database_structure_mime_str[] = "tervalis/database-structure";

// Clipboard or drop data that is no valid document of its format; the message says why.
class ClipboardError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ClipboardError"); }
};

// The program that holds the clipboard did not answer when asked for its document.
class ClipboardNoAnswer : public Error {
public:
    ClipboardNoAnswer();
    QString kind() const override { return QStringLiteral("ClipboardNoAnswer"); }
};

// The program that held the clipboard went away before it had given all of its document, or
// (`before_asked`) before the paste asked for it, leaving the clipboard to no one.
class ClipboardGone : public Error {
public:
    explicit ClipboardGone(bool before_asked = false);
    QString kind() const override { return QStringLiteral("ClipboardGone"); }
};

// A structure document as read and checked: every option is in range for the store, every name
// and description fits the collector, every cross-reference names a record of its unit.
struct SpecRecord {
    CaptureSpecOptions options;
    std::optional<qint64> sync_id;
};

struct PointRecord {
    PointOptions options;
    QList<SpecRecord> specs;
    std::optional<qint64> sync_id;
};

struct FieldRecord {
    FieldOptions options;
    qint64 point_id = -1;
};

struct DiagramRecord {
    DiagramOptions options;
    QList<FieldRecord> fields;
};

struct ConnectionRecord {
    std::optional<int> order;
    qint64 spec_id = -1;
};

struct RouteRecord {
    RouteOptions options;
    QList<ConnectionRecord> connections;
};

struct UnitRecord {
    UnitOptions options;
    QList<PointRecord> points;
    QList<DiagramRecord> diagrams;
    QList<RouteRecord> routes;
};

struct StructureDocument {
    QList<UnitRecord> units;
    QList<PointRecord> points;
    QList<SpecRecord> specs;
};

// Reads and checks a structure document; throws ClipboardError. Faults are found in the order of
// the text.
StructureDocument read_structure_document(const QByteArray& bytes);
// The same, asking the runner whether to go on (StepRunner::go_on) between two parts of the
// text: a record, a row of a picture, a few megabytes of the check of its bytes. None when it
// said to stop.
std::optional<StructureDocument> read_structure_document(const QByteArray& bytes, StepRunner& runner);

// A picture as nested arrays: rows, then pixels, then channel values.
void write_image(json::Writer& writer, const ImageArray& image);

// What a data-list document names.
struct DataListRecord {
    std::shared_ptr<BaseCaptureSpecification> spec;
    QStringList data_indices;
};

class ClipboardControl : public QObject {
    Q_OBJECT

public:
    ClipboardControl();

    // The application's system clipboard.
    QClipboard* clipboard() const;

    // Replaces the clipboard content by the structure document of the units, points and capture
    // specifications in `structure_objects` (other objects are skipped). An object that cannot be
    // written ends the copy with its error before the clipboard is touched.
    void copy_structure_objects(const QList<std::shared_ptr<BaseObject>>& structure_objects) const;
    // The same, one part a step through `runner`: a unit's own record, each of its points with
    // their capture specifications, each diagram, each route; each copied point; each copied
    // capture specification; then the clipboard. When the user stops it, the clipboard is left as
    // it was and false is returned.
    bool copy_structure_objects(const QList<std::shared_ptr<BaseObject>>& structure_objects,
                                StepRunner& runner) const;

    // The bytes of the structure document on the clipboard, none when it holds no such document.
    // What a look (paste_fit) fetched last is handed over, once, unless the clipboard changed
    // since: a look and the paste that follows fetch another program's document once. Throws
    // ClipboardNoAnswer when the program that holds the clipboard did not answer; the next call
    // asks it again. Throws ClipboardGone when that program went away before it had given all of
    // it, also where the clipboard changed on the way and no one holds it since; and where no one
    // holds it as the fetch begins though another program held it since this program's own copy:
    // that one ended or let it go before it was asked (left_before_asked).
    std::optional<QByteArray> structure_bytes() const;
    // The same, asking the runner whether to go on (StepRunner::go_on) while another program's
    // document does not come: `stopped` when it said to stop, and the fetch is given up.
    struct Fetched {
        bool stopped = false;
        std::optional<QByteArray> bytes;
    };
    Fetched structure_bytes(StepRunner& runner) const;
    // Whether structure_bytes may keep the user waiting: it would fetch another program's document
    // (this program's own copy is at hand) of `large` bytes or more, or of a size not known yet.
    bool fetch_may_take_long(qsizetype large) const;
    // Puts this program's own document on the clipboard.
    void set_own_data(std::unique_ptr<QMimeData> mime_data) const;

    // What a paste under the object would meet: a database takes the document's units, a unit its
    // points, a point its capture specifications. It looks at the outline of the text alone,
    // read once after each change of the clipboard: NOTHING when there is no document, or its list
    // for the object is empty (or the object takes none); BROKEN when it is no object with the
    // three lists as arrays; FITS otherwise. Faults inside its records are for the paste to tell.
    // Waits for another program's document as long as it takes (ClipboardNoAnswer when it does not
    // come, as structure_bytes).
    enum class PasteFit { NOTHING, BROKEN, FITS };
    PasteFit paste_fit(const std::shared_ptr<BaseObject>& parent_object) const;
    // The same when the clipboard's document comes within `most`, none otherwise: its fetch then
    // runs on, and `looked` tells when it ended (also without an answer).
    std::optional<PasteFit> paste_fit_within(const std::shared_ptr<BaseObject>& parent_object,
                                             std::chrono::milliseconds most) const;
    // Whether paste_fit answers at once: the clipboard has not changed since it was last read.
    bool paste_fit_known() const;
    // Whether the last fetch found the clipboard left to no one by the program that held it, before
    // it was asked: a paste says so (structure_bytes), where paste_fit finds nothing.
    bool left_before_asked() const { return left_; }
    // Whether a paste under the object would create anything: paste_fit is FITS.
    bool can_paste_structure(const std::shared_ptr<BaseObject>& parent_object) const;
    // Creates the records for the parent's kind under it, in document order, each through the
    // controller, which reads the names of a parent's children once; the file takes the paste in
    // one save at its end. An invalid document throws ClipboardError and creates nothing. A
    // creation refused at the per-parent limit skips that record's children and the fields and
    // route connections that refer to them. The paste is whole or nothing: after a failure of a
    // step nothing of it stays and the error passes on; when the project cannot be saved, nothing
    // of it stays either and a NotSavedError passes on (ProjectControl::in_one_save_or_none).
    void paste_structure(const std::shared_ptr<BaseObject>& parent_object) const;
    // The same, one object a step through `runner`, after reading the document with the runner's
    // say between its parts. When the user stops it, nothing of the paste stays and false is
    // returned.
    bool paste_structure(const std::shared_ptr<BaseObject>& parent_object, StepRunner& runner) const;
    // The same from the bytes of the document as structure_bytes gave them; they go once read.
    bool paste_structure(const std::shared_ptr<BaseObject>& parent_object, QByteArray bytes, StepRunner& runner) const;
    void paste_spec(const std::shared_ptr<BasePoint>& parent, const SpecRecord& record) const;

    // The capture specification the document's positions name in `project` now, and its keys (a
    // key written as an integer comes back as its decimal text). Throws ClipboardError for data
    // that is no valid document or positions that name nothing.
    DataListRecord data_list_from_mime_data(const BaseProject& project, const QMimeData& mime_data) const;

    // Replaces the clipboard content by "x [x_units], y [y_units]", each value as float_repr
    // writes it; absent units are left out with their blank.
    void copy_point_coordinates(double x, double y, const std::optional<QString>& x_units = std::nullopt,
                                const std::optional<QString>& y_units = std::nullopt) const;

    // How long the program that holds the clipboard may stay silent, at any moment of a fetch,
    // before it is taken as not answering; Qt waits as long.
    void set_answer_within(std::chrono::milliseconds answer_within) { answer_within_ = answer_within; }
    // How another program's clipboard is fetched: fetch_beside by default; at once where it gives
    // none.
    using Fetcher = std::function<std::unique_ptr<ClipboardFetch>()>;
    void set_fetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

signals:
    // A fetch that paste_fit_within left running has ended.
    void looked();

private:
    // The outline of the clipboard's structure document.
    struct Outline {
        bool document = false;  // there is one
        qsizetype size = 0;     // of its bytes
        bool broken = false;
        // Which of its lists hold something.
        bool units = false;
        bool points = false;
        bool specs = false;
    };
    const Outline& outline() const;
    static Outline outline_of(const std::optional<QByteArray>& document);
    // Where a paste under the object takes its records from; null for an object that takes none.
    static bool Outline::*list_for(const std::shared_ptr<BaseObject>& parent_object);

    // A fetch of the clipboard as it is now.
    std::unique_ptr<ClipboardFetch> start_fetch() const;
    // Waits at most `most` for the fetch to end, and takes what it brought into the outline and
    // what the paste may take; the fetch goes once it ended.
    ClipboardFetch::State settle(std::chrono::milliseconds most) const;
    // Waits until the outline, or with `bytes` what a paste takes, is here, fetching anew as need
    // be and asking `go_on` while another program's document does not come, with how much of it
    // came (ClipboardFetch::part_done); false when it said to stop, and the fetch is given up.
    // Throws ClipboardNoAnswer and ClipboardGone.
    bool await(const std::function<bool(std::optional<double>)>& go_on, bool bytes) const;

    // Read once after each change of the clipboard: from another program its text comes through
    // the window system, hundreds of megabytes for a plant.
    mutable std::optional<Outline> outline_;
    // What the outline was read from, for the paste that may follow; it goes with the change.
    mutable std::optional<std::optional<QByteArray>> fetched_;
    // The fetch under way, of the clipboard as it is; it goes with the change.
    mutable std::unique_ptr<ClipboardFetch> fetch_;
    // Looks every so often at a fetch left running, while no one waits for it.
    mutable QTimer watch_;
    mutable bool awaiting_ = false;
    // While waiting: the clipboard changed during a fetch, which was given up. Where no one holds
    // it since, the program that held it went away on the way.
    mutable bool cut_short_ = false;
    // The data this program put on the clipboard last; null once another's replaced it.
    mutable QPointer<const QMimeData> own_;
    // Another program may have held the clipboard since this program last put its own there: a
    // change came that was not this program's. While this program puts its own.
    mutable bool others_held_ = false;
    mutable bool setting_own_ = false;
    // The last fetch found no one holding the clipboard that another program had held.
    mutable bool left_ = false;
    std::chrono::milliseconds answer_within_{5000};
    Fetcher fetcher_;
};

// The program's clipboard control; installed by the start-up routine (tests install their own).
ClipboardControl& clipboard_control();

}  // namespace tervalis
