/*
 * Fills a combo box with the report kinds and shows a preview of the chosen one. Each combo item
 * carries its position in report_generators; selected_generator turns the current item back into a
 * kind, and report_type_changed loads that kind's picture before it signals the change.
 */
#include "dialogs/reports/reporttypegroupbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

namespace tervalis {

ReportTypeGroupbox::ReportTypeGroupbox(QList<ReportKind> kinds, QWidget* parent)
    : QGroupBox(parent), report_generators(std::move(kinds))
{
    setTitle(tr("Report"));
    main_layout = new QGridLayout(this);
    type_label = new QLabel(tr("Report Type"), this);
    main_layout->addWidget(type_label, 0, 0);
    type_combobox = new QComboBox(this);
    main_layout->addWidget(type_combobox, 0, 1);
    for (int i = 0; i < report_generators.size(); ++i)
        type_combobox->addItem(report_generators[i].name, i);
    type_combobox->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, type_combobox->sizePolicy().verticalPolicy()));
    image_scroll_area = new QScrollArea(this);
    image_scroll_area->setMinimumWidth(340);  // the previews are 300 pixels wide
    image_label = new QLabel(this);
    image_scroll_area->setWidget(image_label);
    main_layout->addWidget(image_scroll_area, 1, 0, 1, 2);
    // Connected after the items are in, because the first addItem already moves the current index
    // from -1 to 0; the direct call below then shows the first preview once.
    connect(type_combobox, &QComboBox::currentIndexChanged, this, [this] { report_type_changed(); });
    report_type_changed();
}

std::optional<ReportKind> ReportTypeGroupbox::selected_generator() const
{
    const int index = type_combobox->currentIndex();
    if (index < 0)
        return std::nullopt;
    const int entry = type_combobox->itemData(index).toInt();
    if (entry < 0 || entry >= report_generators.size())
        return std::nullopt;
    return report_generators[entry];
}

void ReportTypeGroupbox::report_type_changed()
{
    const std::optional<ReportKind> kind = selected_generator();
    if (!kind)
        return;
    const QImage image(QStringLiteral("reportImage:") + kind->image_name);
    image_label->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by default, so the label must take the picture's
    // size itself; a null image makes it 0 by 0.
    image_label->resize(image.size());
    emit type_changed_signal();
}

}  // namespace tervalis
