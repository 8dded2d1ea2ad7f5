#pragma once

// The measurement protocol: units with their diagrams, points and capture specifications, each
// capture specification with its settings table and its measurement results.

#include "api/database/pellixdescription/pellixdescription.h"
#include "reports/base.h"
#include "reports/docx.h"

namespace tervalis {

class BasicWordReportGenerator : public BaseReportGenerator {
public:
    static inline const QString name = QStringLiteral("Word базовый");
    static inline const QString image_name = QStringLiteral("basicWord.jpg");
    static inline const QString file_extension = QStringLiteral("docx");
    static void generate_report(const ReportRequest& request);
};

// The protocol's body after the title block.
void write_basic_content(docx::Document& document, const ReportRequest& request, const ReportSelection& selection);

// The 4 x 2 settings table of a capture specification. Throws ReportError for a stored index
// outside its table and UnknownCodeError for an unknown code.
void add_settings_table(docx::Document& document, const BaseCaptureSpecification& spec,
                        const PellixDescription& description);

// The results heading and one block per accepted measurement; nothing when none is accepted.
// Each measurement's values are named as its own capture and range types name them (the
// specification's where the tables lack its own); taken in other units than the settings table
// names, each value carries its unit.
void add_measurement_results(docx::Document& document, const BaseProject& project,
                             const std::shared_ptr<BaseCaptureSpecification>& spec,
                             const PellixDescription& description, const ReportSelection& selection,
                             ReportPictures& pictures);

}  // namespace tervalis
