/*
 * Builds and runs the main screen. A table of design rows in twips becomes widgets that a
 * proportional layout scales to the window, and four button panels (objectives, levels, go and
 * exit, change objectives) are joined in one scan ring. The constructor keeps a fixed order:
 * controls, menus, then the curtain timer, layout capture, summaries, level reading and the
 * objective set shown. Choosing an objective enables the level frame and moves the focus there;
 * choosing a level enables the go frame likewise; "Cambia gli obiettivi" clears both and switches
 * to the other three objectives. A timer narrows two violet panels until they hide and the
 * worksheets menu is enabled.
 */
#include "screens/main_screen.h"

#include "core/drill_settings.h"
#include "core/objectives_file.h"
#include "input/button_panel.h"
#include "input/scan_ring.h"
#include "input/colors.h"
#include "screens/access_screen.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/proportional_layout.h"
#include "screens/small_screens.h"
#include "screens/teachers_guide.h"
#include "screens/twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>

namespace {

// Size of the design's client area in twips; every rectangle below is laid out against it and
// scaled by the layout.
constexpr double designWidth = 11910;
constexpr double designHeight = 8340;
// The curtain panels start at half the window's outer width each (client plus borders).
constexpr double curtainDesignWidth = (designWidth + 120) / 2;
// Each curtain half is (11910 + 120) / 2 = 6015 twips, so at design size the right half starts at
// 5895 and the halves overlap by 120. Each tick takes 75 twips, at least one pixel, off each half.
constexpr double curtainStepTwips = 75;
// The curtain ends once the right half is no wider than this, converted at the current scale.
constexpr double curtainEndTwips = 74;

// The three slots of the objectives frame and the four of the levels frame, in frame twips.
constexpr double objectiveTops[3] = {420, 1500, 2580};
// Tops 420, 1500 and 2580 with a height of 960 leave 120 twips between slots (420 + 960 = 1380,
// then 1500).
constexpr double objectiveHeight = 960;
// Levels are 720 tall with 75 twips between them: 420 + 720 = 1140, then 1215; 1935, then 2010;
// 2730, then 2805.
constexpr double levelTops[4] = {420, 1215, 2010, 2805};
constexpr double levelHeight = 720;
// Buttons run from 150 to 3630. Their marker strips start 60 twips further right and end at 3930,
// inside the 4050-wide frames.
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
    // The registry's unloadAllScreens is what esci and closeEvent call.
    ctx_.registry.add(this);
    buildControls();
    buildMenus();

    // Loading, in this order.
    ctx_.state.operationMode = 5;
    prepareCurtains();
    layout_->captureLayout();
    objectiveSummary_->setText(QStringLiteral("Obiettivo: "));
    levelSummary_->setText(QStringLiteral("Livello: "));
    setWindowTitle(ctx_.state.exeBaseName);
    titleLabel_->setText(ctx_.state.exeBaseName);
    // Both frames start disabled and are enabled in turn by chooseObjectiveButton and
    // chooseLevelButton, so no level can be chosen before an objective and "Avanti" is not
    // reachable before a level.
    levelFrame_->setEnabled(false);
    goFrame_->setEnabled(false);
    leggiLivelli(ctx_.state);
    // Runs after leggiLivelli, so the set shown is the one the state holds after reading.
    showObjectivesSet();

    // A keyboard or switch user starts on the first objective on show.
    const int first = objectivePanel_->isAvailable(0) ? 0 : 3;
    objectivePanel_->focusButton(first);
}

