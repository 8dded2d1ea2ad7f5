#pragma once

// What every report kind shares: the request it is given, the pictures it asks for, the clock
// of its page header, and the list of the kinds.

#include "api/database/base/base.h"
#include "utils/error.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tervalis {

class PellixDescription;

// A report that cannot be made from what the project holds.
class ReportError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("ReportError"); }
};

// The user stopped the report: it is not written, and a file it would have replaced stays.
class ReportCancelled : public ReportError {
public:
    using ReportError::ReportError;
    QString kind() const override { return QStringLiteral("ReportCancelled"); }
};

enum class PlotKind { SPECTRUM, WAVEFORM };

// The pictures of a report, each a complete PNG file.
class ReportPictures {
public:
    virtual ~ReportPictures() = default;
    // The diagram's picture with its fields, 496 x 377 pixels.
    virtual QByteArray diagram_image(const std::shared_ptr<BaseDiagram>& diagram) = 0;
    // The plot of one stored measurement as a spectrum or a waveform, 1280 x 960 pixels.
    virtual QByteArray plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_key,
                                  PlotKind kind) = 0;
};

// Stand-in pictures: transparent PNG files of the right sizes.
class BlankReportPictures : public ReportPictures {
public:
    QByteArray diagram_image(const std::shared_ptr<BaseDiagram>& diagram) override;
    QByteArray plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_key,
                          PlotKind kind) override;
};

// How far a report has come, for a progress bar: the number of its steps, counted before the
// document is written, then each step done. The steps are the capture specifications and the
// measurements a basic walk writes, the capture specifications a value table walks, and the
// diagrams the table report opens with.
class ReportProgress {
public:
    virtual ~ReportProgress() = default;
    virtual void begin(int steps) = 0;
    virtual void step() = 0;
};

// The measurements to report per capture specification, keyed by the capture specification object.
using DataSelection = QHash<const BaseCaptureSpecification*, QStringList>;

// One report to write. An absent list restricts nothing at its level, an empty one leaves out
// everything there; objects are matched by identity, data keys by value.
struct ReportRequest {
    QString file_path;
    std::shared_ptr<BaseProject> project;
    std::shared_ptr<BaseDatabase> database;
    const PellixDescription* pellix_description = nullptr;
    std::optional<QList<std::shared_ptr<BaseUnit>>> enabled_units;
    std::optional<QList<std::shared_ptr<BasePoint>>> enabled_points;
    std::optional<QList<std::shared_ptr<BaseCaptureSpecification>>> enabled_specs;
    std::optional<DataSelection> enabled_data;
    ReportPictures* pictures = nullptr;
    // None: no progress is told.
    ReportProgress* progress = nullptr;
};

// The clock of the page header. Tests install their own through ScopedInstance<ReportClock>;
// without one the system clock is used.
class ReportClock {
public:
    virtual ~ReportClock() = default;
    virtual QDateTime now() const = 0;
};
QDateTime report_now();

// A report kind: a class never instantiated, with the three texts and the static operation
// that writes the whole document or throws, leaving the target as it was.
class BaseReportGenerator {
public:
    static inline const QString name{};
    static inline const QString image_name{};
    static inline const QString file_extension{};
    BaseReportGenerator() = delete;
};

// A report kind as the report dialog keeps it.
struct ReportKind {
    QString name;
    QString image_name;
    QString file_extension;
    void (*generate_report)(const ReportRequest&) = nullptr;

    template <typename Generator>
    static ReportKind of()
    {
        return {Generator::name, Generator::image_name, Generator::file_extension, &Generator::generate_report};
    }
};

// The four kinds in the order the report dialog offers them.
QList<ReportKind> report_kinds();

// The request's selection as identity sets, and the data keys it accepts.
class ReportSelection {
public:
    // Checks that the request names a project, a database, a description and pictures.
    explicit ReportSelection(const ReportRequest& request);

    bool accepts(const std::shared_ptr<BaseUnit>& unit) const;
    bool accepts(const std::shared_ptr<BasePoint>& point) const;
    bool accepts(const std::shared_ptr<BaseCaptureSpecification>& spec) const;
    // The stored keys of the capture specification that the selection accepts, in the project's order.
    QStringList accepted_data(const std::shared_ptr<BaseCaptureSpecification>& spec) const;

    // The steps of a basic walk (each accepted capture specification and each of its accepted
    // measurements) and of a value table (each accepted capture specification), counted by
    // walking the database.
    int basic_walk_steps() const;
    int table_walk_steps() const;
    // Tell the request's progress, when it has one.
    void begin_progress(int steps) const;
    void step() const;

private:
    QStringList read_accepted_data(const std::shared_ptr<BaseCaptureSpecification>& spec) const;
    // Every accepted capture specification under accepted units and points, in the walks' order.
    void for_each_accepted_spec(const std::function<void(const std::shared_ptr<BaseCaptureSpecification>&)>& act) const;

    const ReportRequest& request_;
    std::optional<QSet<const void*>> units_;
    std::optional<QSet<const void*>> points_;
    std::optional<QSet<const void*>> specs_;
    mutable QHash<const void*, QStringList> accepted_;
};

}  // namespace tervalis
