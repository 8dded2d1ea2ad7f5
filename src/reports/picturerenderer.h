#pragma once

// The pictures of a report as the program draws them: diagrams with their points, and plots of
// stored measurements read through the project controller.

#include "reports/base.h"

namespace tervalis {

class RenderedReportPictures : public ReportPictures {
public:
    QByteArray diagram_image(const std::shared_ptr<BaseDiagram>& diagram) override;
    // A spectrum curve for SPECTRUM, a waveform curve otherwise, with the stored markers.
    QByteArray plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& data_key,
                          PlotKind kind) override;

    int drawn() const { return drawn_; }

private:
    QByteArray counted(QByteArray picture);

    int drawn_ = 0;
};

}  // namespace tervalis
