/*
 * Stands in for a stored project by keeping everything in maps, so controller code can run without
 * a file. Creating a measurement rates it and writes it to two maps under one key: the inherited
 * one for its values, and one here for its time text, flags and markers. The later calls find it
 * again by that key alone and leave the parent unused, so the keys of all parents share one space.
 * Lookups go through a few private helpers that throw Error for an unknown key or number. The
 * counters only ever grow here; a test sets them back to zero before the step it measures.
 */
#pragma once

// A project in memory that keeps measurements with their flags and markers, and saved sets, and
// counts its saves and the flag and status writes.

#include "api/database/base/fakes.h"
#include "api/database/base/rating.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace tervalis::testing {

class MemoryProject final : public FakeProject {
public:
    struct Marker {
        double position = 0.0;
        QString name;
        QString description;
    };
    // The defaults stand for a measurement that nothing has rated: a parent that is no capture
    // specification leaves it reliable with the alert DISABLED.
    struct Extra {
        QString datetime;
        bool valid = true;
        bool reliable = true;
        AlertStatus alert = AlertStatus::DISABLED;
        QMap<QString, Marker> markers;
    };
    struct Set {
        SetType type = SetType::ARRAY;
        QString name;
        QList<CurveRecord> curves;
    };

    // Public so that a test can set a flag or a time directly. Such an edit passes by the write
    // counters, and can give a measurement a time other than the one its key was made from.
    QMap<QString, Extra> extra;
    QMap<int, Set> sets;
    int saves = 0;
    // Counts calls of the setter, also those that write the value already held. The rating done
    // when a measurement is created is not counted.
    int flag_writes = 0;
    int status_writes = 0;
    // Mutable, as are the listing counters, because the reads they count are const.
    mutable int time_reads = 0;
    // A measurement of this id is refused with an Error.
    std::optional<qint64> refused_id;
    // Measurements of these ids are stored with wrong parameters.
    QSet<qint64> invalid_ids;
    // Listings of a parent's data keys, whole or of the last ones.
    mutable int listings = 0;
    mutable int last_keys_listings = 0;

    void save() override { ++saves; }

