#include "screens/main_screen.h"

#include "core/drill_settings.h"
#include "core/objectives_file.h"
#include "input/button_panel.h"
#include "input/scan_ring.h"
#include "screens/design.h"
#include "screens/proportional_layout.h"
#include "screens/small_screens.h"
#include "screens/twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

namespace {

const QColor lightYellow(255, 255, 192);
const QColor peach(255, 224, 192);
const QColor orange(255, 192, 128);
const QColor darkBlue(0, 0, 192);
const QColor red(255, 0, 0);
const QColor darkRed(192, 0, 0);
const QColor paleYellow(255, 255, 128);
const QColor violet(255, 128, 255);

constexpr double designWidth = 11910;
constexpr double designHeight = 8340;
// The curtain panels start at half the window's outer width each (client plus borders).
constexpr double curtainDesignWidth = (designWidth + 120) / 2;
constexpr double curtainStepTwips = 75;
constexpr double curtainEndTwips = 74;

// The three slots of the objectives frame and the four of the levels frame, in frame twips.
constexpr double objectiveTops[3] = {420, 1500, 2580};
constexpr double objectiveHeight = 960;
constexpr double levelTops[4] = {420, 1215, 2010, 2805};
constexpr double levelHeight = 720;
constexpr double buttonLeft = 150;
constexpr double buttonWidth = 3480;
constexpr double markerLeft = 3690;
constexpr double markerWidth = 240;

} // namespace

