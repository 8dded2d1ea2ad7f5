#pragma once

// What the GUI tests of the report pictures share: the program's fonts and icons, and a curve
// source with fixed arrays that counts how often its markers are read.

#include "support/testing.h"
#include "widgets/plot/dataobjects.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace tervalis::testing {

// Registers the laid-out fonts and icons once, with Arial standing for Liberation Sans as at
// start-up. False when the fonts are missing.
inline bool use_program_resources()
{
    static const bool ready = [] {
        const QDir images(bin_dir() + QStringLiteral("/images"));
        QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("icons")));
        QDir::addSearchPath(QStringLiteral("reportImage"), images.filePath(QStringLiteral("reports")));
        const QString font = bin_dir() + QStringLiteral("/fonts/LiberationSans-Regular.ttf");
        if (!QFile::exists(font) || QFontDatabase::addApplicationFont(font) < 0)
            return false;
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    return ready;
}

class ArraySource final : public BaseDataSource {
public:
    ArraySource(std::vector<double> x, std::vector<double> y, int capture = 5)
        : arrays{DisplayData{std::move(x), std::move(y), std::nullopt}}, capture(capture)
    {
    }

    std::optional<DisplayData> arrays;
    int capture;
    QList<MarkerInfo> markers{};
    mutable int marker_reads = 0;

    std::optional<DisplayData> data() const override { return arrays; }
    std::shared_ptr<BaseObject> data_parent() const override { return nullptr; }
    QString data_index() const override { return QStringLiteral("250307_090502_1"); }
    QString name() const override { return QStringLiteral("curve"); }
    std::optional<MarkerInfo> marker_info(const QString&) const override { return std::nullopt; }
    QList<MarkerInfo> markers_info_list() const override
    {
        ++marker_reads;
        return markers;
    }
    int capt_type() const override { return capture; }
    int units_type() const override { return 1; }
    int range_type() const override { return 0; }
};

inline MarkerInfo marker_at(double pos, const QString& name = QStringLiteral("M1"))
{
    MarkerInfo marker;
    marker.index = name;
    marker.pos = pos;
    marker.name = name;
    return marker;
}

}  // namespace tervalis::testing
