// Feeds any bytes to the readers of a reading's plan, an upload list and a list of locks: each
// refuses them or gives a value, and none reads past what it holds.

#include "api/files/pellix/loader/manifest.h"
#include "api/files/pellix/loader/readingplan.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tervalis::pellix::detail;
    static const QStringList records{QStringLiteral("GLOBALS.DAT"),  QStringLiteral("TRAINS.DAT"),
                                     QStringLiteral("POINTS.DAT"),   QStringLiteral("DIAGRAMM.DAT"),
                                     QStringLiteral("FIELDS.DAT"),   QStringLiteral("ROUTES.DAT"),
                                     QStringLiteral("ROUTEMES.DAT"), QStringLiteral("MEASURES.DAT")};
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<ReadingPlan> plan = plan_in(text))
        if (holds_together(*plan, records))
            (void)plan_text(*plan);
    (void)manifest_in(text, records);
    if (const std::optional<QList<QByteArray>> lines = body_of(text, {}, {QByteArrayLiteral("TERVALIS LOCKS 3")}))
        (void)parse_locks(*lines);
    return 0;
}