FrmInizio::FrmInizio(AppContext &context, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(context)
{
    setObjectName(QStringLiteral("frmInizio"));
    setAttribute(Qt::WA_DeleteOnClose);
    ctx_.registry.add(this);
    buildControls();
    buildMenus();

    // Loading, in this order.
    ctx_.state.operationMode = 5;
    prepareCurtains();
    layout_->captureLayout();
    label1_->setText(QStringLiteral("Obiettivo: "));
    label3_->setText(QStringLiteral("Livello: "));
    setWindowTitle(ctx_.state.exeBaseName);
    lblNomeOperazione_->setText(ctx_.state.exeBaseName);
    frame2_->setEnabled(false);
    frame3_->setEnabled(false);
    leggiLivelli(ctx_.state);
    showObjectivesSet();

    // A keyboard or switch user starts on the first objective on show.
    const int first = option1_->isAvailable(0) ? 0 : 3;
    option1_->focusButton(first);
}

void FrmInizio::buildControls()
{
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setBackground(client_, lightYellow);
    setCentralWidget(client_);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    const QString arial = QStringLiteral("Arial");

    // Title band
    auto *fraTitolo = makeFrame(client_, QStringLiteral("fraTitolo"), QString(), 12, lightYellow, darkRed);
    fraTitolo->setFlat(true);
    layout_->addControl(fraTitolo, QRectF(0, 0, 11745, 1800));
    auto *shape20 = new ShapeWidget(fraTitolo, QStringLiteral("Shape2(0)"),
                                    ShapeWidget::Kind::RoundedRectangle, peach);
    layout_->addControl(shape20, QRectF(1500, 60, 8745, 1680));
    auto *shape21 = new ShapeWidget(fraTitolo, QStringLiteral("Shape2(1)"),
                                    ShapeWidget::Kind::RoundedRectangle, orange);
    layout_->addControl(shape21, QRectF(1800, 150, 8145, 1500));
    lblNomeOperazione_ = makeLabel(fraTitolo, QStringLiteral("lblNomeOperazione"), QString(),
                                   designFont(arial, 48, true), darkBlue, QColor(),
                                   Qt::AlignHCenter | Qt::AlignVCenter);
    layout_->addControl(lblNomeOperazione_, QRectF(1800, 180, 8145, 1080));
    auto *label6 = makeLabel(fraTitolo, QStringLiteral("Label6"),
                             QStringLiteral(" VERNADIO CON NUMERI INTERI"),
                             designFont(arial, 20.25, true), darkBlue, QColor(),
                             Qt::AlignHCenter | Qt::AlignVCenter);
    layout_->addControl(label6, QRectF(1800, 1200, 8145, 450));

    // Summary band
    auto *shape1 = new ShapeWidget(client_, QStringLiteral("Shape1"),
                                   ShapeWidget::Kind::RoundedRectangle, lightYellow);
    layout_->addControl(shape1, QRectF(150, 2100, 11385, 990));
    auto *label7 = makeLabel(client_, QStringLiteral("Label7"), QStringLiteral("Le tue scelte"),
                             designFont(arial, 20.25, true), darkRed, QColor(),
                             Qt::AlignLeft | Qt::AlignVCenter);
    layout_->addControl(label7, QRectF(330, 2340, 2900, 510));
    label1_ = makeLabel(client_, QStringLiteral("Label1"), QString(), designFont(arial, 18, true),
                        darkRed, paleYellow, Qt::AlignLeft | Qt::AlignVCenter);
    label1_->setWordWrap(false);
    layout_->addControl(label1_, QRectF(3300, 2160, 8100, 435));
    label3_ = makeLabel(client_, QStringLiteral("Label3"), QString(), designFont(arial, 18, true),
                        darkRed, paleYellow, Qt::AlignLeft | Qt::AlignVCenter);
    label3_->setWordWrap(false);
    layout_->addControl(label3_, QRectF(3300, 2610, 8100, 435));

    // "Cambia gli obiettivi": drawn as the design's label, but a button of its own panel so the
    // keyboard and the switch reach it too.
    cambiaPanel_ = new ButtonPanel(QStringLiteral("lblCambiaOb"), this);
    cambiaPanel_->setShowsFocus(true);
    cambiaPanel_->setFocusColors(orange, lightYellow);
    PanelButton *cambia = cambiaPanel_->addButton(QStringLiteral("Cambia gli obiettivi"), client_);
    cambia->setObjectName(QStringLiteral("lblCambiaOb"));
    cambia->setFont(designFont(arial, 18, true));
    cambia->setCaptionColor(darkBlue);
    layout_->addControl(cambia, QRectF(300, 3150, 4050, 435));
    connect(cambiaPanel_, &ButtonPanel::pressed, this, [this](int) { cambiaObiettivi(); });

    // Objectives
    frame1_ = makeFrame(client_, QStringLiteral("Frame1"), QStringLiteral("OBIETTIVI"), 12, lightYellow, darkRed);
    layout_->addControl(frame1_, QRectF(300, 3615, 4050, 3645));
    frame1_->installEventFilter(this);
    option1_ = new ButtonPanel(QStringLiteral("Option1"), this);
    option1_->setShowsFocus(true);
    for (int i = 0; i < 6; ++i) {
        PanelButton *b = option1_->addButton(QString::fromUtf8(kObjectives[i].caption), frame1_);
        b->setFont(designFont(arial, i == 3 ? 14.25 : 13.5, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(buttonLeft, objectiveTops[i % 3], buttonWidth,
                                      objectiveHeight));
        label9_.append(makeMarker(frame1_, QStringLiteral("Label9(%1)").arg(i), lightYellow));
        layout_->addControl(label9_.last(), QRectF(markerLeft, objectiveTops[i % 3], markerWidth,
                                                   objectiveHeight));
    }
    // As designed, objectives 1 to 3 and their strips lie in front.
    for (int i = 3; i < 6; ++i) {
        option1_->button(i)->hide();
        label9_[i]->hide();
    }
    connect(option1_, &ButtonPanel::pressed, this, &FrmInizio::chooseObjectiveButton);

    // Levels
    frame2_ = makeFrame(client_, QStringLiteral("Frame2"), QStringLiteral("LIVELLI"), 12, lightYellow, darkRed);
    layout_->addControl(frame2_, QRectF(4440, 3615, 4050, 3645));
    option2_ = new ButtonPanel(QStringLiteral("Option2"), this);
    option2_->setShowsFocus(true);
    for (int i = 0; i < 4; ++i) {
        PanelButton *b = option2_->addButton(QString::fromUtf8(kLevels[i].caption), frame2_);
        b->setFont(designFont(arial, 14.25, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(buttonLeft, levelTops[i], buttonWidth, levelHeight));
        label10_.append(makeMarker(frame2_, QStringLiteral("Label10(%1)").arg(i), lightYellow));
        layout_->addControl(label10_.last(),
                            QRectF(markerLeft, levelTops[i], markerWidth, levelHeight));
    }
    connect(option2_, &ButtonPanel::pressed, this, &FrmInizio::chooseLevelButton);

    // "Avanti" in its frame; "Esci" on the form, so it stays usable while the frame is not.
    frame3_ = makeFrame(client_, QStringLiteral("Frame3"), QStringLiteral("OPERATIVITA'"), 12, lightYellow, darkRed);
    layout_->addControl(frame3_, QRectF(8595, 3615, 2925, 3660));
    option3_ = new ButtonPanel(QStringLiteral("Option3"), this);
    option3_->setShowsFocus(true);
    option3_->setFocusColors(orange, peach);
    PanelButton *avantiButton = option3_->addButton(QStringLiteral("Avanti"), frame3_);
    avantiButton->setFont(designFont(arial, 14.25, true));
    avantiButton->setCaptionColor(darkBlue);
    layout_->addControl(avantiButton, QRectF(90, 390, 2745, 1440));
    PanelButton *esciButton = option3_->addButton(QStringLiteral("Esci"), client_);
    esciButton->setFont(designFont(arial, 14.25, true));
    esciButton->setCaptionColor(darkBlue);
    layout_->addControl(esciButton, QRectF(8685, 5565, 2775, 1575));
    esciButton->raise();
    connect(option3_, &ButtonPanel::pressed, this, [this](int index) {
        if (index == 0)
            avanti();
        else
            esci();
    });

    ring_ = new ScanRing({option1_, option2_, option3_, cambiaPanel_}, this);

    // Credit line and the little green circle
    auto *label5 = makeLabel(client_, QStringLiteral("Label5"),
                             QStringLiteral("Il nuovo software di Lumerio"),
                             designFont(arial, 27.75, true), QColor(128, 64, 0), orange,
                             Qt::AlignHCenter | Qt::AlignVCenter);
    layout_->addControl(label5, QRectF(270, 7440, 11445, 705));
    auto *shape3 = new ShapeWidget(client_, QStringLiteral("Shape3"), ShapeWidget::Kind::Circle,
                                   QColor(0, 192, 0));
    layout_->addControl(shape3, QRectF(30, 7620, 210, 210));

    // The curtain, in front of everything
    picture2_ = new QWidget(client_);
    picture2_->setObjectName(QStringLiteral("Picture2"));
    setBackground(picture2_, violet);
    layout_->addControl(picture2_, QRectF(0, 0, curtainDesignWidth, designHeight),
                        ProportionalLayout::Dock::Left);
    picture1_ = new QWidget(client_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    setBackground(picture1_, violet);
    layout_->addControl(picture1_, QRectF(designWidth - curtainDesignWidth, 0, curtainDesignWidth,
                                          designHeight),
                        ProportionalLayout::Dock::Right);
    picture2_->raise();
    picture1_->raise();

    timerTendine_ = new QTimer(this);
    timerTendine_->setObjectName(QStringLiteral("TimerTendine"));
    timerTendine_->setInterval(5);
    layout_->addUnscaled(timerTendine_);
    connect(timerTendine_, &QTimer::timeout, this, &FrmInizio::curtainStep);
}

void FrmInizio::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(designFont(QStringLiteral("Arial"), 10, true));
    mnuSchede_ = bar->addAction(QStringLiteral("Stampa schede"));
    mnuSchede_->setObjectName(QStringLiteral("mnuSchede"));
    mnuSchede_->setEnabled(false);
    connect(mnuSchede_, &QAction::triggered, this, [this] {
        if (ctx_.openWorksheetScreen)
            ctx_.openWorksheetScreen(ctx_);
    });
    // The small screens run modally: they open once the menu's press has returned, so a
    // press through the accessibility interface is answered at once.
    mnuValutazione_ = bar->addAction(QStringLiteral("Valutazione"));
    mnuValutazione_->setObjectName(QStringLiteral("mnuValutazione"));
    connect(mnuValutazione_, &QAction::triggered, this, &FrmInizio::openEvaluationScale,
            Qt::QueuedConnection);
    mnuEsempi_ = bar->addAction(QStringLiteral("Esemplicazione"));
    mnuEsempi_->setObjectName(QStringLiteral("mnuEsempi"));
    connect(mnuEsempi_, &QAction::triggered, this, &FrmInizio::openExamples,
            Qt::QueuedConnection);
    mnuRegistro_ = bar->addAction(QStringLiteral("Registro"));
    mnuRegistro_->setObjectName(QStringLiteral("mnuRegistro"));
    connect(mnuRegistro_, &QAction::triggered, this, [this] {
        if (ctx_.openRecordScreen)
            ctx_.openRecordScreen(ctx_);
    });
    mnuInfo_ = bar->addAction(QStringLiteral("Abaout"));
    mnuInfo_->setObjectName(QStringLiteral("mnuInfo"));
    connect(mnuInfo_, &QAction::triggered, this, &FrmInizio::openAbout,
            Qt::QueuedConnection);
}

void FrmInizio::prepareCurtains()
{
    // The panels' design rectangles already hold half the outer width each; the timer starts.
    timerTendine_->start();
}

void FrmInizio::curtainStep()
{
    if (curtainOpen_)
        return;
    const TwipsScale scale = TwipsScale::of(this);
    const int step = qMax(1, qRound(scale.toPixelsX(curtainStepTwips)));
    const int w1 = picture1_->width() - step;
    const int w2 = picture2_->width() - step;
    // A width below zero cannot be set; the end test runs all the same.
    if (w1 >= 0) {
        layout_->setDockedWidth(picture1_, w1);
        if (w2 >= 0)
            layout_->setDockedWidth(picture2_, w2);
    }
    if (picture1_->width() <= scale.toPixelsX(curtainEndTwips))
        endCurtain();
}

void FrmInizio::endCurtain()
{
    timerTendine_->stop();
    mnuSchede_->setEnabled(true);
    // Once open the curtain stays open: a later resize must not bring the panels back.
    curtainOpen_ = true;
    picture1_->hide();
    picture2_->hide();
}

void FrmInizio::showObjectivesSet()
{
    const Integer set = ctx_.state.objectivesSet;
    if (set != 1 && set != 2)
        return;
    lblNomeOperazione_->setText(ctx_.state.exeBaseName + QStringLiteral(".%1").arg(set));
    frame1_->setTitle(QStringLiteral("OBIETTIVI %1").arg(set));
    const int front = set == 1 ? 0 : 3;
    const int back = set == 1 ? 3 : 0;
    for (int slot = 0; slot < 3; ++slot) {
        option1_->button(back + slot)->hide();
        option1_->button(front + slot)->show();
        option1_->button(front + slot)->raise();
    }
}

void FrmInizio::resetObjectiveMarks()
{
    for (int i = 0; i < 6; ++i) {
        setBackground(label9_[i], lightYellow);
        option1_->button(i)->setCaptionColor(darkBlue);
    }
}

void FrmInizio::resetLevelMarks()
{
    for (int i = 0; i < 4; ++i) {
        setBackground(label10_[i], lightYellow);
        option2_->button(i)->setCaptionColor(darkBlue);
    }
}

void FrmInizio::chooseObjectiveButton(int index)
{
    if (index < 0 || index > 5)
        return;
    resetObjectiveMarks();
    // The strip sharing its slot goes behind this one.
    label9_[(index + 3) % 6]->hide();
    label9_[index]->show();
    label9_[index]->raise();
    setBackground(label9_[index], red);
    option1_->button(index)->setCaptionColor(red);
    label1_->setText(chooseObjective(ctx_.state, index + 1));
    frame2_->setEnabled(true);
    option2_->focusButton(0);
}

void FrmInizio::chooseLevelButton(int index)
{
    if (index < 0 || index > 3)
        return;
    resetLevelMarks();
    label3_->setText(chooseLevel(ctx_.state, index + 1));
    levelPrefix_ = QString::fromUtf8(kLevels[index].prefix);
    frame3_->setEnabled(true);
    setBackground(label10_[index], red);
    option2_->button(index)->setCaptionColor(red);
    option3_->focusButton(0);
}

void FrmInizio::avanti()
{
    saveObjectivesFile(ctx_.state);
    if (ctx_.openExerciseScreen)
        ctx_.openExerciseScreen(ctx_);
}

void FrmInizio::esci()
{
    ctx_.registry.unloadAllScreens();
}

void FrmInizio::cambiaObiettivi()
{
    resetObjectiveMarks();
    resetLevelMarks();
    label1_->setText(QStringLiteral("Obiettivo"));
    label3_->setText(QStringLiteral("Livello"));
    frame2_->setEnabled(false);
    frame3_->setEnabled(false);
    stepObjectivesSet(ctx_.state);   // also saves the objectives file
    showObjectivesSet();
}

void FrmInizio::frame1Clicked()
{
    if (lblNomeOperazione_->text() == QLatin1String("OPERAZIONI"))
        openNotSetUpNotice();
}

bool FrmInizio::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == frame1_ && event->type() == QEvent::MouseButtonRelease
        && frame1_->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        frame1Clicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmInizio::keyPressEvent(QKeyEvent *event)
{
    // A character no button of the focused panel starts with may belong to another panel of
    // the screen: "C" reaches "Cambia gli obiettivi", "A" "Avanti", "E" "Esci", wherever the
    // focus is.
    if (ring_->routeKey(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmInizio::closeEvent(QCloseEvent *event)
{
    saveObjectivesFile(ctx_.state);
    event->accept();
    ctx_.registry.unloadAllScreens();
}

void FrmInizio::openEvaluationScale()
{
    FrmValutazione screen(this);
    screen.exec();
}

void FrmInizio::openExamples()
{
    FrmEsempi screen(this);
    screen.exec();
}

void FrmInizio::openAbout()
{
    FrmAutore screen(this);
    screen.exec();
}

void FrmInizio::openNotSetUpNotice()
{
    FrmNonFunziona screen(this);
    screen.exec();
}
