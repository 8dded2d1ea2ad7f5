/*
 * Guards the 16-bit counters, drives the progress bar and logs records of zero bytes only, for the
 * transfer code to share.
 */
#include "controls/pellixtransfer/common.h"

#include "controls/pellixtransfer.h"

#include "api/files/pellix/loader/files.h"

#include <limits>
#include <utility>

namespace tervalis {
namespace transfer {

std::uint16_t count_field(qsizetype count, const char* field)
{
    // Compared at full width before the cast: 65535 passes, while 65536 throws instead of wrapping
    // to 0.
    if (count > std::numeric_limits<std::uint16_t>::max())
        throw pellix::ConversionError(QCoreApplication::translate("tervalis::PellixManagerDialog",
                                                                  "%1 entries do not fit the collector's counter %2")
                                          .arg(count)
                                          .arg(QLatin1String(field)));
    return std::uint16_t(count);
}

void WorkBar::show(double done, double total)
{
    const double share = total > 0 ? done / total : 0.0;
    // The lower bound is the value already shown, so after 40 a share of 0.25 still gives 40; the
    // cap of 99 leaves 100 to finish().
    const int value = std::clamp(int(100.0 * share), m_shown, 99);
    if (value != m_shown) {
        m_shown = value;
        m_progress.set_value(value);
    }
}

void WorkBar::finish()
{
    // No show() may follow: std::clamp needs a lower bound not above its upper one, and this makes
    // it 100 against 99.
    m_shown = 100;
    m_progress.set_value(100);
}

}  // namespace transfer

PellixTransfer::PellixTransfer(ProjectControl& control, TransferLog log, TransferProgress& progress)
    : m_control(control), m_log(std::move(log)), m_progress(progress)
{
}

void PellixTransfer::log_zero_records(const QList<const pellix::RecordFile*>& files, bool uploaded) const
{
    for (const pellix::RecordFile* file : files) {
        const int zeros = int(file->zero_records());
        if (zeros == 0)
            continue;
        // tr() fills %n from zeros and picks the plural form, so arg() has only the file name to
        // place.
        log(uploaded ? tr("%1 held %n record(s) of zero bytes only: their data was lost before this upload, and they "
                          "are not written back",
                          nullptr, zeros)
                           .arg(file->file_name())
                     : tr("%1 holds %n record(s) of zero bytes only: their data is lost, and no measurement is taken "
                          "up from them",
                          nullptr, zeros)
                           .arg(file->file_name()),
            true);
    }
}

}  // namespace tervalis
