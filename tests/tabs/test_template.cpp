#include <gtest/gtest.h>

#include "support/testing.h"
#include "tabs/template.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>

namespace tervalis {
namespace {

TEST(ParametersArea, RowsStayAtTheTopInTheirOrder)
{
    ParametersArea area;
    area.resize(300, 400);
    area.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.widgetResizable());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());

    QList<QLabel*> rows;
    for (int row = 0; row < 3; ++row) {
        rows.append(new QLabel(QStringLiteral("Row %1").arg(row)));
        area.parameters_layout()->addWidget(rows.last(), row, 0);
    }
    QApplication::processEvents();
    EXPECT_LT(rows[0]->geometry().top(), rows[1]->geometry().top());
    EXPECT_LT(rows[1]->geometry().top(), rows[2]->geometry().top());
    EXPECT_LT(rows[2]->geometry().bottom(), 150);
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());

    for (int row = 3; row < 40; ++row)
        area.parameters_layout()->addWidget(new QLabel(QStringLiteral("Row %1").arg(row)), row, 0);
    area.widget()->adjustSize();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    EXPECT_LT(rows[0]->geometry().top(), rows[1]->geometry().top());
}

}  // namespace
}  // namespace tervalis
