#pragma once

// Per reported unit: its heading, its diagrams and a table of its latest values.

#include "reports/base.h"

namespace tervalis {

class TableSeparateWordGenerator : public BaseReportGenerator {
public:
    static inline const QString name = QStringLiteral("Word таблица разделенная");
    static inline const QString image_name = QStringLiteral("tableSeparateWord.png");
    static inline const QString file_extension = QStringLiteral("docx");
    static void generate_report(const ReportRequest& request);
};

}  // namespace tervalis
