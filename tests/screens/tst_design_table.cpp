// The design table builder: each row becomes the control its kind says, under the parent it
// names, with its look, registered with the layout in table order at its rectangle; buttons
// gather into their panels.

#include "input/button_panel.h"
#include "input/colors.h"
#include "screens/design_table.h"
#include "screens/proportional_layout.h"
#include "screens/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using K = DesignKind;

// A small screen with one of each kind: a frame holding a panel's first button and its marker,
// the panel's second button on the client, a single-button panel, a label, two shapes and a
// docked area.
const DesignRow sample[] = {
    {K::Frame, "Frame1", "SCELTE", QRectF(300, 300, 3000, 2400), {12}, colours::darkRed,
     colours::lightYellow},
    {K::Button, "", "Uno", QRectF(150, 420, 2400, 900), {14.25}, colours::darkBlue, {}, "Frame1",
     "Option1"},
    {K::Marker, "Label9(0)", "", QRectF(2600, 420, 240, 900), {}, {}, colours::red, "Frame1"},
    {K::Button, "", "Due", QRectF(3600, 300, 2000, 900), {}, {}, {}, "", "Option1", {},
     ProportionalLayout::Dock::None, Hidden},
    {K::Button, "optOK", "OK", QRectF(3600, 1500, 2000, 900), {10, false, "Courier"},
     colours::navy, colours::rose, "", "optOK"},
    {K::Label, "Label1", "Obiettivo", QRectF(300, 2900, 5000, 400), {18}, colours::maroon,
     colours::paleYellow, "", "", Qt::AlignRight | Qt::AlignBottom, ProportionalLayout::Dock::None,
     NoWrap},
    {K::RoundedShape, "Shape1", "", QRectF(0, 0, 600, 600), {}, {}, colours::peach},
    {K::Circle, "Shape3", "", QRectF(100, 100, 200, 200), {}, {}, colours::green, "Shape1"},
    {K::Area, "Picture1", "", QRectF(5000, 0, 1000, 3600), {}, {}, colours::violet, "", "", {},
     ProportionalLayout::Dock::Right},
    {K::Box, "Frame2", "", QRectF(300, 3300, 3000, 300), {}, {}, colours::aqua},
    {K::Label, "Label2", "Livello", QRectF(60, 0, 2000, 300), {}, colours::purple, {}, "Frame2",
     "", {}, ProportionalLayout::Dock::None, ClickThrough},
    {K::TextBox, "txtNome", "", QRectF(3600, 2500, 2000, 500), {21.75}, colours::darkRed,
     colours::lightPink, "", "", Qt::AlignCenter},
};

} // namespace

class TestDesignTable : public QObject {
    Q_OBJECT

private slots:
    void rowsBecomeTheirControls();
    void layoutRegistersInTableOrder();
    void fixedScreenPlacesAtTwips();
};

