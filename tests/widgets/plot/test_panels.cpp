// The data list beside a plot, its caption frames and their line samples.

#include "curves.h"
#include "fixtures/controller.h"
#include "widgets/plot/dataframe.h"
#include "widgets/plot/datalist.h"
#include "widgets/plot/linewidget.h"
#include "widgets/plot/plotstyle.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/clipboard.h"

namespace tervalis::testing {
namespace {

// Line samples

QImage painted(const CurveStyle& style)
{
    // grab() renders the widget without showing it. The fixed size of 20 by 20 lets the tests name
    // pixels by absolute coordinates, and the conversion to RGB32 leaves every pixel opaque, so a
    // pixel can be compared directly with an opaque QColor.
    LineWidget sample(style);
    sample.resize(20, 20);
    return sample.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The defaults describe a thin solid line without a symbol, so a test names just the fields it is
// about. The symbol size is fixed at 5, which the pixel offsets in the circle test depend on.
CurveStyle style_of(const QString& color, int width = 1, Qt::PenStyle pen = Qt::SolidLine,
                    const QString& symbol = QString(), const QString& type = QStringLiteral("line"))
{
    return CurveStyle{.type = type, .color = color, .width = width, .style = pen, .symbol = symbol, .symbol_size = 5};
}

// Rows 10 and 12 need only differ from pure blue. Together with the full row 11 this pins a line
// one pixel high that runs through all 20 columns, the outermost ones included.
TEST(LineSample, SolidLineCrossesTheWidthOnRow11)
{
    const QImage image = painted(style_of(QStringLiteral("blue")));
    // The loop below reads fixed coordinates, so a grab at another scale, such as 40 by 40 on a
    // display with a pixel ratio of 2, has to stop the test here.
    ASSERT_EQ(image.size(), QSize(20, 20));
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(image.pixelColor(x, 11), QColor(Qt::blue)) << x;
        EXPECT_NE(image.pixelColor(x, 10), QColor(Qt::blue)) << x;
        EXPECT_NE(image.pixelColor(x, 12), QColor(Qt::blue)) << x;
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

TEST(LineSample, ColoursByNameAndByHexInBothCases)
{
    // The upper and lower case spellings of the same hex colour must both give red 31, green 119
    // and blue 180. The expected value comes from QColor's own parsing, so the sample has to read
    // names and hex codes the same way.
    for (const char* color : {"red", "#1F77B4", "#1f77b4", "#2ca02c"})
        EXPECT_EQ(painted(style_of(QString::fromLatin1(color))).pixelColor(7, 11), QColor(QString::fromLatin1(color)))
            << color;
}

// The width limit is tested on both sides: 5 switches to round caps, while 4 still has whatever
// cap a default QPen has.
TEST(LineSample, PenRoundCapsOnlyAboveWidth4)
{
    EXPECT_EQ(line_pen(QStringLiteral("blue"), 5).capStyle(), Qt::RoundCap);
    EXPECT_EQ(line_pen(QStringLiteral("blue"), 4).capStyle(), QPen().capStyle());
    EXPECT_TRUE(line_pen(QStringLiteral("blue"), 4).isCosmetic());
    EXPECT_EQ(line_pen(QStringLiteral("blue"), 2, Qt::DashLine).style(), Qt::DashLine);
    // A width of 5 centred on row 11 reaches two rows to each side, 11 - 2 = 9 to 11 + 2 = 13, and
    // all five must be fully blue at column 10.
    const QImage wide = painted(style_of(QStringLiteral("blue"), 5));
    for (int y = 9; y <= 13; ++y)
        EXPECT_EQ(wide.pixelColor(10, y), QColor(Qt::blue)) << y;
}

TEST(LineSample, DashedLineHasGaps)
{
    const QImage image = painted(style_of(QStringLiteral("blue"), 1, Qt::DashLine));
    int drawn = 0;
    // Columns 1 to 18 are counted, 18 in all. More than 4 blue pixels show that something was
    // drawn, and fewer than 18 show at least one gap, without fixing the exact dash pattern.
    for (int x = 1; x < 19; ++x)
        drawn += image.pixelColor(x, 11) == QColor(Qt::blue);
    EXPECT_GT(drawn, 4);
    EXPECT_LT(drawn, 18);
}

TEST(LineSample, CircleOfSize5CentredOn10x10)
{
    // The pen style is solid, yet the type "scatter" must suppress the line. That is why (3, 11),
    // which lies on the line's row but away from the symbol, is expected to be white.
    const QImage image = painted(style_of(QStringLiteral("red"), 1, Qt::SolidLine, QStringLiteral("o"),
                                          QStringLiteral("scatter")));
    const QColor red(Qt::red);
    // A circle of size 5 has a radius of 2.5 around (10, 10). Points 2 pixels from the centre must
    // be filled and points 4 pixels away must be white; the distance of 3, where the edge rounding
    // shows, is left unchecked.
    for (const QPoint& inside : {QPoint(10, 10), QPoint(10, 8), QPoint(10, 12), QPoint(8, 10), QPoint(12, 10)})
        EXPECT_EQ(image.pixelColor(inside), red) << inside.x() << "," << inside.y();
    for (const QPoint& outside : {QPoint(10, 6), QPoint(10, 14), QPoint(6, 10), QPoint(14, 10), QPoint(3, 11)})
        EXPECT_EQ(image.pixelColor(outside), QColor(Qt::white)) << outside.x() << "," << outside.y();
}

TEST(LineSample, NoLineAndNoSymbolLeavesTheFramedSquare)
{
    // The type "x" is neither "line" nor "scatter" and the symbol is empty, so nothing may be
    // drawn on the line's row. The two outer columns on each side are skipped because of the
    // frame.
    const QImage image = painted(style_of(QStringLiteral("red"), 1, Qt::SolidLine, QString(), QStringLiteral("x")));
    for (int x = 2; x < 18; ++x)
        EXPECT_EQ(image.pixelColor(x, 11), QColor(Qt::white));
}

// Records the presses that reach it.
class PressParent : public QWidget {
public:
    int presses = 0;

protected:
    // Qt passes a mouse press on to the parent when the child ignores it. A count of zero here
    // therefore means that the child accepted each press itself.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(LineSample, LeftPressSignalledOtherPressesKept)
{
    PressParent parent;
    // The parent owns the sample and deletes it. Creating the sample before parent.show() makes it
    // visible together with the parent.
    auto* sample = new LineWidget(style_of(QStringLiteral("blue")), &parent);
    parent.show();
    QSignalSpy pressed(sample, &LineWidget::left_button_pressed);
    QTest::mousePress(sample, Qt::RightButton);
    QTest::mousePress(sample, Qt::MiddleButton);
    EXPECT_EQ(pressed.count(), 0);
    QTest::mousePress(sample, Qt::LeftButton);
    EXPECT_EQ(pressed.count(), 1);
    // All three buttons were pressed by now. The right and middle presses caused no signal, but
    // they must not leak through to the parent either.
    EXPECT_EQ(parent.presses, 0);
}

// Caption frames

// Runs `act` on the modal dialog or popup menu that opens next.
template <class Act>
void when_open(Act act)
{
    // The zero timer fires on the next pass of an event loop, which is the one that runs while the
    // dialog or menu is open. So when_open() has to be called before the blocking call. The lambda
    // holds a copy of act because this function has returned by the time it runs.
    QTimer::singleShot(0, [act] {
        QWidget* widget = QApplication::activeModalWidget();
        if (!widget)
            widget = QApplication::activePopupWidget();
        // A failed assertion leaves just this lambda, before act sees a null pointer. Otherwise
        // act has to close the widget, because the call that opened it returns only after that.
        ASSERT_NE(widget, nullptr);
        act(widget);
    });
}

TEST(DataFrameCaption, ArrayCurvesByKindAndRangeType)
{
    // The three spectrum sources differ only in their last argument: 3 gives the envelope caption,
    // while 2 and 0 both fall back to plain "Spectrum". The waveform gets its caption from its
    // class instead.
    auto envelope = fake_source({0, 1}, {1, 2}, 3);
    auto harmonic = fake_source({0, 1}, {1, 2}, 2);
    EXPECT_EQ(data_frame_caption(SpectrumDataObject(envelope)), QStringLiteral("Spectrum Envelope"));
    EXPECT_EQ(data_frame_caption(SpectrumDataObject(harmonic)), QStringLiteral("Spectrum"));
    EXPECT_EQ(data_frame_caption(SpectrumDataObject(fake_source({0, 1}, {1, 2}, 0))), QStringLiteral("Spectrum"));
    EXPECT_EQ(data_frame_caption(*ramp(3)), QStringLiteral("Waveform"));
}

TEST(DataFrameCaption, FrameOfAFakeSourceHasNoLocationRow)
{
    DataFrame frame(ramp(3));
    EXPECT_EQ(frame.name_label()->text(), QStringLiteral("Waveform"));
    EXPECT_EQ(frame.location_label(), nullptr);
    ASSERT_NE(frame.measurement_label(), nullptr);
    EXPECT_EQ(frame.measurement_label()->text(), QStringLiteral("2024-03-05 07:08:09"));
    // Without a location label the measurement moves up to row 1 of the grid, directly below the
    // sample and leaving no empty row. With a location it stands in row 2, as the stored spectrum
    // test shows.
    EXPECT_EQ(frame.main_layout()->itemAtPosition(1, 0)->widget(), frame.measurement_label());
    EXPECT_EQ(frame.main_layout()->itemAtPosition(0, 0)->widget(), frame.line_widget());
}

// The path under test runs from the accepted dialog through the frame's signal to the receiver,
// which stores a style on the object, and back to the sample, which must then show the object's
// style and not the one from the dialog.
TEST(DataFrameStyle, AcceptedDialogReReadsTheObjectsStyle)
{
    const std::shared_ptr<WaveFormDataObject> curve = ramp(3);
    DataFrame frame(curve);
    std::vector<CurveStyle> announced;
    QObject::connect(&frame, &DataFrame::change_style_settings_signal,
                     [&](const std::shared_ptr<BaseDataObject>& object, const CurveStyle& style) {
                         EXPECT_EQ(object, curve);
                         announced.push_back(style);
                         CurveStyle applied = style;
                         applied.color = QStringLiteral("#00ff00");  // the receiver's own choice
                         // The connection is direct, so this runs inside the emit and the object
                         // has its new style before the frame reads it back. Green was not chosen
                         // in the dialog, so finding it in the sample proves where the sample read
                         // it from.
                         object->set_style(applied);
                     });
    when_open([](QWidget* widget) {
        auto* dialog = qobject_cast<PlotStyleDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        dialog->width_spinbox()->setValue(3);
        dialog->accept();
    });
    frame.open_style_settings_dialog();
    ASSERT_EQ(announced.size(), 1U);
    EXPECT_EQ(announced[0].width, 3);
    EXPECT_EQ(frame.line_widget()->style_dict, curve->legend_style_dict());
    EXPECT_EQ(frame.line_widget()->style_dict.color, QStringLiteral("#00ff00"));
    // No event loop runs between the dialog call and these checks, so the dialog must already have
    // gone from the frame's children when the call returns.
    EXPECT_EQ(frame.style_dialog(), nullptr);
    EXPECT_TRUE(frame.findChildren<PlotStyleDialog*>().isEmpty());
}

TEST(DataFrameStyle, WithoutReceiverTheSampleKeepsTheObjectsStyle)
{
    const std::shared_ptr<WaveFormDataObject> curve = ramp(3);
    DataFrame frame(curve);
    QSignalSpy announced(&frame, &DataFrame::change_style_settings_signal);
    when_open([](QWidget* widget) {
        auto* dialog = static_cast<PlotStyleDialog*>(widget);
        dialog->width_spinbox()->setValue(7);
        dialog->accept();
    });
    frame.open_style_settings_dialog();
    EXPECT_EQ(announced.count(), 1);
    // Nobody stored the width of 7 on the object, so re-reading the object's style gives the old
    // width of 1. The sample therefore shows what the object holds even when the dialog was
    // accepted.
    EXPECT_EQ(frame.line_widget()->style_dict.width, 1);
}

TEST(DataFrameStyle, CancelledDialogEmitsNothing)
{
    const std::shared_ptr<WaveFormDataObject> curve = ramp(3);
    DataFrame frame(curve);
    frame.line_widget()->style_dict.color = QStringLiteral("red");  // marks the sample's own mapping
    QSignalSpy announced(&frame, &DataFrame::change_style_settings_signal);
    when_open([](QWidget* widget) {
        auto* dialog = static_cast<PlotStyleDialog*>(widget);
        dialog->width_spinbox()->setValue(7);
        dialog->reject();
    });
    frame.open_style_settings_dialog();
    EXPECT_EQ(announced.count(), 0);
    // The object's own style was not changed to red. A refresh after the cancel would have
    // overwritten the mark, so its survival shows that the sample was left alone.
    EXPECT_EQ(frame.line_widget()->style_dict.color, QStringLiteral("red"));
}

TEST(DataFrameMenu, RemoveDataEmitsOnceAndTheMenuGoes)
{
    const std::shared_ptr<WaveFormDataObject> curve = ramp(3);
    DataFrame frame(curve);
    frame.show();
    QSignalSpy removed(&frame, &DataFrame::remove_data_signal);
    when_open([](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QStringLiteral("Context Menu"));
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Remove Data"));
        // trigger() runs the action but does not close the popup. The close() after it ends the
        // menu's event loop, so that show_context_menu() can return.
        menu->actions()[0]->trigger();
        menu->close();
    });
    frame.show_context_menu(QPoint(5, 5));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(frame.context_menu(), nullptr);

    // The second menu is closed without a choice. The count must stay at 1, and no menu may be
    // left among the frame's children after repeated use.
    when_open([](QWidget* widget) { widget->close(); });
    frame.show_context_menu(QPoint(5, 5));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(frame.findChildren<QMenu*>().isEmpty());
}

// Frames of stored measurements

class DataFrameStoreTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // add_branch() and control() come from the base fixture, so its SetUp has to finish before
        // a branch can be stored.
        ControllerTest::SetUp();
        spec = add_branch(QStringLiteral("d"), QStringLiteral("Fan"), QStringLiteral("P2"), QStringLiteral("Vel"));
    }

    std::shared_ptr<DataSource> add(const std::shared_ptr<BaseCaptureSpecification>& parent, int range_type = 0)
    {
        // The counter is raised before use, so the first spectrum of a test gets 1 and later ones
        // get different numbers. The fixture is built anew for each test, which restarts the
        // count.
        return std::make_shared<DataSource>(parent, add_spectrum(control(), parent, {1, 2, 3}, ++id, range_type));
    }

    std::shared_ptr<BaseCaptureSpecification> spec;
    int id = 0;
};

TEST_F(DataFrameStoreTest, SpectrumShowsLocationAndMeasurement)
{
    const std::shared_ptr<DataSource> source = add(spec);
    DataFrame frame(std::make_shared<SpectrumDataObject>(source));
    EXPECT_EQ(frame.name_label()->text(), QStringLiteral("Spectrum"));
    ASSERT_NE(frame.location_label(), nullptr);
    EXPECT_EQ(frame.location_label()->text(), QStringLiteral("Fan>P2>Vel"));
    ASSERT_NE(frame.measurement_label(), nullptr);
    // The expected text is asked from the controller for the same specification and data index, so
    // this test does not depend on how a measurement is named.
    EXPECT_EQ(frame.measurement_label()->text(), control().get_data_name(spec, source->data_index()));
    EXPECT_EQ(frame.main_layout()->itemAtPosition(1, 0)->widget(), frame.location_label());
    EXPECT_EQ(frame.main_layout()->itemAtPosition(2, 0)->widget(), frame.measurement_label());
    EXPECT_EQ(frame.frameShape(), QFrame::Box);
    // With this policy Qt emits customContextMenuRequested for a right click instead of calling
    // contextMenuEvent().
    EXPECT_EQ(frame.contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(DataFrameStoreTest, TrendNamesItsValueAndTheFirstSourcesLocation)
{
    const auto other = add_branch(QStringLiteral("d2"), QStringLiteral("Pump"), QStringLiteral("P9"),
                                  QStringLiteral("Acc"));
    // The order matters: the source under "Fan" comes first, so the location must read
    // "Fan>P2>Vel" although the second source belongs to "Pump". A trend covers several
    // measurements and hence shows no single one.
    const QList<std::shared_ptr<DataSource>> sources{add(spec), add(other)};
    const RangeEntry& range = pellix_description().parameters_dict.at(5).range_types.at(0);
    for (int index = 0; index < int(range.values_names.size()); ++index) {
        // A slot without an entry has no name to compare with, so it is skipped here.
        if (!range.values_names[std::size_t(index)])
            continue;
        DataFrame frame(std::make_shared<ScalarDynamicObject>(sources, index));
        EXPECT_EQ(frame.name_label()->text(), range.values_names[std::size_t(index)]->name) << index;
        ASSERT_NE(frame.location_label(), nullptr);
        EXPECT_EQ(frame.location_label()->text(), QStringLiteral("Fan>P2>Vel"));
        EXPECT_EQ(frame.measurement_label(), nullptr);
    }
}

TEST_F(DataFrameStoreTest, CaptionWithoutTableEntryIsError)
{
    const QList<std::shared_ptr<DataSource>> sources{add(spec)};
    // An index below, just past or far past the named values must give the caption "Error" and not
    // an exception.
    for (int index : {-1, 6, 99})
        EXPECT_EQ(data_frame_caption(ScalarDynamicObject(sources, index)), QStringLiteral("Error")) << index;
    DataFrame empty(std::make_shared<ScalarDynamicObject>(QList<std::shared_ptr<DataSource>>{}, 0));
    EXPECT_EQ(empty.name_label()->text(), QStringLiteral("Error"));
    EXPECT_EQ(empty.location_label(), nullptr);
    // This object does have a source with a location, yet its caption is "Error" and both optional
    // labels are missing. The empty trend above lacks a location simply because it has no first
    // source.
    const auto dynamic = std::make_shared<FrequencyDynamicObject>(sources, std::pair(0.0, 50.0));
    DataFrame frequency(dynamic);
    EXPECT_EQ(frequency.name_label()->text(), QStringLiteral("Error"));
    EXPECT_EQ(frequency.location_label(), nullptr);
    EXPECT_EQ(frequency.measurement_label(), nullptr);
}

// Data list

QList<QWidget*> layout_widgets(const DataList& list)
{
    QList<QWidget*> widgets;
    for (int i = 0; i < list.groupbox_layout()->count(); ++i)
        widgets << list.groupbox_layout()->itemAt(i)->widget();
    return widgets;
}

TEST(DataList, OrderRemovalAndStretch)
{
    DataList list;
    const auto a = ramp(2), b = ramp(3), c = ramp(4), d = ramp(5);
    for (const auto& curve : {a, b, c})
        list.add_data(curve);
    DataFrame* frame_b = list.data_widget(b.get());
    ASSERT_NE(frame_b, nullptr);
    EXPECT_EQ(frame_b->parentWidget(), list.groupbox());
    // Removing the middle frame and then adding another checks that the order is closed up: a, b,
    // c becomes a, c and then a, c, d.
    frame_b->remove_data();
    list.add_data(d);

    const QList<std::shared_ptr<BaseDataObject>> expected{a, c, d};
    EXPECT_EQ(list.data_list(), expected);
    const QList<QWidget*> widgets = layout_widgets(list);
    // Three frames and the stretch make four items. The stretch has to stay last, so a new frame
    // must go in before it; appended behind it, d would sit at the bottom of the panel, apart from
    // the others.
    ASSERT_EQ(widgets.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(widgets[i], list.data_widget(expected[i].get())) << i;
    EXPECT_EQ(widgets[3], nullptr);
    EXPECT_NE(list.groupbox_layout()->itemAt(3)->spacerItem(), nullptr);
    // The local pointer keeps b alive, so its address cannot have been reused by d. A null result
    // means that the list really dropped the entry.
    EXPECT_EQ(list.data_widget(b.get()), nullptr);
    EXPECT_GE(list.minimumWidth(), 160);
    EXPECT_TRUE(list.groupbox()->title().isEmpty());
}

TEST(DataList, RemovalRunsReceiversFirstAndDeletesLater)
{
    DataList list;
    const auto curve = ramp(3);
    list.add_data(curve);
    // QPointer turns null when the frame is destroyed, which lets the test tell a frame that has
    // left the layout from one that is deleted.
    QPointer<DataFrame> frame = list.data_widget(curve.get());
    int index_during_signal = -1;
    QObject::connect(&list, &DataList::remove_signal, [&](const std::shared_ptr<BaseDataObject>& object) {
        EXPECT_EQ(object, curve);
        // The index is taken inside the receiver: 0 shows that the frame is still in the layout
        // while receivers run, and the -1 after the call shows that it is taken out afterwards.
        index_during_signal = list.groupbox_layout()->indexOf(frame.data());
    });
    frame->remove_data();
    EXPECT_EQ(index_during_signal, 0);
    EXPECT_EQ(list.groupbox_layout()->indexOf(frame.data()), -1);
    EXPECT_TRUE(list.data_list().isEmpty());
    // The removal starts in the frame's own remove_data(), so deleting the frame at once would
    // destroy an object whose method is still running. It lives on until the deferred deletion is
    // delivered.
    EXPECT_FALSE(frame.isNull());
    // Naming the DeferredDelete type delivers the pending deletions here, without starting an
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());

    list.add_data(ramp(4));
    // One frame and the stretch remain, with the new frame at index 0, so the removed frame has
    // left no item behind.
    EXPECT_EQ(layout_widgets(list).size(), 2);
    EXPECT_EQ(list.groupbox_layout()->indexOf(list.data_widget(list.data_list()[0].get())), 0);
}

TEST(DataList, StyleIsReEmittedWithTheSameObjectAndStyle)
{
    DataList list;
    const auto curve = ramp(3);
    list.add_data(curve);
    QSignalSpy styled(&list, &DataList::change_style_settings_signal);
    const CurveStyle style = style_of(QStringLiteral("#ff0000"), 3, Qt::DotLine, QStringLiteral("s"));
    // The frame's signal is emitted directly, which tests the forwarding through the list without
    // opening a dialog. The style differs from the defaults of style_of() in width, pen and
    // symbol, so a lost field would show in the comparison.
    emit list.data_widget(curve.get())->change_style_settings_signal(curve, style);
    ASSERT_EQ(styled.count(), 1);
    EXPECT_EQ(styled[0][0].value<std::shared_ptr<BaseDataObject>>(), curve);
    EXPECT_EQ(styled[0][1].value<CurveStyle>(), style);
}

TEST(DataList, DragsWithoutTheFormatAreRefused)
{
    DataList list;
    QSignalSpy inserted(&list, &DataList::insert_signal);
    QMimeData text;
    text.setText(QStringLiteral("1, 2"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The flag is cleared first, so the later check does not depend on how Qt initialises the
    // event. The events go to the viewport, where a scroll area receives its drags and drops.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(inserted.count(), 0);
}

TEST(DataList, OneInsertPerDropWithTheDropsData)
{
    DataList list;
    QMimeData data;
    data.setData(QString::fromLatin1(structure_data_list_mime_str), "[]");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starting from false means that an accepted event can only have been accepted by the list.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    std::vector<const QMimeData*> received;
    QObject::connect(&list, &DataList::insert_signal, [&](const QMimeData* mime) { received.push_back(mime); });
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    // Comparing the whole vector checks two things at once: there was exactly one signal, and it
    // carried the drop's own QMimeData object, not a copy. That object belongs to this test, so
    // the pointer is good only while data lives.
    EXPECT_EQ(received, std::vector<const QMimeData*>{&data});
    // A drop is merely announced. The list does not add anything itself; that is left to the
    // receiver of insert_signal.
    EXPECT_TRUE(list.data_list().isEmpty());
}

}  // namespace
}  // namespace tervalis::testing