void FrmInizio::buildControls()
{
    using namespace colours;
    using K = DesignKind;
    using Dock = ProportionalLayout::Dock;
    constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    // Button i goes in slot i % 3, so objectives 0 and 3 share the top slot, 1 and 4 the middle, 2
    // and 5 the bottom. Objective 3 alone uses 14.25 points instead of 13.5.
    const auto objective = [](int i) {
        return DesignRow{K::Button, "", kObjectives[i].caption,
                         QRectF(buttonLeft, objectiveTops[i % 3], buttonWidth, objectiveHeight),
                         {i == 3 ? 14.25 : 13.5}, darkBlue, {}, "Frame1", "Option1"};
    };
    // The marker strip sits in the same slot as objective i, to the right of its button.
    const auto objectiveMarker = [](int i, const char *name) {
        return DesignRow{K::Marker, name, "",
                         QRectF(markerLeft, objectiveTops[i % 3], markerWidth, objectiveHeight),
                         {}, {}, lightYellow, "Frame1"};
    };
    const auto level = [](int i) {
        return DesignRow{K::Button, "", kLevels[i].caption,
                         QRectF(buttonLeft, levelTops[i], buttonWidth, levelHeight), {14.25},
                         darkBlue, {}, "Frame2", "Option2"};
    };
    const auto levelMarker = [](int i, const char *name) {
        return DesignRow{K::Marker, name, "",
                         QRectF(markerLeft, levelTops[i], markerWidth, levelHeight), {}, {},
                         lightYellow, "Frame2"};
    };
    // As designed, objectives 1 to 3 and their strips lie in front of 4 to 6.
    const auto behind = [](DesignRow row) {
        row.flags |= Hidden;
        return row;
    };

    // The handlers below treat Option3's index 0 as "Avanti" and any other index as "Esci".
    // Option1 and Option2 indices are taken as the i that objective() and level() were given.
    const DesignRow rows[] = {
        // kind, name, caption, twips, font, foreground, background, parent, panel, alignment
        // The title band
        {K::Frame, "fraTitolo", "", QRectF(0, 0, 11745, 1800), {12}, darkRed, lightYellow,
         "", "", {}, Dock::None, Flat},
        {K::RoundedShape, "Shape2(0)", "", QRectF(1500, 60, 8745, 1680), {}, {}, peach, "fraTitolo"},
        {K::RoundedShape, "Shape2(1)", "", QRectF(1800, 150, 8145, 1500), {}, {}, orange, "fraTitolo"},
        {K::Label, "lblNomeOperazione", "", QRectF(1800, 180, 8145, 1080), {48}, darkBlue, {},
         "fraTitolo", "", centred},
        {K::Label, "Label6", " VERNADIO CON NUMERI INTERI", QRectF(1800, 1200, 8145, 450),
         {20.25}, darkBlue, {}, "fraTitolo", "", centred},
        // The summary band
        {K::RoundedShape, "Shape1", "", QRectF(150, 2100, 11385, 990), {}, {}, lightYellow},
        {K::Label, "Label7", "Le tue scelte", QRectF(330, 2340, 2900, 510), {20.25}, darkRed, {},
         "", "", leftMiddle},
        {K::Label, "Label1", "", QRectF(3300, 2160, 8100, 435), {18}, darkRed, paleYellow, "", "",
         leftMiddle, Dock::None, NoWrap},
        {K::Label, "Label3", "", QRectF(3300, 2610, 8100, 435), {18}, darkRed, paleYellow, "", "",
         leftMiddle, Dock::None, NoWrap},
        // "Cambia gli obiettivi": drawn as the design's label, but a button of its own panel so
        // the keyboard and the switch reach it too.
        {K::Button, "lblCambiaOb", "Cambia gli obiettivi", QRectF(300, 3150, 4050, 435), {18},
         darkBlue, lightYellow, "", "lblCambiaOb"},
        // The objectives
        {K::Frame, "Frame1", "OBIETTIVI", QRectF(300, 3615, 4050, 3645), {12}, darkRed, lightYellow},
        objective(0), objectiveMarker(0, "Label9(0)"),
        objective(1), objectiveMarker(1, "Label9(1)"),
        objective(2), objectiveMarker(2, "Label9(2)"),
        behind(objective(3)), behind(objectiveMarker(3, "Label9(3)")),
        behind(objective(4)), behind(objectiveMarker(4, "Label9(4)")),
        behind(objective(5)), behind(objectiveMarker(5, "Label9(5)")),
        // The levels
        {K::Frame, "Frame2", "LIVELLI", QRectF(4440, 3615, 4050, 3645), {12}, darkRed, lightYellow},
        level(0), levelMarker(0, "Label10(0)"),
        level(1), levelMarker(1, "Label10(1)"),
        level(2), levelMarker(2, "Label10(2)"),
        level(3), levelMarker(3, "Label10(3)"),
        // "Avanti" in its frame; "Esci" on the form, so it stays usable while the frame is not.
        {K::Frame, "Frame3", "OPERATIVITA'", QRectF(8595, 3615, 2925, 3660), {12}, darkRed,
         lightYellow},
        {K::Button, "", "Avanti", QRectF(90, 390, 2745, 1440), {14.25}, darkBlue, {}, "Frame3",
         "Option3"},
        {K::Button, "", "Esci", QRectF(8685, 5565, 2775, 1575), {14.25}, darkBlue, {}, "",
         "Option3"},
        // The credit line and the little green circle
        {K::Label, "Label5", "Il nuovo software di Lumerio", QRectF(270, 7440, 11445, 705),
         {27.75}, brown, orange, "", "", centred},
        {K::Circle, "Shape3", "", QRectF(30, 7620, 210, 210), {}, {}, green},
        // The curtain, in front of everything: two halves of the window's outer width, each
        // docked to its edge.
        {K::Area, "Picture2", "", QRectF(0, 0, curtainDesignWidth, designHeight), {}, {}, violet,
         "", "", {}, Dock::Left},
        {K::Area, "Picture1", "",
         QRectF(designWidth - curtainDesignWidth, 0, curtainDesignWidth, designHeight), {}, {},
         violet, "", "", {}, Dock::Right},
    };

    // Every design control is built on this client area; the layout maps the 11910 × 8340 twip
    // design onto it.
    client_ = makeClientArea(this, lightYellow);
    layout_ = new ProportionalLayout(client_, QSizeF(designWidth, designHeight));
    DesignBuilder design(client_, layout_, this);
    design.build(rows);

    // Controls are fetched by their design names, which must match the rows above exactly.
    titleLabel_ = design.control<QLabel>(QStringLiteral("lblNomeOperazione"));
    objectiveSummary_ = design.control<QLabel>(QStringLiteral("Label1"));
    levelSummary_ = design.control<QLabel>(QStringLiteral("Label3"));
    objectiveFrame_ = design.control<QGroupBox>(QStringLiteral("Frame1"));
    levelFrame_ = design.control<QGroupBox>(QStringLiteral("Frame2"));
    goFrame_ = design.control<QGroupBox>(QStringLiteral("Frame3"));
    // Markers are stored in index order, so objectiveMarkers_[i] is the strip of objective button
    // i and levelMarkers_[i] that of level i.
    for (int i = 0; i < 6; ++i)
        objectiveMarkers_.append(design.control<QLabel>(QStringLiteral("Label9(%1)").arg(i)));
    for (int i = 0; i < 4; ++i)
        levelMarkers_.append(design.control<QLabel>(QStringLiteral("Label10(%1)").arg(i)));
    leftCurtain_ = design.control(QStringLiteral("Picture2"));
    rightCurtain_ = design.control(QStringLiteral("Picture1"));

    changePanel_ = design.panel(QStringLiteral("lblCambiaOb"));
    changePanel_->setShowsFocus(true);
    changePanel_->setFocusColors(orange, lightYellow);
    // The index is ignored: the change panel holds the single "Cambia gli obiettivi" button.
    connect(changePanel_, &ButtonPanel::pressed, this, [this](int) { cambiaObiettivi(); });

    // Watching the frame lets a mouse release on the frame itself reach frame1Clicked through
    // eventFilter.
    objectiveFrame_->installEventFilter(this);
    objectivePanel_ = design.panel(QStringLiteral("Option1"));
    objectivePanel_->setShowsFocus(true);
    connect(objectivePanel_, &ButtonPanel::pressed, this, &FrmInizio::chooseObjectiveButton);

    levelPanel_ = design.panel(QStringLiteral("Option2"));
    objectivePanel_->setMarkers({objectiveMarkers_.begin(), objectiveMarkers_.end()});
    levelPanel_->setMarkers({levelMarkers_.begin(), levelMarkers_.end()});
    levelPanel_->setShowsFocus(true);
    connect(levelPanel_, &ButtonPanel::pressed, this, &FrmInizio::chooseLevelButton);

    goPanel_ = design.panel(QStringLiteral("Option3"));
    goPanel_->setShowsFocus(true);
    goPanel_->setFocusColors(orange, peach);
    // Index 0 is "Avanti"; every other index, that is "Esci", exits.
    connect(goPanel_, &ButtonPanel::pressed, this, [this](int index) {
        if (index == 0)
            avanti();
        else
            esci();
    });

    // keyPressEvent hands keys to this ring, which can send a letter to whichever of these four
    // panels has a matching button.
    ring_ = new ScanRing({objectivePanel_, levelPanel_, goPanel_, changePanel_}, this);

    curtainTimer_ = new QTimer(this);
    curtainTimer_->setObjectName(QStringLiteral("TimerTendine"));
    // At design size the right half needs (6015 − 74) / 75 ≈ 80 ticks to close, so at least about
    // 400 ms at this interval.
    curtainTimer_->setInterval(5);
    layout_->addUnscaled(curtainTimer_);
    connect(curtainTimer_, &QTimer::timeout, this, &FrmInizio::curtainStep);
}

