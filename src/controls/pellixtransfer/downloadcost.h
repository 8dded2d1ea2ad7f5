#pragma once

// What the steps of a download take, and the download's bar that follows them.

#include "controls/pellixtransfer/common.h"

namespace tervalis::transfer {

// What the steps of a download take, in microseconds, as measured on downloads of 11,730
// measurements under 5,865 capture specifications.
namespace download_cost {
constexpr double sort_spec = 150;   // a capture specification's records sorted out
constexpr double sort_record = 5;   // a record's key made and looked up in the project
constexpr double store_spec = 350;  // the controller's call for a capture specification
constexpr double key = 50;          // a new measurement read again by the call's upkeep
constexpr double fresh = 500;       // a new measurement converted and stored
constexpr double saved = 45;        // a new measurement's share of the save at the end
}  // namespace download_cost

// The download's bar: sorting out the records of each capture specification, then storing the
// new ones, then the save. What the storing takes is known for the capture specifications sorted
// out; the others are taken to be like them.
class DownloadBar {
public:
    DownloadBar(TransferProgress& progress, qsizetype specs, qsizetype records)
        : m_bar(progress), m_specs_left(specs), m_records_left(records),
          m_sorting(download_cost::sort_spec * double(specs) + download_cost::sort_record * double(records))
    {
    }

    // A capture specification's records are sorted out: fresh of them new.
    void sorted(qsizetype records, qsizetype fresh)
    {
        --m_specs_left;
        m_records_left -= records;
        m_sorted += records;
        m_fresh_sorted += fresh;
        m_done += download_cost::sort_spec + download_cost::sort_record * double(records);
        m_storing += download_cost::store_spec +
                     (download_cost::key + download_cost::fresh + download_cost::saved) * double(fresh);
        show();
    }
    // Capture specifications left out, with their records.
    void passed(qsizetype specs, qsizetype records)
    {
        m_specs_left -= specs;
        m_records_left -= records;
        m_sorting -= download_cost::sort_spec * double(specs) + download_cost::sort_record * double(records);
    }
    void stored_one()
    {
        m_done += download_cost::fresh;
        show();
    }
    // A capture specification is stored: its work is done, but for its share of the save.
    void spec_stored(qsizetype records_fresh, qsizetype stored_now)
    {
        m_done += download_cost::store_spec + download_cost::key * double(records_fresh) +
                  download_cost::fresh * double(records_fresh - stored_now);
        show();
    }

private:
    void show()
    {
        const double share = m_sorted > 0 ? double(m_fresh_sorted) / double(m_sorted) : 1.0;
        const double unsorted = download_cost::store_spec * double(m_specs_left) +
                                share * (download_cost::key + download_cost::fresh + download_cost::saved) *
                                    double(m_records_left);
        m_bar.show(m_done, m_sorting + m_storing + unsorted);
    }

    WorkBar m_bar;
    qsizetype m_specs_left;
    qsizetype m_records_left;
    double m_sorting;
    qsizetype m_sorted = 0;
    qsizetype m_fresh_sorted = 0;
    double m_storing = 0;
    double m_done = 0;
};
}  // namespace tervalis::transfer