    std::optional<QString> create_data(const std::shared_ptr<BaseObject>& parent, const ScalarValues& scalar_data,
                                       const std::optional<DataArray>&, const DataOptions& options) override
    {
        // Refused before either map is touched, so this measurement leaves nothing behind while
        // those stored earlier stay.
        if (refused_id && options.id == *refused_id)
            throw Error(QStringLiteral("The measurement %1 is refused").arg(options.id));
        const QString key = make_data_key(options.datetime, options.id);
        Measurement measurement;
        measurement.scalars = recorded_scalar_values(scalar_data);
        measurement.info.date_time = QDateTime(options.datetime.date, options.datetime.time);
        Extra stored;
        // The clock reading as written, also in an hour the local clock skips.
        stored.datetime = options.datetime.date.toString(Qt::ISODate) + QLatin1Char('T') +
                          options.datetime.time.toString(QStringLiteral("HH:mm:ss.zzz"));
        // Read once, here: an id added to the set later does not change a measurement already
        // stored.
        stored.valid = !invalid_ids.contains(options.id);
        if (const auto spec = std::dynamic_pointer_cast<BaseCaptureSpecification>(parent)) {
            const DataRating rating = rate_scalar_values(*spec, measurement.scalars);
            stored.reliable = rating.reliable;
            stored.alert = rating.alert_status;
        }
        // Both maps must get the same key. A key already held is replaced in both, and its markers
        // go with it.
        measurements.insert(key, measurement);
        extra.insert(key, stored);
        return key;
    }
    QStringList get_data_index_list(const std::shared_ptr<BaseObject>& parent) const override
    {
        ++listings;
        return FakeProject::get_data_index_list(parent);
    }
    LastDataKeys last_data_keys(const std::shared_ptr<BaseObject>& parent, qsizetype count) const override
    {
        ++last_keys_listings;
        // Asks the base class directly, so that this call does not also count as a whole listing.
        const QStringList keys = FakeProject::get_data_index_list(parent);
        // The flag tells whether the keys returned are all there are. Of 5 keys with a count of 2,
        // the list starts at 3 and the flag is false; of 2 keys with a count of 5, the start is
        // held at 0 and the flag is true.
        return {keys.mid(std::max(qsizetype(0), keys.size() - count)), keys.size() <= count};
    }
    void delete_data(const std::shared_ptr<BaseObject>&, const QString& index) override
    {
        // Called only for its throw: removing an unknown key from a QMap does nothing and would
        // hide the mistake.
        held(index);
        measurements.remove(index);
        extra.remove(index);
    }
    ParameterValue get_data_parameter(const std::shared_ptr<BaseObject>&, const QString& index,
                                      const QString& parameter) const override
    {
        if (parameter != QStringLiteral("datetime"))
            throw Error(QStringLiteral("Only the time is read here"));
        ++time_reads;
        return held(index).datetime;
    }
    bool get_data_parameters_validity_status(const std::shared_ptr<BaseCaptureSpecification>&,
                                             const QString& index) const override
    {
        return held(index).valid;
    }
    bool get_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&,
                                     const QString& index) const override
    {
        return held(index).reliable;
    }
    void set_data_reliability_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString& index,
                                     bool is_reliable) override
    {
        // The lookup comes first, so a write to an unknown key throws and is not counted.
        held(index).reliable = is_reliable;
        ++flag_writes;
    }
    AlertStatus get_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&,
                                      const QString& index) const override
    {
        return held(index).alert;
    }
    void set_data_alert_status(const std::shared_ptr<BaseCaptureSpecification>&, const QString& index,
                               AlertStatus alert_status) override
    {
        held(index).alert = alert_status;
        ++status_writes;
    }

    std::optional<QString> create_marker(const std::shared_ptr<BaseObject>& parent, const QString& data_index,
                                         MarkerType, double position, const MarkerOptions& options) override
    {
        // Tested before the measurement is looked up, so another kind of parent gets no value even
        // with an unknown key.
        if (!std::dynamic_pointer_cast<BaseCaptureSpecification>(parent))
            return std::nullopt;
        QMap<QString, Marker>& markers = held(data_index).markers;
        int number = 0;
        // Takes the lowest free number: with markers 0 and 1, deleting 0 makes the next one 0
        // again.
        while (markers.contains(QString::number(number)))
            ++number;
        // The default name counts from one, so marker 0 is called "M1".
        markers.insert(QString::number(number),
                       {position, options.name.value_or(QStringLiteral("M%1").arg(number + 1)),
                        options.description.value_or(QString())});
        return QString::number(number);
    }
    void delete_marker(const std::shared_ptr<BaseObject>&, const QString& data_index,
                       const QString& marker_index) override
    {
        marker(data_index, marker_index);
        held(data_index).markers.remove(marker_index);
    }
    QStringList get_markers_indices(const std::shared_ptr<BaseObject>&, const QString& data_index) const override
    {
        // Sorted as text, so "10" comes before "2".
        return held(data_index).markers.keys();
    }
    MarkerPosition get_marker_position(const std::shared_ptr<BaseObject>&, const QString& data_index,
                                       const QString& marker_index) const override
    {
        return marker(data_index, marker_index).position;
    }
    ParameterValue get_marker_parameter(const std::shared_ptr<BaseObject>&, const QString& data_index,
                                        const QString& marker_index, const QString& parameter) const override
    {
        const Marker& found = marker(data_index, marker_index);
        if (parameter == QStringLiteral("type"))
            return qint64(0);
        // Any parameter other than "type" and "name" gives the description.
        return parameter == QStringLiteral("name") ? found.name : found.description;
    }
    void set_marker_parameters(const std::shared_ptr<BaseObject>&, const QString& data_index,
                               const QString& marker_index, const MarkerOptions& options) override
    {
        Marker& found = const_cast<Marker&>(marker(data_index, marker_index));
        // An option left unset keeps the value held; an empty text that is set replaces it.
        found.name = options.name.value_or(found.name);
        found.description = options.description.value_or(found.description);
    }

    int create_set(SetType set_type, const QString& name, const QList<CurveRecord>& data_list) override
    {
        int index = 0;
        // Numbers are reused as for markers: after sets 0 and 1, deleting 0 gives the next set 0.
        while (sets.contains(index))
            ++index;
        sets.insert(index, {set_type, name, data_list});
        return index;
    }
    void update_set(int set_index, const SetUpdate& update) override
    {
        Set& set = held_set(set_index);
        // An update with nothing set changes nothing, and the type stays as created.
        set.name = update.name.value_or(set.name);
        set.curves = update.data_list.value_or(set.curves);
    }
    void delete_set(int set_index) override
    {
        held_set(set_index);
        sets.remove(set_index);
    }
    QString get_set_name(int set_index) const override { return const_cast<MemoryProject*>(this)->held_set(set_index).name; }
    SetType get_set_type(int set_index) const override { return const_cast<MemoryProject*>(this)->held_set(set_index).type; }
    // One fixed time for any number, without checking that the set exists.
    QDateTime get_set_datetime(int) const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 0)); }
    QList<int> get_set_indices_list() const override { return sets.keys(); }

private:
    // Const, yet gives a writable reference, so that getters and setters share one lookup and one
    // error.
    Extra& held(const QString& index) const
    {
        const auto found = extra.find(index);
        if (found == extra.end())
            throw Error(QStringLiteral("No measurement ") + index);
        return const_cast<Extra&>(*found);
    }
    // An unknown measurement throws first, from the inner lookup; only then is the marker itself
    // missed.
    const Marker& marker(const QString& data_index, const QString& marker_index) const
    {
        const QMap<QString, Marker>& markers = held(data_index).markers;
        const auto found = markers.find(marker_index);
        if (found == markers.end())
            throw Error(QStringLiteral("No marker ") + marker_index);
        return *found;
    }
    Set& held_set(int index)
    {
        const auto found = sets.find(index);
        if (found == sets.end())
            throw Error(QStringLiteral("No set %1").arg(index));
        return *found;
    }
};

}  // namespace tervalis::testing
