/*
 * Builds the small fixed screens from tables of design rows. Each constructor first runs
 * FixedScreen's constructor, which sets the window's title, colour and fixed pixel size, then
 * lists its labels, boxes and close button in twips and hands them to build(). build() places the
 * rows through DesignBuilder, then looks up the close button's panel by the name "Command1" and
 * makes it accept the dialog. build() relies on every table holding a closeButton() row.
 * FrmValutazione also closes on a left click that reaches the dialog itself.
 */
#include "screens/small_screens.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "screens/design.h"
#include "screens/design_table.h"
#include "screens/twips.h"

#include <QFrame>
#include <QMouseEvent>

namespace {

using namespace colours;
using K = DesignKind;
// Used by the rows whose captions are centred both ways; rows that give no alignment keep the
// default.
constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// "C h i u d i", the one button of every small screen.
DesignRow closeButton(const QRectF &twips, const QColor &face)
{
    // The panel name "Command1" is the one build() looks up. Only the placement and face colour
    // change from screen to screen; the caption and font are the same on each.
    return {K::Button, "Command1", "C h i u d i", twips, {12, false}, {}, face, "", "Command1"};
}

} // namespace

// The flags keep only a title bar and its close button, so the dialog has no minimise or maximise
// buttons.
FixedScreen::FixedScreen(QWidget *parent, const QString &name, const QString &caption,
                         double widthTwips, double heightTwips, const QColor &background)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Modal, so the main screen takes no input while a small screen is up.
    setModal(true);
    setBackground(this, background);
    // The size comes from the parent's screen scale, or from the dialog's own screen when there is
    // no parent. Because the size is fixed, the twips layout is never rescaled.
    setFixedSize(TwipsScale::of(parent ? parent : this).toPixels(QSizeF(widthTwips, heightTwips)));
}

void FixedScreen::build(std::span<const DesignRow> rows)
{
    DesignBuilder design(this, nullptr, this);
    design.build(rows);
    // This must match the name in closeButton(); build() uses the panel it returns without a
    // check.
    closePanel_ = design.panel(QStringLiteral("Command1"));
    // The focused button is drawn as focused. With focus on button 0, ENTER presses it at once.
    closePanel_->setShowsFocus(true);
    // accept() closes the dialog with the Accepted result, whichever way the button is pressed.
    connect(closePanel_, &ButtonPanel::pressed, this, &QDialog::accept);
    closePanel_->focusButton(0);
}

FrmNonFunziona::FrmNonFunziona(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmNonFunziona"), QStringLiteral("IMPOSTAZIONI"), 7380,
                  5745, lightPink)
{
    // Two centred maroon captions, one above the other, on the same 7380 × 5745 twips screen and
    // in the same close button place as FrmAutore.
    const DesignRow rows[] = {
        {K::Label, "Label2(0)", "IL PROGRAMMA NON E' CORRETTAMENTE IMPOSTATO",
         QRectF(270, 480, 6825, 1140), {20.25}, maroon, {}, "", "", centred},
        {K::Label, "Label2(1)", "CLIC DOPPIO SU  \"OPERAZIONI\"", QRectF(270, 2280, 6825, 1140),
         {20.25}, maroon, {}, "", "", centred},
        closeButton(QRectF(2700, 4440, 1980, 660), violet),
    };
    build(rows);
}

