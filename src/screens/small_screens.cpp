#include "screens/small_screens.h"

#include "input/button_panel.h"
#include "screens/design.h"
#include "screens/twips.h"

#include <QFrame>
#include <QMouseEvent>

namespace {

const QColor lightPink(255, 192, 255);
const QColor violet(255, 128, 255);
const QString arial = QStringLiteral("Arial");

} // namespace

FixedScreen::FixedScreen(QWidget *parent, const QString &name, const QString &caption,
                         double widthTwips, double heightTwips, const QColor &background)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setBackground(this, background);
    setFixedSize(TwipsScale::of(parent ? parent : this).toPixels(QSizeF(widthTwips, heightTwips)));
}

QLabel *FixedScreen::addLabel(const QString &name, const QString &text, const QRectF &twips,
                              const QFont &font, const QColor &colour)
{
    QLabel *label = makeLabel(this, name, text, font, colour);
    label->setGeometry(TwipsScale::of(this).toPixels(twips));
    return label;
}

void FixedScreen::addCloseButton(const QRectF &twips, const QColor &face, const QFont &font)
{
    command1_ = new ButtonPanel(QStringLiteral("Command1"), this);
    command1_->setShowsFocus(true);
    PanelButton *button = command1_->addButton(QStringLiteral("C h i u d i"), this);
    button->setObjectName(QStringLiteral("Command1"));
    button->setFont(font);
    button->setFaceColor(face);
    button->setGeometry(TwipsScale::of(this).toPixels(twips));
    connect(command1_, &ButtonPanel::pressed, this, &QDialog::accept);
    command1_->focusButton(0);
}

FrmNonFunziona::FrmNonFunziona(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmNonFunziona"), QStringLiteral("IMPOSTAZIONI"), 7380,
                  5745, lightPink)
{
    const QFont font = designFont(arial, 20.25, true);
    const QColor darkRed(128, 0, 0);
    addLabel(QStringLiteral("Label2(0)"),
             QStringLiteral("IL PROGRAMMA NON E' CORRETTAMENTE IMPOSTATO"),
             QRectF(270, 480, 6825, 1140), font, darkRed)
        ->setAlignment(Qt::AlignCenter);
    addLabel(QStringLiteral("Label2(1)"), QStringLiteral("CLIC DOPPIO SU  \"OPERAZIONI\""),
             QRectF(270, 2280, 6825, 1140), font, darkRed)
        ->setAlignment(Qt::AlignCenter);
    addCloseButton(QRectF(2700, 4440, 1980, 660), violet, designFont(arial, 12, false));
}

FrmEsempi::FrmEsempi(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmEsempi"), QStringLiteral("Esempi"), 10530, 8160,
                  QColor(255, 192, 192))
{
    const QColor red(255, 0, 0);
    const QColor darkBlue(0, 0, 192);
    const QFont heading = designFont(arial, 12, true);
    const QFont big = designFont(arial, 19.5, true);
    auto label = [this](int i, const QString &text, const QRectF &r, const QFont &f,
                        const QColor &c) {
        addLabel(QStringLiteral("Label1(%1)").arg(i), text, r, f, c)->setWordWrap(false);
    };

    label(0, QStringLiteral("OPERAZIONI   DI   TIPO   1: segno di  = sempre a destra"),
          QRectF(240, 96, 10000, 330), heading, red);
    const double type1Tops[3] = {456, 1044, 1536};
    const char *type1[3] = {"3 + 6 = ?", "3 + ? = 9", "? + 6 = 9"};
    for (int r = 0; r < 3; ++r) {
        label(15 + r, QStringLiteral("osa %1").arg(r + 1), QRectF(600, type1Tops[r], 1800, 480),
              big, red);
        label(1 + r, QString::fromLatin1(type1[r]), QRectF(2544, type1Tops[r], 3000, 480), big,
              darkBlue);
    }

    label(4, QStringLiteral("OPERAZIONI    DI   TIPO   2: segno di = a destra o a sinistra"),
          QRectF(240, 3480, 10000, 330), heading, red);
    const double columns[3] = {1575, 3900, 6225};
    const double rows[4] = {4080, 4650, 5250, 5760};
    const QStringList type2[4] = {
        {QStringLiteral("3 + 6 = ?"), QStringLiteral("3 + ? = 9"), QStringLiteral("? + 6 = 9")},
        {QStringLiteral("? = 3 + 6"), QStringLiteral("9 = ? + 6"), QStringLiteral("9 = 3 + ?")},
        {QStringLiteral("3 + 6 ? 9"), QStringLiteral("3 + 6 ? 11")},
        {QStringLiteral("9 ?  3 + 6"), QStringLiteral("11 ? 3 + 6")},
    };
    int index = 5;
    for (int r = 0; r < 4; ++r) {
        if (r < 3)
            label(18 + r, QStringLiteral("osa %1").arg(r + 1), QRectF(120, rows[r], 1400, 480),
                  big, red);
        for (int c = 0; c < type2[r].size(); ++c)
            label(index++, type2[r][c], QRectF(columns[c], rows[r], 2300, 480), big, darkBlue);
    }
    addCloseButton(QRectF(8400, 7200, 1860, 660), QColor(255, 224, 192),
                   designFont(arial, 12, false));
}

