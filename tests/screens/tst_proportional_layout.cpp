// Proportional layout: a screen designed in twips stretched with its window, and the twips scale.
#include "screens/proportional_layout.h"
#include "screens/text_fit.h"
#include "screens/twips.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

// The caption search as it was before it learnt to start from a guess: halving between 60% of
// the scaled size and the scaled size, on the quarter-point grid. The search in text_fit must
// come to the same size in every case.
double halvingQuarterPoints(double points)
{
    return std::floor(points * 4) / 4;
}

QFont halvingWithPoints(const QFont &font, double points)
{
    QFont f(font);
    f.setPointSizeF(qMax(1.0, halvingQuarterPoints(points)));
    return f;
}

QFont halvingFittedFont(const CaptionBox &box, const QFont &scaled, double smallest)
{
    if (captionFits(box, scaled))
        return scaled;
    const double full = scaled.pointSizeF();
    if (full <= 0)
        return scaled;
    double fits = halvingQuarterPoints(full * smallest);
    if (!captionFits(box, halvingWithPoints(scaled, fits)))
        return halvingWithPoints(scaled, fits);
    double tooLarge = full;
    if (!(box.flags & Qt::TextWordWrap)) {
        const QRect need = QFontMetrics(scaled).boundingRect(box.area, box.flags, box.text);
        if (need.width() > 0 && need.height() > 0) {
            const double guess = halvingQuarterPoints(
                full * qMin(double(box.area.width()) / need.width(),
                            double(box.area.height()) / need.height()));
            if (guess > fits && guess < tooLarge)
                (captionFits(box, halvingWithPoints(scaled, guess)) ? fits : tooLarge) = guess;
        }
    }
    while (tooLarge - fits > 0.25) {
        const double middle = halvingQuarterPoints((fits + tooLarge) / 2);
        if (middle <= fits)
            break;
        (captionFits(box, halvingWithPoints(scaled, middle)) ? fits : tooLarge) = middle;
    }
    return halvingWithPoints(scaled, fits);
}

// Part of the main screen's design, client area 11910 x 8340 twips. Every value is a whole number
// of pixels at 96 dpi (15 twips a pixel), so the doubled screen can be checked pixel for pixel.
struct DesignRow {
    const char *name;
    const char *parent;  // nullptr: the client area
    QRectF rect;         // twips, relative to the parent
};
const DesignRow mainDesign[] = {
    {"fraTitolo", nullptr, {0, 0, 11745, 1800}},
    {"lblNomeOperazione", "fraTitolo", {600, 120, 10500, 1005}},
    {"Shape1", nullptr, {150, 2100, 11385, 990}},
    {"Label1", nullptr, {2400, 2160, 9000, 450}},
    {"Frame1", nullptr, {300, 3615, 4050, 3645}},
    {"Option1(0)", "Frame1", {120, 360, 3600, 900}},
    {"Option1(1)", "Frame1", {120, 1410, 3600, 900}},
    {"Frame2", nullptr, {4440, 3615, 4050, 3645}},
    {"Option2(0)", "Frame2", {135, 360, 3600, 750}},
    {"Frame3", nullptr, {8595, 3615, 2925, 3660}},
    {"Option3(0)", "Frame3", {90, 360, 2745, 1215}},
    {"Option3(1)", nullptr, {8685, 5565, 2775, 1575}},
    {"Label5", nullptr, {270, 7440, 11445, 705}},
};
const QSizeF mainDesignSize(11910, 8340);

// A screen built from the design table: frames are QFrames, buttons QPushButtons, the rest
// labels, each with a design font.
struct Screen {
    QWidget window;
    QWidget *client = new QWidget(&window);
    ProportionalLayout *layout = new ProportionalLayout(client, mainDesignSize);
    QList<QWidget *> controls;

