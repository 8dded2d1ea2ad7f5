#pragma once

// The measurement protocol followed by the table of the latest values.

#include "reports/base.h"

namespace tervalis {

class BasicTableWordReportGenerator : public BaseReportGenerator {
public:
    static inline const QString name = QStringLiteral("Word базовый с таблицей");
    static inline const QString image_name = QStringLiteral("basicWord.jpg");
    static inline const QString file_extension = QStringLiteral("docx");
    static void generate_report(const ReportRequest& request);
};

}  // namespace tervalis
