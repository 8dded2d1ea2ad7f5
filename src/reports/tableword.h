#pragma once

// The diagrams of every unit, then one table of the latest values.

#include "reports/base.h"

namespace tervalis {

class TableWordGenerator : public BaseReportGenerator {
public:
    static inline const QString name = QStringLiteral("Word таблица");
    static inline const QString image_name = QStringLiteral("tableWord.png");
    static inline const QString file_extension = QStringLiteral("docx");
    static void generate_report(const ReportRequest& request);
};

}  // namespace tervalis