void TestDesignTable::rowsBecomeTheirControls()
{
    QWidget client;
    auto *layout = new ProportionalLayout(&client, QSizeF(6000, 3600));
    QObject owner;
    DesignBuilder design(&client, layout, &owner);
    design.build(sample);

    auto *frame = design.control<QGroupBox>(QStringLiteral("Frame1"));
    QCOMPARE(frame->parentWidget(), &client);
    QCOMPARE(frame->title(), QStringLiteral("SCELTE"));
    QCOMPARE(frame->font().pointSizeF(), 12.0);
    QCOMPARE(frame->palette().color(QPalette::WindowText), colours::darkRed);
    QCOMPARE(frame->palette().color(QPalette::Window), colours::lightYellow);

    // Buttons of one panel, in the frame and on the client, named by the panel.
    ButtonPanel *options = design.panel(QStringLiteral("Option1"));
    QCOMPARE(options->parent(), &owner);
    QCOMPARE(options->count(), 2);
    PanelButton *one = options->button(0);
    QCOMPARE(one->objectName(), QStringLiteral("Option1(0)"));
    QCOMPARE(one->parentWidget(), frame);
    QCOMPARE(one->caption(), QStringLiteral("Uno"));
    QCOMPARE(one->font().family(), QStringLiteral("Arial"));
    QCOMPARE(one->font().pointSizeF(), 14.25);
    QVERIFY(one->font().bold());
    QCOMPARE(one->captionColor(), colours::darkBlue);
    QCOMPARE(one->faceColor(), panelRestColor());
    PanelButton *two = options->button(1);
    QCOMPARE(design.control(QStringLiteral("Option1(1)")), two);
    QCOMPARE(two->parentWidget(), &client);
    QVERIFY(two->isHidden());
    QVERIFY(!one->isHidden());
    QCOMPARE(two->font(), client.font());   // no font in the row: the widget's own

    // A single button keeps the name of its row.
    auto *ok = design.control<PanelButton>(QStringLiteral("optOK"));
    QCOMPARE(design.panel(QStringLiteral("optOK"))->button(0), ok);
    QCOMPARE(ok->font().family(), QStringLiteral("Courier"));
    QVERIFY(!ok->font().bold());
    QCOMPARE(ok->captionColor(), colours::navy);
    QCOMPARE(ok->faceColor(), colours::rose);

    auto *marker = design.control<QLabel>(QStringLiteral("Label9(0)"));
    QCOMPARE(marker->parentWidget(), frame);
    QCOMPARE(marker->frameShape(), QFrame::Box);
    QCOMPARE(marker->palette().color(QPalette::Window), colours::red);
    QVERIFY(marker->autoFillBackground());

    auto *label = design.control<QLabel>(QStringLiteral("Label1"));
    QCOMPARE(label->text(), QStringLiteral("Obiettivo"));
    QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignBottom);
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->palette().color(QPalette::WindowText), colours::maroon);
    QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::WindowText), colours::maroon);
    QCOMPARE(label->palette().color(QPalette::Window), colours::paleYellow);

    QCOMPARE(design.control(QStringLiteral("Shape3"))->parentWidget(),
             design.control(QStringLiteral("Shape1")));
    QCOMPARE(design.control(QStringLiteral("Picture1"))->palette().color(QPalette::Window),
             colours::violet);

    // A label without an alignment stands left and top, wrapped, in the parent's font.
    auto *plain = design.control<QLabel>(QStringLiteral("Label2"));
    QCOMPARE(plain->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(plain->wordWrap());
    QCOMPARE(plain->font(), client.font());
    QVERIFY(plain->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!label->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto *box = design.control<QFrame>(QStringLiteral("Frame2"));
    QCOMPARE(plain->parentWidget(), box);
    QCOMPARE(box->frameShape(), QFrame::Box);
    QCOMPARE(box->palette().color(QPalette::Window), colours::aqua);
    QVERIFY(!qobject_cast<QGroupBox *>(box));

    auto *nameBox = design.control<QLineEdit>(QStringLiteral("txtNome"));
    QCOMPARE(nameBox->font().pointSizeF(), 21.75);
    QCOMPARE(nameBox->alignment(), Qt::AlignCenter);
    QCOMPARE(nameBox->palette().color(QPalette::Text), colours::darkRed);
    QCOMPARE(nameBox->palette().color(QPalette::Base), colours::lightPink);

    // Later rows lie in front of earlier ones of the same parent.
    const QObjectList children = client.children();
    QVERIFY(children.indexOf(frame) < children.indexOf(two));
    QVERIFY(children.indexOf(two) < children.indexOf(design.control(QStringLiteral("Picture1"))));
}

void TestDesignTable::layoutRegistersInTableOrder()
{
    QWidget client;
    auto *layout = new ProportionalLayout(&client, QSizeF(6000, 3600));
    DesignBuilder design(&client, layout, &client);
    design.build(sample);

    const char *order[] = {"Frame1", "Option1(0)", "Label9(0)", "Option1(1)", "optOK",
                           "Label1", "Shape1", "Shape3", "Picture1", "Frame2", "Label2", "txtNome"};
    for (int i = 0; i < int(std::size(order)); ++i) {
        QWidget *w = design.control(QString::fromUtf8(order[i]));
        QCOMPARE(layout->tableIndexOf(w), i);
        QCOMPARE(layout->designRect(w), sample[i].twips);
    }

    // At twice the design size every control sits at its doubled rectangle inside its parent;
    // the docked area takes the full height at the right edge.
    client.resize(800, 480);
    layout->applyLayout();
    QCOMPARE(design.control(QStringLiteral("Frame1"))->geometry(), QRect(40, 40, 400, 320));
    QCOMPARE(design.control(QStringLiteral("Option1(0)"))->geometry(), QRect(20, 56, 320, 120));
    QCOMPARE(design.control(QStringLiteral("Shape3"))->geometry(), QRect(13, 13, 27, 27));
    QCOMPARE(design.control(QStringLiteral("Picture1"))->geometry(), QRect(667, 0, 133, 480));
}

// A fixed dialog has no layout: controls go to their rectangle at the screen's scale, once.
void TestDesignTable::fixedScreenPlacesAtTwips()
{
    QWidget dialog;
    DesignBuilder design(&dialog, nullptr, &dialog);
    design.build(sample);
    const TwipsScale scale = TwipsScale::of(&dialog);
    QCOMPARE(design.control(QStringLiteral("Label1"))->geometry(),
             scale.toPixels(QRectF(300, 2900, 5000, 400)));
    QCOMPARE(design.control(QStringLiteral("Option1(0)"))->geometry(),
             scale.toPixels(QRectF(150, 420, 2400, 900)));
}

QTEST_MAIN(TestDesignTable)
#include "tst_design_table.moc"
