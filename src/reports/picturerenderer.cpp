/*
 * Draws report pictures through the diagram and plot renderers and passes every result through
 * counted, which keeps the tally that drawn() returns.
 */
#include "reports/picturerenderer.h"

#include "reports/diagramrenderer.h"
#include "reports/plotrenderer.h"
#include "widgets/plot/dataobjects.h"
#include "widgets/plot/datasource.h"

namespace tervalis {

// The picture is drawn before this call begins, so a drawing that throws is not counted.
QByteArray RenderedReportPictures::counted(QByteArray picture)
{
    ++drawn_;
    return picture;
}

QByteArray RenderedReportPictures::diagram_image(const std::shared_ptr<BaseDiagram>& diagram)
{
    return counted(generate_diagram_image(*diagram));
}

QByteArray RenderedReportPictures::plot_image(const std::shared_ptr<BaseCaptureSpecification>& spec,
                                              const QString& data_key, PlotKind kind)
{
    auto source = std::make_shared<DataSource>(spec, data_key);
    if (kind == PlotKind::SPECTRUM)
        return counted(generate_plot_image(SpectrumDataObject(source)));
    return counted(generate_plot_image(WaveFormDataObject(source)));
}

}  // namespace tervalis
