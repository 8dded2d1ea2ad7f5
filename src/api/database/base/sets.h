#pragma once

// Saved sets: the contents of a comparison tab (SetType::ARRAY) or a trend tab
// (SetType::DYNAMIC), kept in the project.

#include "api/database/base/enums.h"
#include "api/database/base/forward.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <memory>
#include <optional>

namespace tervalis {

// One curve of a plot as a set stores it.
struct CurveRecord {
    // The capture specification whose measurements the curve shows (the object itself).
    std::shared_ptr<BaseCaptureSpecification> spec{};
    DataType data_type = DataType::ARRAY;
    // DataType::ARRAY: the data key of the measurement.
    QString data_index{};
    // DataType::DYNAMIC: the data keys of the trend's measurements, in curve order.
    QStringList data_indices{};
    // Line colour: a colour name or "#" and six hexadecimal digits.
    QString pen_color{};
    int pen_width = 1;
    Qt::PenStyle pen_style = Qt::SolidLine;
    // The plotting toolkit's symbol code; empty for a curve without symbols.
    QString symbol{};
    int symbol_size = 0;
};

// A saved set as BaseProject::get_set gives it back: `data` holds the entries whose capture
// specification still exists, in entry order; `error` is true when an entry's capture
// specification (entry left out) or one of its measurements (entry kept) no longer exists.
struct SetRecord {
    std::optional<QString> name{};
    SetType set_type = SetType::ARRAY;
    QList<CurveRecord> data{};
    bool error = false;
    // The entries left out because their capture specification no longer exists.
    int missing_entries = 0;
};

// What BaseProject::update_set changes: a new name, new entries (replacing every stored one, in
// list order), and the removal of the set's markers. When anything is asked for, the set's date and
// time becomes the current one; an empty update changes nothing.
struct SetUpdate {
    std::optional<QString> name{};
    std::optional<QList<CurveRecord>> data_list{};
    bool clear_markers = false;

    bool empty() const { return !name && !data_list && !clear_markers; }
};

}  // namespace tervalis
