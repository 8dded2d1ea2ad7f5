/*
 * Shows the scrolling parameter area and the name and description frame on real windows and
 * measures the result. Geometry is valid after the events have run, so the layout tests show the
 * widget and process events before they compare positions. The frame is also typed into and built
 * under a translation.
 */
#include <gtest/gtest.h>

#include "support/testing.h"
#include "tabs/tabs_fixture.h"
#include "tabs/template.h"
#include "widgets/projectedit.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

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

    // The area's grid takes over the labels, and these pointers are kept to read their positions.
    QList<QLabel*> rows;
    for (int row = 0; row < 3; ++row) {
        rows.append(new QLabel(QStringLiteral("Row %1").arg(row)));
        area.parameters_layout()->addWidget(rows.last(), row, 0);
    }
    QApplication::processEvents();
    EXPECT_LT(rows[0]->geometry().top(), rows[1]->geometry().top());
    EXPECT_LT(rows[1]->geometry().top(), rows[2]->geometry().top());
    // Three rows spread evenly over 400 pixels would end near the bottom. Ending above 150 shows
    // that they are packed at the top.
    EXPECT_LT(rows[2]->geometry().bottom(), 150);
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());

    // Rows 3 to 39 bring the total to forty, too many for the height, so the scroll bar has to
    // appear.
    for (int row = 3; row < 40; ++row)
        area.parameters_layout()->addWidget(new QLabel(QStringLiteral("Row %1").arg(row)), row, 0);
    area.widget()->adjustSize();
    // Laying out can itself post new events, so the queue is run twice before the scroll bar is
    // read.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    EXPECT_LT(rows[0]->geometry().top(), rows[1]->geometry().top());
}

// Reads column 0 of the first two grid rows, each of which must hold an item. A widget that is not
// a QLabel is left out, which makes the list shorter.
QStringList label_texts(const NameFrame& frame)
{
    QStringList texts;
    auto* grid = static_cast<QGridLayout*>(frame.layout());
    for (int row = 0; row < 2; ++row)
        if (auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()))
            texts.append(label->text());
    return texts;
}

TEST(NameFrame, PlacesTheNameAndDescriptionEditors)
{
    NameFrame frame;
    auto* grid = static_cast<QGridLayout*>(frame.layout());
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), frame.name_edit());
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), frame.description_edit());
    EXPECT_EQ(label_texts(frame), QStringList({"Name", "Description"}));

    // The editors' own limits: no ninth name character, no forty-first description character.
    frame.show();
    // Nine characters are typed and the ninth, "X", is dropped without disturbing the eight before
    // it.
    QTest::keyClicks(frame.name_edit(), QStringLiteral("Pnt12345X"));
    EXPECT_EQ(frame.name_edit()->text(), QStringLiteral("Pnt12345"));
    QTest::keyClicks(frame.description_edit(), QString(40, QLatin1Char('d')) + QStringLiteral("X"));
    EXPECT_EQ(frame.description_edit()->text(), QString(40, QLatin1Char('d')));
}

TEST(NameFrame, NeverTallerThanItNeedsInAColumn)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* frame = new NameFrame;
    column->addWidget(frame);
    window.resize(500, 600);
    window.show();
    QApplication::processEvents();
    // The frame is alone in a column 600 high, where a widget free to grow would be stretched. It
    // must keep to its size hint in height and still fill the width between the margins.
    EXPECT_LE(frame->height(), frame->sizeHint().height());
    EXPECT_EQ(frame->width(), window.contentsRect().width() - column->contentsMargins().left() -
                                  column->contentsMargins().right());
}

TEST(NameFrame, LabelsAreTranslated)
{
    // The translation has to be in place before the frame is built, so that the labels can take
    // their texts from it.
    const testing::RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    const NameFrame frame;
    const QStringList texts = label_texts(frame);
    ASSERT_EQ(texts.size(), 2);
    // Checks that the text differs from the English, which leaves the wording of the translation
    // free to change.
    EXPECT_NE(texts[0], QStringLiteral("Name"));
    EXPECT_NE(texts[1], QStringLiteral("Description"));
}

}  // namespace
}  // namespace tervalis