FrmAutore::FrmAutore(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("frmAutore"), QStringLiteral("AUTORE"), 7380, 5745,
                  lightPink)
{
    const QFont plain = designFont(arial, 10, true);
    const QColor blue(0, 0, 192);
    const QColor navy(0, 0, 128);
    const QFont sans = designFont(QStringLiteral("MS Sans Serif"), 10, true);
    addLabel(QStringLiteral("Label1"), QStringLiteral("Sito dell'autore:"),
             QRectF(240, 180, 6800, 300), plain, Qt::black);
    // No personal contact is published: the labels name the project and where to read about it.
    addLabel(QStringLiteral("Label2"), QStringLiteral("OPERAZIONI: vedi il file README.md del programma"),
             QRectF(240, 540, 6800, 300), plain, blue);
    addLabel(QStringLiteral("Label3"), QStringLiteral("Email:"), QRectF(240, 1110, 6800, 300),
             plain, Qt::black);
    addLabel(QStringLiteral("Label4"), QStringLiteral("nessuna: vedi il file README.md"),
             QRectF(240, 1590, 6800, 300), plain, blue);
    addLabel(QStringLiteral("Label5(0)"), QStringLiteral("PALMENTO"),
             QRectF(240, 2385, 6800, 300), sans, navy);
    addLabel(QStringLiteral("Label5(1)"),
             QStringLiteral("Le operzioni presentano sempre il segno di = a destra"),
             QRectF(240, 2745, 6800, 300), sans, navy);
    addLabel(QStringLiteral("Label5(2)"), QStringLiteral("Es.:        16 + 25 + 9 = ?"),
             QRectF(240, 3090, 6800, 300), sans, navy);
    addLabel(QStringLiteral("Label7"), QStringLiteral("Ver.1.0.3"), QRectF(4755, 135, 2400, 300),
             plain, Qt::black);
    addCloseButton(QRectF(2700, 4440, 1980, 660), violet, designFont(arial, 12, false));
}

FrmValutazione::FrmValutazione(QWidget *parent)
    : FixedScreen(parent, QStringLiteral("FrmValutazione"),
                  QStringLiteral("SCALA  DI  VALUTAZIONE"), 10560, 7860, QColor(192, 255, 255))
{
    const QFont heading = designFont(arial, 9.75, true);
    const QFont body = designFont(arial, 12, true);
    const QColor purple(128, 0, 128);
    const QColor blue(0, 0, 255);
    const TwipsScale scale = TwipsScale::of(this);

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    setBackground(frame1, QColor(128, 255, 255));
    frame1->setGeometry(scale.toPixels(QRectF(360, 360, 4560, 4500)));
    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::Box);
    setBackground(frame2, QColor(128, 255, 255));
    frame2->setGeometry(scale.toPixels(QRectF(5400, 360, 4800, 4500)));

    auto inFrame = [&](QWidget *frame, const QString &name, const QString &text, double top,
                       double height, const QFont &font, const QColor &colour) {
        QLabel *label = makeLabel(frame, name, text, font, colour);
        label->setGeometry(scale.toPixels(QRectF(240, top, scale.toTwipsX(frame->width()) - 480, height)));
        // Clicks on the texts count as clicks on the screen's background.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    inFrame(frame1, QStringLiteral("Label9"), QStringLiteral("SCALA DI VALUTAZIONE"), 240, 300,
            heading, purple);
    const char *names[6] = {"Label1", "Label7", "Label6", "Label5", "Label3", "Label2"};
    const char *texts[6] = {"10/10 ottimo", " 9/10 ottimo", " 8/10 distinto", " 7/10 buono",
                            " 6/10 sufficiente", " 5/10 sufficiente (!)"};
    for (int i = 0; i < 6; ++i)
        inFrame(frame1, QString::fromLatin1(names[i]), QString::fromLatin1(texts[i]),
                840 + i * 570, 400, body, blue);
    inFrame(frame2, QStringLiteral("Label8"), QStringLiteral("ATTESTATO DI VALUTAZIONE"), 240,
            300, heading, purple);
    inFrame(frame2, QStringLiteral("Label4"),
            QStringLiteral("Puoi stampare l'attestato  dopo aver eseguito per intero almeno un esercizio"),
            840, 1800, body, blue);

    QLabel *label10 = addLabel(QStringLiteral("Label10"),
                               QStringLiteral("L'attestato di valutazione va ritagliato e incollato sul quaderno accanto alle operazioni eseguite"),
                               QRectF(360, 5100, 9840, 1000), designFont(arial, 14.25, false),
                               QColor(192, 0, 0));
    label10->setAlignment(Qt::AlignCenter);
    addCloseButton(QRectF(4290, 6540, 1980, 660), QColor(255, 224, 192),
                   designFont(arial, 12, false));
}

void FrmValutazione::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        accept();
    else
        FixedScreen::mouseReleaseEvent(event);
}