void FrmInizio::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(designFont(QStringLiteral("Arial"), 10, true));
    mnuSchede_ = bar->addAction(QStringLiteral("Stampa schede"));
    mnuSchede_->setObjectName(QStringLiteral("mnuSchede"));
    // The worksheets stay unavailable until endCurtain enables them once the curtain is open.
    mnuSchede_->setEnabled(false);
    connect(mnuSchede_, &QAction::triggered, this, [this] {
        // The context's screen openers may be unset; the entry then does nothing.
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
    mnuAccesso_ = bar->addAction(QStringLiteral("Accesso"));
    mnuAccesso_->setObjectName(QStringLiteral("mnuAccesso"));
    connect(mnuAccesso_, &QAction::triggered, this, &FrmInizio::openAccessSettings,
            Qt::QueuedConnection);
    mnuInfo_ = bar->addAction(QStringLiteral("Abaout"));
    mnuInfo_->setObjectName(QStringLiteral("mnuInfo"));
    connect(mnuInfo_, &QAction::triggered, this, &FrmInizio::openAbout,
            Qt::QueuedConnection);
    mnuGuida_ = bar->addAction(QStringLiteral("Guida"));
    mnuGuida_->setObjectName(QStringLiteral("mnuGuida"));
    // As an application shortcut, F1 works from any window of the program, not only this one.
    mnuGuida_->setShortcut(QKeySequence(Qt::Key_F1));
    mnuGuida_->setShortcutContext(Qt::ApplicationShortcut);
    connect(mnuGuida_, &QAction::triggered, this, &FrmInizio::openGuide, Qt::QueuedConnection);
    // The pupil's review of the facts not yet known by heart.
    mnuRipasso_ = bar->addAction(QStringLiteral("Ripasso"));
    mnuRipasso_->setObjectName(QStringLiteral("mnuRipasso"));
    connect(mnuRipasso_, &QAction::triggered, this, [this] {
        if (ctx_.openReviewScreen)
            ctx_.openReviewScreen(ctx_);
    });
}

void FrmInizio::prepareCurtains()
{
    // The panels' design rectangles already hold half the outer width each; the timer starts.
    curtainTimer_->start();
}

void FrmInizio::curtainStep()
{
    // Once the curtain is open, a tick still pending does nothing.
    if (curtainOpen_)
        return;
    const TwipsScale scale = TwipsScale::of(this);
    // The step is converted at the window's current scale and is never under one pixel, so the
    // curtain always advances on a small window.
    const int step = qMax(1, qRound(scale.toPixelsX(curtainStepTwips)));
    const int w1 = rightCurtain_->width() - step;
    const int w2 = leftCurtain_->width() - step;
    // A width below zero cannot be set; the end test runs all the same.
    if (w1 >= 0) {
        // The left half narrows only in a tick where the right half can, so the two move together.
        layout_->setDockedWidth(rightCurtain_, w1);
        if (w2 >= 0)
            layout_->setDockedWidth(leftCurtain_, w2);
    }
    // Only the right half's width decides the end.
    if (rightCurtain_->width() <= scale.toPixelsX(curtainEndTwips))
        endCurtain();
}

void FrmInizio::endCurtain()
{
    // Stopping the timer and setting curtainOpen_ together keep any later tick from narrowing or
    // resizing the panels again.
    curtainTimer_->stop();
    mnuSchede_->setEnabled(true);
    // Once open the curtain stays open: a later resize must not bring the panels back.
    curtainOpen_ = true;
    rightCurtain_->hide();
    leftCurtain_->hide();
}

void FrmInizio::showObjectivesSet()
{
    // Only sets 1 and 2 are shown; any other value leaves titles and buttons as they are.
    const Integer set = ctx_.state.objectivesSet;
    if (set != 1 && set != 2)
        return;
    // Example: set 2 titles the screen "<exeBaseName>.2" and the frame "OBIETTIVI 2", hides
    // buttons 0–2 and brings 3–5 to the front.
    titleLabel_->setText(ctx_.state.exeBaseName + QStringLiteral(".%1").arg(set));
    objectiveFrame_->setTitle(QStringLiteral("OBIETTIVI %1").arg(set));
    const int front = set == 1 ? 0 : 3;
    const int back = set == 1 ? 3 : 0;
    for (int slot = 0; slot < 3; ++slot) {
        objectivePanel_->button(back + slot)->hide();
        // A button never hidden shows with its frame; show() on it before the first layout
        // would size it to its caption, measuring in a font the screen never shows.
        QWidget *button = objectivePanel_->button(front + slot);
        if (button->isHidden())
            button->show();
        // Raised so that the front button lies above the hidden one sharing its slot.
        button->raise();
    }
}

void FrmInizio::chooseObjectiveButton(int index)
{
    // Only 0–5, the six objective buttons, are acted on; any other index is ignored.
    if (index < 0 || index > 5)
        return;
    // The strip sharing its slot goes behind this one.
    objectiveMarkers_[(index + 3) % 6]->hide();
    objectiveMarkers_[index]->show();
    objectiveMarkers_[index]->raise();
    objectivePanel_->setChosen(index);
    // chooseObjective takes a 1-based number, so button 0 is objective 1; the returned text
    // becomes the summary.
    objectiveSummary_->setText(chooseObjective(ctx_.state, index + 1));
    levelFrame_->setEnabled(true);
    // The focus moves to the first level so a keyboard or switch user goes straight on to the
    // levels.
    levelPanel_->focusButton(0);
}

void FrmInizio::chooseLevelButton(int index)
{
    if (index < 0 || index > 3)
        return;
    // Levels are 1-based as well: button 0 is level 1.
    levelSummary_->setText(chooseLevel(ctx_.state, index + 1));
    levelPrefix_ = QString::fromUtf8(kLevels[index].prefix);
    goFrame_->setEnabled(true);
    levelPanel_->setChosen(index);
    // The focus lands on "Avanti", index 0 of the go panel.
    goPanel_->focusButton(0);
}

void FrmInizio::avanti()
{
    // The objectives file is written before the exercise screen opens.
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
    // An index of -1 clears the chosen button in both panels.
    objectivePanel_->setChosen(-1);
    levelPanel_->setChosen(-1);
    objectiveSummary_->setText(QStringLiteral("Obiettivo"));
    levelSummary_->setText(QStringLiteral("Livello"));
    // Disabling both frames again restarts the objective, level, "Avanti" order from the start.
    levelFrame_->setEnabled(false);
    goFrame_->setEnabled(false);
    // The state moves to the other set, which showObjectivesSet then puts in front.
    stepObjectivesSet(ctx_.state);   // also saves the objectives file
    showObjectivesSet();
}

void FrmInizio::frame1Clicked()
{
    // The notice opens only while the title text is exactly "OPERAZIONI".
    if (titleLabel_->text() == QLatin1String("OPERAZIONI"))
        openNotSetUpNotice();
}

bool FrmInizio::eventFilter(QObject *watched, QEvent *event)
{
    // Only a release inside the frame's own rectangle counts, so a press dragged off the frame
    // does nothing; a counted release is consumed.
    if (watched == objectiveFrame_ && event->type() == QEvent::MouseButtonRelease
        && objectiveFrame_->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        frame1Clicked();
        return true;
    }
    // Every other event and watched object goes on to the base filter.
    return QMainWindow::eventFilter(watched, event);
}

void FrmInizio::keyPressEvent(QKeyEvent *event)
{
    // A character no button of the focused panel starts with may belong to another panel of
    // the screen: "C" reaches "Cambia gli obiettivi", "A" "Avanti", "E" "Esci", wherever the
    // focus is.
    if (ring_->routeKey(*event)) {
        // A key the ring has routed stops here and does not reach the base handler.
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmInizio::closeEvent(QCloseEvent *event)
{
    // The objectives file is saved before every screen is unloaded, so closing the window keeps
    // the choices just as "Avanti" does.
    saveObjectivesFile(ctx_.state);
    event->accept();
    ctx_.registry.unloadAllScreens();
}

void FrmInizio::openEvaluationScale()
{
    // Each small screen is a local dialog destroyed when exec returns; the queued connections in
    // buildMenus call these after the menu's press has returned.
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

void FrmInizio::openAccessSettings()
{
    FrmAccesso screen(ctx_, this);
    screen.exec();
}

void FrmInizio::openGuide()
{
    openTeachersGuide(this);
}

void FrmInizio::openNotSetUpNotice()
{
    FrmNonFunziona screen(this);
    screen.exec();
}