FrmEsempi::FrmEsempi(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmEsempi"), QStringLiteral("Esempi"), 10530, 8160, rose)
{
    // Headings and the "cosa" column in red, the problems in dark blue, each on one line.
    const auto heading = [](const char *name, const char *caption, double top) {
        // Each heading is 10000 twips wide on a 10530-twip screen, and NoWrap keeps it on one
        // line.
        return DesignRow{K::Label, name, caption, QRectF(240, top, 10000, 330), {12}, red, {}, "",
                         "", {}, ProportionalLayout::Dock::None, NoWrap};
    };
    const auto text = [](const char *name, const char *caption, const QRectF &twips,
                         const QColor &colour) {
        return DesignRow{K::Label, name, caption, twips, {19.5}, colour, {}, "", "", {},
                         ProportionalLayout::Dock::None, NoWrap};
    };
    // The first block has one row per kind: a red label at 600 and its problem at 2544. The second
    // block is a grid with its labels at 120 and up to three problems at 1575, 3900 and 6225. Its
    // last row, at 5760, holds two problems and no label.
    const DesignRow rows[] = {
        heading("Label1(0)", "OPERAZIONI   DI   TIPO   1: segno di  = sempre a destra", 96),
        text("Label1(15)", "osa 1", QRectF(600, 456, 1800, 480), red),
        text("Label1(1)", "3 + 6 = ?", QRectF(2544, 456, 3000, 480), darkBlue),
        text("Label1(16)", "osa 2", QRectF(600, 1044, 1800, 480), red),
        text("Label1(2)", "3 + ? = 9", QRectF(2544, 1044, 3000, 480), darkBlue),
        text("Label1(17)", "osa 3", QRectF(600, 1536, 1800, 480), red),
        text("Label1(3)", "? + 6 = 9", QRectF(2544, 1536, 3000, 480), darkBlue),
        heading("Label1(4)", "OPERAZIONI    DI   TIPO   2: segno di = a destra o a sinistra", 3480),
        text("Label1(18)", "osa 1", QRectF(120, 4080, 1400, 480), red),
        text("Label1(5)", "3 + 6 = ?", QRectF(1575, 4080, 2300, 480), darkBlue),
        text("Label1(6)", "3 + ? = 9", QRectF(3900, 4080, 2300, 480), darkBlue),
        text("Label1(7)", "? + 6 = 9", QRectF(6225, 4080, 2300, 480), darkBlue),
        text("Label1(19)", "osa 2", QRectF(120, 4650, 1400, 480), red),
        text("Label1(8)", "? = 3 + 6", QRectF(1575, 4650, 2300, 480), darkBlue),
        text("Label1(9)", "9 = ? + 6", QRectF(3900, 4650, 2300, 480), darkBlue),
        text("Label1(10)", "9 = 3 + ?", QRectF(6225, 4650, 2300, 480), darkBlue),
        text("Label1(20)", "osa 3", QRectF(120, 5250, 1400, 480), red),
        text("Label1(11)", "3 + 6 ? 9", QRectF(1575, 5250, 2300, 480), darkBlue),
        text("Label1(12)", "3 + 6 ? 11", QRectF(3900, 5250, 2300, 480), darkBlue),
        text("Label1(13)", "9 ?  3 + 6", QRectF(1575, 5760, 2300, 480), darkBlue),
        text("Label1(14)", "11 ? 3 + 6", QRectF(3900, 5760, 2300, 480), darkBlue),
        closeButton(QRectF(8400, 7200, 1860, 660), peach),
    };
    build(rows);
}

FrmAutore::FrmAutore(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmAutore"), QStringLiteral("AUTORE"), 7380, 5745,
                  lightPink)
{
    const auto line = [](const char *name, const char *caption, const QRectF &twips,
                         const QColor &colour, const char *family = "Arial") {
        // Every line uses the same size and weight; the font is Arial unless a family is given.
        return DesignRow{K::Label, name, caption, twips, {10, true, family}, colour};
    };
    // The three Label5 rows switch to "MS Sans Serif". Label7 sits at the top right, on the same
    // band as Label1.
    const DesignRow rows[] = {
        line("Label1", "Sito dell'autore:", QRectF(240, 180, 6800, 300), black),
        // No personal contact is published: the labels name the project and where to read
        // about it.
        line("Label2", "OPERAZIONI: vedi il file README.md del programma",
             QRectF(240, 540, 6800, 300), darkBlue),
        line("Label3", "Email:", QRectF(240, 1110, 6800, 300), black),
        line("Label4", "nessuna: vedi il file README.md", QRectF(240, 1590, 6800, 300), darkBlue),
        line("Label5(0)", "PALMENTO", QRectF(240, 2385, 6800, 300), navy, "MS Sans Serif"),
        line("Label5(1)", "Le operzioni presentano sempre il segno di = a destra",
             QRectF(240, 2745, 6800, 300), navy, "MS Sans Serif"),
        line("Label5(2)", "Es.:        16 + 25 + 9 = ?", QRectF(240, 3090, 6800, 300), navy,
             "MS Sans Serif"),
        line("Label7", "Ver.1.0.3", QRectF(4755, 135, 2400, 300), black),
        closeButton(QRectF(2700, 4440, 1980, 660), violet),
    };
    build(rows);
}

FrmValutazione::FrmValutazione(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("FrmValutazione"),
                  QStringLiteral("SCALA  DI  VALUTAZIONE"), 10560, 7860, lightCyan)
{
    // The texts of the two boxes stand 240 twips inside them; clicks on them count as clicks
    // on the screen's background.
    const auto inBox = [](const char *box, double boxWidth, const char *name, const char *caption,
                          double top, double height, DesignFont font, const QColor &colour) {
        // A row names its box as its parent and is placed inside it. At 240 twips from the left
        // and boxWidth − 480 wide, it keeps a 240-twip margin on both sides. ClickThrough lets
        // clicks on it reach the dialog.
        return DesignRow{K::Label, name, caption, QRectF(240, top, boxWidth - 480, height), font,
                         colour, {}, box, "", {}, ProportionalLayout::Dock::None, ClickThrough};
    };
    constexpr double width1 = 4560, width2 = 4800;
    // Scores stand 570 twips apart from 840 down. Score 5 starts at 840 + 5 × 570 = 3690 and ends
    // at 4090, inside Frame1's 4500-twip height.
    const auto score = [&](int i, const char *name, const char *caption) {
        return inBox("Frame1", width1, name, caption, 840 + i * 570, 400, {12}, blue);
    };
    // The boxes stand side by side: Frame1 from 360 to 4920 and Frame2 from 5400 to 10200. Label10
    // spans 360 to 10200, under both of them.
    const DesignRow rows[] = {
        {K::Box, "Frame1", "", QRectF(360, 360, width1, 4500), {}, {}, aqua},
        {K::Box, "Frame2", "", QRectF(5400, 360, width2, 4500), {}, {}, aqua},
        inBox("Frame1", width1, "Label9", "SCALA DI VALUTAZIONE", 240, 300, {9.75}, purple),
        score(0, "Label1", "10/10 ottimo"),
        score(1, "Label7", " 9/10 ottimo"),
        score(2, "Label6", " 8/10 distinto"),
        score(3, "Label5", " 7/10 buono"),
        score(4, "Label3", " 6/10 sufficiente"),
        score(5, "Label2", " 5/10 sufficiente (!)"),
        inBox("Frame2", width2, "Label8", "ATTESTATO DI VALUTAZIONE", 240, 300, {9.75}, purple),
        inBox("Frame2", width2, "Label4",
              "Puoi stampare l'attestato  dopo aver eseguito per intero almeno un esercizio", 840,
              1800, {12}, blue),
        {K::Label, "Label10",
         "L'attestato di valutazione va ritagliato e incollato sul quaderno accanto alle "
         "operazioni eseguite",
         QRectF(360, 5100, 9840, 1000), {14.25, false}, darkRed, {}, "", "", centred},
        closeButton(QRectF(4290, 6540, 1980, 660), peach),
    };
    build(rows);
}

void FrmValutazione::mouseReleaseEvent(QMouseEvent *event)
{
    // A left release that reaches the dialog, on its background or on a ClickThrough label, closes
    // it. Releases of other buttons get the default handling.
    if (event->button() == Qt::LeftButton)
        accept();
    else
        FixedScreen::mouseReleaseEvent(event);
}