    Screen()
    {
        window.resize(1700, 1200);
        for (const DesignRow &row : mainDesign) {
            QWidget *parent = row.parent ? client->findChild<QWidget *>(row.parent) : client;
            QWidget *w;
            const QString name = QString::fromLatin1(row.name);
            if (name.startsWith("fra") || name.startsWith("Frame"))
                w = new QFrame(parent);
            else if (name.startsWith("Option"))
                w = new QPushButton(name, parent);
            else
                w = new QLabel(name, parent);
            w->setObjectName(name);
            QFont font("Arial", name == "lblNomeOperazione" ? 36 : 14);
            font.setBold(true);
            w->setFont(font);
            layout->addControl(w, row.rect);
            controls.append(w);
        }
        layout->captureLayout();
        window.show();
    }

    QWidget *control(const char *name) const { return client->findChild<QWidget *>(name); }
    void resizeClient(QSize size) { client->setGeometry(QRect(QPoint(0, 0), size)); }
    QList<QRect> geometries() const
    {
        QList<QRect> result;
        for (QWidget *w : controls)
            result.append(w->geometry());
        return result;
    }
};

QSize pixels(QSizeF twips) { return TwipsScale(96, 96).toPixels(twips); }

}  // namespace

class TestProportionalLayout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The screens are checked at the usual 96 dpi, where a pixel is 15 twips.
        QCOMPARE(TwipsScale::ofScreen(nullptr).dpiX(), 96.0);
    }

    void twipsToPixels_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("pixels");
        QTest::newRow("an inch at 96 dpi") << 96.0 << 1440.0 << 96.0;
        QTest::newRow("a pixel at 96 dpi") << 96.0 << 15.0 << 1.0;
        QTest::newRow("main screen width") << 96.0 << 11910.0 << 794.0;
        QTest::newRow("an inch at 120 dpi") << 120.0 << 1440.0 << 120.0;
        QTest::newRow("a pixel at 120 dpi") << 120.0 << 12.0 << 1.0;
        QTest::newRow("an inch at 144 dpi") << 144.0 << 1440.0 << 144.0;
        QTest::newRow("a fraction") << 96.0 << 2796.0 << 186.4;
    }
    void twipsToPixels()
    {
        QFETCH(double, dpi);
        QFETCH(double, twips);
        QFETCH(double, pixels);
        const TwipsScale scale(dpi, dpi);
        QCOMPARE(scale.toPixelsX(twips), pixels);
        QCOMPARE(scale.toPixelsY(twips), pixels);
        QCOMPARE(scale.toTwipsX(pixels), twips);
    }

    void twipsRectanglesRoundEdgeByEdge()
    {
        // The report screen's four buttons, 2796 twips wide side by side: 186.4 pixels each.
        const TwipsScale scale(96, 96);
        QList<QRect> row;
        for (int i = 0; i < 4; ++i)
            row.append(scale.toPixels(QRectF(72 + i * 2796, 45, 2796, 720)));
        for (int i = 1; i < 4; ++i)
            QCOMPARE(row.at(i).left(), row.at(i - 1).left() + row.at(i - 1).width());
        QCOMPARE(row.first().left(), 5);                            // 4.8
        QCOMPARE(row.last().left() + row.last().width(), 750);     // 749.6
        QCOMPARE(row.first().height(), 48);
        QCOMPARE(scale.toPixels(QSizeF(11910, 8340)), QSize(794, 556));
        QCOMPARE(scale.toPixels(QPointF(7.4, 7.6)), QPoint(0, 1));
        QCOMPARE(snapToPixels(QRectF(0.6, 0.4, -3, 2)), QRect(1, 0, 0, 2));
    }

    void twipsScaleOfAWidgetIsItsScreens()
    {
        QWidget w;
        QVERIFY(w.screen());
        const TwipsScale scale = TwipsScale::of(&w);
        QCOMPARE(scale.dpiX(), w.screen()->logicalDotsPerInchX());
        QCOMPARE(scale.dpiY(), w.screen()->logicalDotsPerInchY());
    }

    void ratiosAreFractionsOfTheDesignClientSize()
    {
        Screen s;
        const QList<ControlRatio> &ratios = s.layout->layoutRatios();
        QCOMPARE(ratios.size(), qsizetype(std::size(mainDesign)));
        int i = 0;
        for (const DesignRow &row : mainDesign) {
            // A control inside a frame is divided by the screen's size too, not the frame's.
            const ControlRatio expected{float(row.rect.width() / 11910),
                                        float(row.rect.height() / 8340),
                                        float(row.rect.top() / 8340),
                                        float(row.rect.left() / 11910)};
            QCOMPARE(s.layout->tableIndexOf(s.control(row.name)), i);
            QCOMPARE(ratios.at(i), expected);
            ++i;
        }
    }

    void doubledScreenDoublesEveryControlAndItsFont()
    {
        Screen s;
        s.resizeClient(pixels(mainDesignSize));
        QCOMPARE(s.client->size(), QSize(794, 556));
        const QList<QRect> design = s.geometries();
        QList<double> points;
        for (QWidget *w : s.controls)
            points.append(w->font().pointSizeF());
        // At the design size every control stands at its design rectangle in its design font.
        for (int i = 0; i < s.controls.size(); ++i)
            QCOMPARE(design.at(i), TwipsScale(96, 96).toPixels(mainDesign[i].rect));
        QCOMPARE(s.control("lblNomeOperazione")->font().pointSizeF(), 36.0);
        QCOMPARE(s.control("Label1")->font().pointSizeF(), 14.0);
        QCOMPARE(s.layout->fontScale(), 1.0);

        s.resizeClient(pixels(QSizeF(23820, 16680)));
        QCOMPARE(s.client->size(), QSize(1588, 1112));
        for (int i = 0; i < s.controls.size(); ++i) {
            const QRect d = design.at(i);
            QCOMPARE(s.controls.at(i)->geometry(),
                     QRect(2 * d.x(), 2 * d.y(), 2 * d.width(), 2 * d.height()));
            // Plain frames draw no text; their font is left alone.
            const bool text = s.controls.at(i)->inherits("QLabel")
                              || s.controls.at(i)->inherits("QAbstractButton");
            QCOMPARE(s.controls.at(i)->font().pointSizeF(), (text ? 2 : 1) * points.at(i));
            QVERIFY(s.controls.at(i)->font().bold());
        }
        QCOMPARE(s.control("Frame1")->geometry(), QRect(40, 482, 540, 486));
        QCOMPARE(s.control("lblNomeOperazione")->font().pointSizeF(), 72.0);

        // Back to the design size: the design fonts again, not a drift from the doubled ones.
        s.resizeClient(pixels(mainDesignSize));
        for (int i = 0; i < s.controls.size(); ++i)
            QCOMPARE(s.controls.at(i)->font().pointSizeF(), points.at(i));
    }

    void fontsFollowTheNarrowerStretch_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<double>("points");  // Label1's font, 14 points at the design size
        QTest::newRow("half") << QSize(397, 278) << 7.0;
        QTest::newRow("wide and low") << QSize(1588, 556) << 14.0;
        QTest::newRow("narrow and tall") << QSize(397, 1112) << 7.0;
        QTest::newRow("a third larger") << QSize(1059, 2000) << 18.5;
    }
    void fontsFollowTheNarrowerStretch()
    {
        QFETCH(QSize, client);
        QFETCH(double, points);
        Screen s;
        s.resizeClient(client);
        QCOMPARE(s.control("Label1")->font().pointSizeF(), points);
        // Minimised there is nothing to read: the fonts stay as they were.
        s.resizeClient(QSize(0, 0));
        QCOMPARE(s.control("Label1")->font().pointSizeF(), points);
    }

    void captionTooLongIsShrunkNotCut_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("shrunk");    // smaller than the scaled font
        QTest::addColumn<bool>("atFloor");   // at 60% of it, and still too long
        const QString summary = QStringLiteral("Obiettivo n.3:     CALCOLO CASUALE DEL RISULTATO");
        QTest::newRow("fits") << QStringLiteral("Obiettivo n.3") << false << false << false;
        QTest::newRow("a little too wide") << summary << false << true << false;
        QTest::newRow("wrapped onto too many lines") << summary + summary << true << true << false;
        QTest::newRow("a word wider than the box")
            << QStringLiteral("SUPERCALIFRAGILISTICHESPIRALIDOSO") << true << true << false;
        QTest::newRow("far too long") << summary + summary + summary << false << true << true;
    }
    void captionTooLongIsShrunkNotCut()
    {
        QFETCH(QString, caption);
        QFETCH(bool, wrap);
        QFETCH(bool, shrunk);
        QFETCH(bool, atFloor);

        QWidget client;
        auto *layout = new ProportionalLayout(&client, QSizeF(6000, 3000));
        auto *label = new QLabel(QStringLiteral("Obiettivo: "), &client);
        label->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
        label->setWordWrap(wrap);
        layout->addControl(label, QRectF(300, 300, 5400, wrap ? 960 : 480));
        client.resize(800, 400);   // twice the design: 30 points
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QCOMPARE(label->font().pointSizeF(), 30.0);

        // The screen writes a new caption: it is measured before it is painted.
        label->setText(caption);
        client.repaint();
        const double size = label->font().pointSizeF();
        QVERIFY(label->font().bold());
        QCOMPARE(size < 30.0, shrunk);
        QVERIFY2(size >= 30.0 * 0.6, qPrintable(QString::number(size)));
        QCOMPARE(qAbs(size - 18.0) < 0.01, atFloor);
        const QFontMetrics metrics(label->font());
        const QRect need = metrics.boundingRect(label->contentsRect(),
                                                int(label->alignment()) | (wrap ? Qt::TextWordWrap : 0),
                                                caption);
        const bool fits = need.width() <= label->contentsRect().width()
                          && need.height() <= label->contentsRect().height();
        QCOMPARE(fits, !atFloor);
        if (shrunk && !atFloor) {
            // The largest font that fits, to within the steps it is searched in.
            QFont larger = label->font();
            larger.setPointSizeF(qMin(30.0, size * 1.06 + 0.25));
            const QRect largerNeed = QFontMetrics(larger).boundingRect(
                label->contentsRect(), int(label->alignment()) | (wrap ? Qt::TextWordWrap : 0),
                caption);
            QVERIFY(largerNeed.width() > label->contentsRect().width()
                    || largerNeed.height() > label->contentsRect().height());
        }

        // A short caption again grows back to the scaled font.
        label->setText(QStringLiteral("Obiettivo"));
        client.repaint();
        QCOMPARE(label->font().pointSizeF(), 30.0);
    }

    // The search for the largest font a caption fits in, against the halving search it replaced,
    // over the screens' own captions and a few harder ones, in boxes from roomy to hopeless:
    // one line and wrapped, at the scaled sizes the screens reach, and off the quarter-point grid.
    void fitSearchComesToTheHalvingSearchsSize_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        const int wrapped = Qt::AlignCenter | Qt::TextWordWrap;
        const int oneLine = Qt::AlignLeft | Qt::AlignVCenter;
        const struct {
            const char *name;
            const char *caption;
            int flags;
            const char *family;
            bool bold;
        } rows[] = {
            {"button", "Cambia gli obiettivi", wrapped, "Arial", true},
            {"objective", "3. Calcolo del risultato o di un termine", wrapped, "Arial", true},
            {"level", "4. Numeri da    1 a 99", wrapped, "Arial", true},
            {"subtitle", " VERNADIO CON NUMERI INTERI", wrapped, "Arial", true},
            {"summary", "Obiettivo n.3: CALCOLO CASUALE DEL RISULTATO O DEL TERMINE", oneLine,
             "Arial", true},
            {"title", "OPERAZIONI.1", oneLine, "Arial", true},
            {"long word", "SUPERCALIFRAGILISTICHESPIRALIDOSO", wrapped, "Arial", true},
            {"name", "NICOLÒ D'ALÌ", wrapped, "Arial", false},
            {"sum", "128 + 37 = 165", oneLine, "DejaVu Sans", false},
            {"sentence", "Scegli il tuo nome; se non c'è, scegli Nuovo nome", wrapped,
             "DejaVu Sans", true},
            {"digits", "9", wrapped, "Arial", true},
        };
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromUtf8(row.caption) << row.flags
                                    << QString::fromLatin1(row.family) << row.bold;
    }
    void fitSearchComesToTheHalvingSearchsSize()
    {
        QFETCH(QString, caption);
        QFETCH(int, flags);
        QFETCH(QString, family);
        QFETCH(bool, bold);

        const double sizes[] = {9, 12.25, 16.25, 18.25, 19.5, 24.5, 27.5, 37.75, 65.5, 13.1};
        const double widths[] = {1.02, 0.9, 0.77, 0.62, 0.5, 0.37, 0.24};
        const double heights[] = {0.85, 1.0, 1.2, 1.9, 2.4, 3.3};
        int shrunk = 0;
        int atFloor = 0;
        for (const double points : sizes) {
            QFont scaled(family);
            scaled.setBold(bold);
            scaled.setPointSizeF(points);
            // The box in proportion to the caption on one line in the scaled font.
            const QSize line = QFontMetrics(scaled).size(Qt::TextSingleLine, caption);
            for (const double w : widths) {
                for (const double h : heights) {
                    CaptionBox box;
                    box.text = caption;
                    box.flags = flags;
                    box.area = QRect(7, 5, qRound(line.width() * w), qRound(line.height() * h));
                    box.valid = true;
                    for (const double smallest : {0.6, 0.3, 1.0}) {
                        if (smallest != 0.6 && points != 24.5)
                            continue;
                        const QFont expected = halvingFittedFont(box, scaled, smallest);
                        const QFont found = fittedFont(box, scaled, smallest);
                        QVERIFY2(found == expected,
                                 qPrintable(QStringLiteral("%1 pt in %2x%3, down to %4: %5 pt, "
                                                           "not %6 pt")
                                                .arg(points).arg(box.area.width())
                                                .arg(box.area.height()).arg(smallest)
                                                .arg(found.pointSizeF())
                                                .arg(expected.pointSizeF())));
                        const double least = std::floor(points * smallest * 4) / 4;
                        if (expected.pointSizeF() < points && expected.pointSizeF() > least)
                            ++shrunk;
                        else if (expected.pointSizeF() == least && least < points)
                            ++atFloor;
                    }
                }
            }
        }
        // The table reaches both ends of the search, not only captions that fit at once.
        QVERIFY2(shrunk >= 20, qPrintable(QString::number(shrunk)));
        QVERIFY2(atFloor >= 5, qPrintable(QString::number(atFloor)));
    }

    // A window shown maximized is laid out at its restored size first, then at the size the
    // window manager gives it: its captions are fitted once, at the size shown, before the first
    // paint, to the same fonts as a window brought to that size another way.
    void maximisedWindowFitsItsFontsOnceAtTheShownSize()
    {
        struct FontSizes : QObject {
            QList<double> points;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::FontChange)
                    points.append(static_cast<QWidget *>(watched)->font().pointSizeF());
                return false;
            }
        };
        // As the screens are made: the layout on the main window's client area.
        const auto build = [](QMainWindow &window, QLabel *&label, QLabel *&shrunk) {
            auto *client = new QWidget;
            window.setCentralWidget(client);
            auto *layout = new ProportionalLayout(client, QSizeF(6000, 3000));
            label = new QLabel(QStringLiteral("Le tue scelte"), client);
            label->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
            layout->addControl(label, QRectF(300, 300, 5400, 600));
            shrunk = new QLabel(QStringLiteral("Cambia gli obiettivi"), client);
            shrunk->setWordWrap(true);
            shrunk->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
            layout->addControl(shrunk, QRectF(300, 1200, 2000, 300));
            layout->captureLayout();
        };

        QMainWindow window;
        QLabel *label = nullptr;
        QLabel *shrunk = nullptr;
        build(window, label, shrunk);
        FontSizes labelSizes;
        FontSizes shrunkSizes;
        label->installEventFilter(&labelSizes);
        shrunk->installEventFilter(&shrunkSizes);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.size().width() > 600);
        QCoreApplication::processEvents();

        // The same screen brought to that size while shown normally.
        QMainWindow other;
        QLabel *otherLabel = nullptr;
        QLabel *otherShrunk = nullptr;
        build(other, otherLabel, otherShrunk);
        other.resize(window.size());
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QCOMPARE(label->font(), otherLabel->font());
        QCOMPARE(shrunk->font(), otherShrunk->font());
        // The one caption in its scaled font, the other shrunk to fit.
        const double scale = window.findChild<ProportionalLayout *>()->fontScale();
        QVERIFY(scale > 1.5);
        QCOMPARE(label->font().pointSizeF(), std::floor(15 * scale * 4) / 4);
        QVERIFY2(shrunk->font().pointSizeF() < std::floor(18 * scale * 4) / 4,
                 qPrintable(QStringLiteral("%1 pt at %2 in %3x%4").arg(shrunk->font().pointSizeF())
                                .arg(scale).arg(shrunk->width()).arg(shrunk->height())));
        QCOMPARE(label->grab().toImage(), otherLabel->grab().toImage());
        QCOMPARE(shrunk->grab().toImage(), otherShrunk->grab().toImage());
        // One font each, the one shown: none for the restored size nobody saw.
        QCOMPARE(labelSizes.points, QList<double>{label->font().pointSizeF()});
        QCOMPARE(shrunkSizes.points, QList<double>{shrunk->font().pointSizeF()});
    }

    void fontGivenByTheScreenLaterIsTheNewDesignFont()
    {
        QWidget client;
        auto *layout = new ProportionalLayout(&client, QSizeF(6000, 3000));
        auto *frame = new QGroupBox(QStringLiteral("LIVELLI"), &client);
        frame->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
        auto *button = new QPushButton(QStringLiteral("Avanti"), frame);
        button->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        layout->addControl(frame, QRectF(0, 0, 6000, 3000));
        layout->addControl(button, QRectF(300, 600, 3000, 1200));
        client.resize(800, 400);   // twice the design
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QCOMPARE(frame->font().pointSizeF(), 24.0);
        QCOMPARE(button->font().pointSizeF(), 28.0);

        // The screen gives the frame a new font: that is its design font from now on, and its
        // children, which have fonts of their own, keep them.
        frame->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        QCOMPARE(button->font().pointSizeF(), 28.0);
        client.resize(801, 400);
        QCOMPARE(frame->font().pointSizeF(), 18.0);
        QCOMPARE(button->font().pointSizeF(), 28.0);

        // Given while shown, it is scaled before it is painted.
        button->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        client.repaint();
        QCOMPARE(button->font().pointSizeF(), 20.0);
        client.resize(1200, 600);
        QCOMPARE(button->font().pointSizeF(), 30.0);
    }

    void minimiseAndRestoreGiveBackTheFirstLayout()
    {
        Screen s;
        s.resizeClient(QSize(1280, 900));
        const QList<QRect> first = s.geometries();

        // A minimised client is 0 x 0: every control shrinks to nothing at its parent's origin.
        s.resizeClient(QSize(0, 0));
        for (QWidget *w : s.controls)
            QCOMPARE(w->geometry(), QRect(0, 0, 0, 0));
        for (QSize odd : {QSize(1, 1), QSize(333, 777), QSize(1917, 1033), QSize(801, 559)})
            s.resizeClient(odd);
        s.resizeClient(QSize(1280, 900));
        QCOMPARE(s.geometries(), first);
    }

    void maximisedWindowMinimisedAndRestored()
    {
        QWidget screen;
        auto *layout = new ProportionalLayout(&screen, mainDesignSize);
        QList<QWidget *> controls;
        for (const DesignRow &row : mainDesign) {
            if (row.parent)
                continue;
            auto *w = new QLabel(QString::fromLatin1(row.name), &screen);
            layout->addControl(w, row.rect);
            controls.append(w);
        }
        layout->captureLayout();
        screen.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QTRY_VERIFY(screen.windowState() & Qt::WindowMaximized);
        QList<QRect> first;
        for (QWidget *w : controls)
            first.append(w->geometry());

        screen.showMinimized();
        QTest::qWait(20);
        screen.showMaximized();
        QTRY_VERIFY(screen.windowState() & Qt::WindowMaximized);
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls.at(i)->geometry(), first.at(i));
        // The frame of the maximised window scales the design, it does not keep it.
        QCOMPARE(controls.first()->width(), qRound(screen.width() * 11745.0 / 11910));
    }

    void controlInsideAFrameKeepsItsPlaceInTheFrame_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("design") << QSize(794, 556);
        QTest::newRow("double") << QSize(1588, 1112);
        QTest::newRow("wide") << QSize(1920, 600);
        QTest::newRow("tall") << QSize(500, 1100);
        QTest::newRow("odd") << QSize(1001, 707);
        QTest::newRow("small") << QSize(317, 211);
    }
    void controlInsideAFrameKeepsItsPlaceInTheFrame()
    {
        QFETCH(QSize, client);
        Screen s;
        s.resizeClient(client);
        for (const DesignRow &row : mainDesign) {
            if (!row.parent)
                continue;
            QWidget *child = s.control(row.name);
            QWidget *frame = s.control(row.parent);
            QCOMPARE(child->parentWidget(), frame);
            QRectF frameDesign;
            for (const DesignRow &r : mainDesign) {
                if (QLatin1String(r.name) == QLatin1String(row.parent))
                    frameDesign = r.rect;
            }
            // The same fraction of the frame as in the design, to the pixel.
            const double fx = frame->width() / frameDesign.width();
            const double fy = frame->height() / frameDesign.height();
            QVERIFY2(qAbs(child->x() - row.rect.left() * fx) <= 1.0, row.name);
            QVERIFY2(qAbs(child->y() - row.rect.top() * fy) <= 1.0, row.name);
            QVERIFY2(qAbs(child->width() - row.rect.width() * fx) <= 1.0, row.name);
            QVERIFY2(qAbs(child->height() - row.rect.height() * fy) <= 1.0, row.name);
            QVERIFY2(frame->rect().contains(child->geometry()), row.name);
        }
    }

    void timersMenuItemsAndLinesAreNeverMoved()
    {
        Screen s;
        QTimer timer;
        QAction menuItem("Stampa schede");
        auto *line = new QWidget(s.client);
        line->setObjectName("Line3");
        line->setGeometry(10, 20, 30, 2);
        s.layout->addUnscaled(&timer);
        s.layout->addUnscaled(&menuItem);
        s.layout->addUnscaled(line);
        s.layout->captureLayout();

        for (QSize size : {QSize(1588, 1112), QSize(0, 0), QSize(640, 480)}) {
            s.resizeClient(size);
            QCOMPARE(line->geometry(), QRect(10, 20, 30, 2));
        }
        for (QObject *unplaced : {static_cast<QObject *>(&timer), static_cast<QObject *>(&menuItem),
                                  static_cast<QObject *>(line)}) {
            const int index = s.layout->tableIndexOf(unplaced);
            QVERIFY(index >= 0);
            QCOMPARE(s.layout->layoutRatios().at(index), ControlRatio{});
        }
        // A control that goes away is skipped from then on.
        delete s.control("Option1(1)");
        s.resizeClient(QSize(900, 700));
        QVERIFY(qAbs(s.control("Frame1")->width() - 900 * 4050.0 / 11910) <= 1.0);
    }

    void menuBarOnTheLayoutIsNotClientArea()
    {
        Screen s;
        auto *menuBar = new QMenuBar(s.client);
        menuBar->addMenu("Visualizza operazioni eseguite");
        s.layout->setMenuBar(menuBar);
        menuBar->show();
        const int barHeight = menuBar->heightForWidth(794);
        QVERIFY(barHeight > 0);
        QSignalSpy applied(s.layout, &ProportionalLayout::layoutApplied);
        s.resizeClient(QSize(794, 556 + barHeight));
        QCOMPARE(applied.last().at(0).toSize(), QSize(794, 556));
        // Controls on the client start under the menu bar; those inside frames do not move with it.
        QCOMPARE(s.control("Frame1")->geometry(), QRect(20, 241 + barHeight, 270, 243));
        QCOMPARE(s.control("Option1(0)")->geometry(), QRect(8, 24, 240, 60));
    }

    void screenOwnMovesLastUntilTheNextResize()
    {
        Screen s;
        s.resizeClient(QSize(1000, 700));
        QWidget *frame2 = s.control("Frame2");
        const QRect scaled = frame2->geometry();
        // The screen stacks a panel on another, as the exercise screen does after each layout.
        frame2->move(s.control("Frame1")->pos());
        s.control("Label1")->hide();
        s.control("Label1")->show();
        QCoreApplication::sendPostedEvents();
        QTest::qWait(10);
        QCOMPARE(frame2->pos(), s.control("Frame1")->pos());

        s.resizeClient(QSize(1001, 700));
        s.resizeClient(QSize(1000, 700));
        QCOMPARE(frame2->geometry(), scaled);
    }

    void everyLayoutIsAnnounced()
    {
        Screen s;
        QSignalSpy applied(s.layout, &ProportionalLayout::layoutApplied);
        s.resizeClient(QSize(900, 600));
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.last().at(0).toSize(), QSize(900, 600));
        s.resizeClient(QSize(900, 600));
        QCOMPARE(applied.size(), 1);

        // applyLayout places again at the same size, undoing the screen's own moves.
        QWidget *label = s.control("Label5");
        const QRect scaled = label->geometry();
        label->move(0, 0);
        s.layout->applyLayout();
        QCOMPARE(applied.size(), 2);
        QCOMPARE(label->geometry(), scaled);
    }

    void dockedControlsKeepToTheirEdge()
    {
        Screen s;
        auto *left = new QWidget(s.client);
        auto *right = new QWidget(s.client);
        // The curtain: two panels, each half the window wide when captured.
        s.layout->addControl(left, QRectF(0, 0, 5955, 8340), ProportionalLayout::Dock::Left);
        s.layout->addControl(right, QRectF(5955, 0, 5955, 8340), ProportionalLayout::Dock::Right);
        s.resizeClient(QSize(1000, 600));
        QCOMPARE(left->geometry(), QRect(0, 0, 500, 600));
        QCOMPARE(right->geometry(), QRect(500, 0, 500, 600));

        s.layout->setDockedWidth(left, 120);
        s.layout->setDockedWidth(right, 120);
        QCOMPARE(left->geometry(), QRect(0, 0, 120, 600));
        QCOMPARE(right->geometry(), QRect(880, 0, 120, 600));

        // A later resize gives them their captured share again.
        s.resizeClient(QSize(800, 400));
        QCOMPARE(left->geometry(), QRect(0, 0, 400, 400));
        QCOMPARE(right->geometry(), QRect(400, 0, 400, 400));
    }

    void captureTakesTheDesignAsItIsThen()
    {
        QWidget window;
        auto *client = new QWidget(&window);
        auto *layout = new ProportionalLayout(client, mainDesignSize);
        auto *a = new QLabel("a", client);
        auto *b = new QLabel("b", client);
        layout->addControl(a, QRectF(0, 0, 1191, 834));
        layout->addControl(b, QRectF(0, 0, 1191, 834));
        // Changed before the capture: counts. After it: only from the next capture.
        layout->setDesignRect(a, QRectF(0, 0, 2382, 834));
        layout->captureLayout();
        layout->setDesignRect(b, QRectF(0, 0, 2382, 834));
        // A control registered after the capture is captured as it comes.
        auto *c = new QLabel("c", client);
        layout->addControl(c, QRectF(5955, 4170, 1191, 834));

        window.show();
        client->setGeometry(0, 0, 1000, 500);
        QCOMPARE(a->geometry(), QRect(0, 0, 200, 50));
        QCOMPARE(b->geometry(), QRect(0, 0, 100, 50));
        QCOMPARE(c->geometry(), QRect(500, 250, 100, 50));
        QCOMPARE(layout->sizeHint(), QSize(794, 556));
    }

    void firstLayoutCapturesWhenTheScreenDidNot()
    {
        QWidget client;
        auto *layout = new ProportionalLayout(&client, QSizeF(1500, 1500));
        auto *label = new QLabel("x", &client);
        layout->addControl(label, QRectF(150, 300, 750, 150));
        QVERIFY(!layout->isCaptured());
        client.resize(100, 100);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QVERIFY(layout->isCaptured());
        QCOMPARE(label->geometry(), QRect(10, 20, 50, 10));
    }
};

QTEST_MAIN(TestProportionalLayout)
#include "tst_proportional_layout.moc"
