#include "screens/access_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "screens/design.h"
#include "screens/message_panel.h"
#include "screens/proportional_layout.h"
#include "speech/speaker.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

using S = AccessSettings;

using colours::darkBlue;
using colours::darkRed;
using colours::lightYellow;
using colours::red;
const QString arial = QStringLiteral("Arial");
// How often, and how long, the screen looks again for a voice that was not there when it opened:
// longer than the speech engine is given to start.
constexpr int kVoiceCheckMs = 250;
constexpr int kVoiceChecks = 80;

// The main screen's proportions, so the screen looks like the program's other screens.
constexpr double designWidth = 11910;
constexpr double designHeight = 8340;

// Two columns of six settings; each is a caption above a row of buttons.
constexpr double columnLefts[2] = {240, 6150};
constexpr double columnWidths[2] = {5640, 5520};
constexpr double firstTop = 700;
constexpr double settingPitch = 1110;
constexpr double captionHeight = 380;
constexpr double buttonsTop = 400;   // below the setting's own top
constexpr double buttonsHeight = 680;
constexpr double choiceGap = 120;
constexpr double markerWidth = 150;
constexpr double stepButtonWidth = 1300;

// The caption of the setting kept under `key` in the file.
QString captionOf(const char *key)
{
    for (const AccessSettingRow &row : accessSettingRows())
        if (qstrcmp(row.key, key) == 0)
            return QString::fromUtf8(row.caption);
    Q_ASSERT_X(false, "captionOf", key);
    return {};
}

double settingTop(int row)
{
    return firstTop + row * settingPitch;
}

} // namespace

const QList<FrmAccesso::Stepper> &FrmAccesso::steppers()
{
    // The scan's times, then the pointing ones.
    static const QList<Stepper> list = [] {
        const std::pair<const char *, int S::*> names[] = {
            {"cmdIntervallo", &S::scanIntervalMs},   {"cmdPrimaFermata", &S::firstStopExtraMs},
            {"cmdGiri", &S::roundsBeforePause},      {"cmdAccettazione", &S::acceptanceMs},
            {"cmdPausa", &S::pauseAfterChoiceMs},    {"cmdSosta", &S::dwellMs},
            {"cmdTolleranza", &S::tolerancePx},
        };
        QList<Stepper> steppers;
        for (const auto &[name, field] : names)
            steppers << Stepper{name, field, accessNumberRow(field)};
        return steppers;
    }();
    return list;
}

FrmAccesso::FrmAccesso(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      ctx_(context), draft_(context.access)
{
    setObjectName(QStringLiteral("frmAccesso"));
    setWindowTitle(QStringLiteral("IMPOSTAZIONI DI ACCESSO"));
    setModal(true);
    setBackground(this, lightYellow);
    speechAvailable_ = ctx_.speaker && ctx_.speaker->available();
    build();
    layout_->captureLayout();
    showDraft();

    // Large on any display, as the program's screens are, and never beyond it.
    const QScreen *display = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (display) {
        const QSize room = display->availableGeometry().size() * 0.9;
        resize(room.boundedTo(QSize(int(designWidth / 15 * 1.6), int(designHeight / 15 * 1.6))));
    }
    method_->focusButton(0);

    // The speech engine starts when first asked and may take seconds to answer: its choices
    // come on as soon as it has a voice.
    if (!speechAvailable_ && ctx_.speaker) {
        auto *voiceWatch = new QTimer(this);
        connect(voiceWatch, &QTimer::timeout, this, [this, voiceWatch, checks = 0]() mutable {
            if (ctx_.speaker && ctx_.speaker->available()) {
                speechAvailable_ = true;
                noSpeech_->setVisible(false);
                showDraft();
                voiceWatch->stop();
            } else if (++checks >= kVoiceChecks) {
                voiceWatch->stop();
            }
        });
        voiceWatch->start(kVoiceCheckMs);
    }
}

void FrmAccesso::build()
{
    layout_ = new ProportionalLayout(this, QSizeF(designWidth, designHeight));

    QLabel *title = makeLabel(this, QStringLiteral("lblTitolo"),
                              QStringLiteral("IMPOSTAZIONI DI ACCESSO"),
                              designFont(arial, 20.25, true), darkRed, QColor(), Qt::AlignCenter);
    title->setWordWrap(false);
    layout_->addControl(title, QRectF(240, 90, 11430, 540));

    const double left = columnLefts[0];
    const double width = columnWidths[0];
    method_ = addChoices(QStringLiteral("cmdMetodo"), captionOf("ingresso/metodo"),
                         {QStringLiteral("Mouse e tastiera"), QStringLiteral("Due sensori"),
                          QStringLiteral("Un sensore"), QStringLiteral("Puntamento")},
                         left, settingTop(0), width);
    switchInput_ = addChoices(QStringLiteral("cmdSensore"), captionOf("ingresso/sensore"),
                              {QStringLiteral("SPAZIO"), QStringLiteral("INVIO"),
                               QStringLiteral("Qualsiasi tasto"), QStringLiteral("Clic del mouse")},
                              left, settingTop(1), width);
    highlight_ = addChoices(QStringLiteral("cmdEvidenziazione"),
                            captionOf("evidenziazione/dimensione"),
                            {QStringLiteral("Piccola"), QStringLiteral("Grande")}, left,
                            settingTop(2), width);
    // The speech choices leave room beside them for the notice that there is no voice.
    const double speechWidth = width / 2 - choiceGap / 2;
    speech_ = addChoices(QStringLiteral("cmdVoce"), captionOf("voce/attiva"),
                         {QStringLiteral("Sì"), QStringLiteral("No")}, left, settingTop(3),
                         speechWidth);
    readKey_ = addChoices(QStringLiteral("cmdLeggiTasto"),
                          captionOf("voce/leggi_tasto_evidenziato"),
                          {QStringLiteral("Sì"), QStringLiteral("No")}, left, settingTop(4),
                          speechWidth);
    noSpeech_ = makeLabel(this, QStringLiteral("lblVoce"),
                          QStringLiteral("Sintesi vocale non disponibile"),
                          designFont(arial, 13.5, true), red, QColor(), Qt::AlignCenter);
    noSpeech_->setWordWrap(true);
    layout_->addControl(noSpeech_, QRectF(left + speechWidth + choiceGap, settingTop(3) + buttonsTop,
                                          width - speechWidth - choiceGap, buttonsHeight));
    noSpeech_->setVisible(!speechAvailable_);

    // The scan's times down the right; the pointing times on the last row, one in each column.
    for (int i = 0; i < steppers().size(); ++i) {
        const int column = i == 5 ? 0 : 1;
        addStepper(steppers()[i], columnLefts[column], settingTop(std::min(i, 5)),
                   columnWidths[column]);
    }

    commands_ = new ButtonPanel(QStringLiteral("cmdComandi"), this);
    commands_->setShowsFocus(true);
    const double commandTop = settingTop(6) + 60;
    const double commandWidth = 2700;
    const char *commandNames[2] = {"cmdSalva", "cmdAnnulla"};
    const char *commandCaptions[2] = {"Salva", "Annulla"};
    for (int i = 0; i < 2; ++i) {
        PanelButton *b = commands_->addButton(QString::fromLatin1(commandCaptions[i]), this);
        b->setObjectName(QString::fromLatin1(commandNames[i]));
        b->setFont(designFont(arial, 16, true));
        b->setCaptionColor(darkBlue);
        layout_->addControl(b, QRectF(columnLefts[1] + i * (commandWidth + choiceGap), commandTop,
                                      commandWidth, 840));
    }
    // The settings are written once the press has returned, so a press through the
    // accessibility interface is answered at once even when a message follows.
    connect(commands_, &ButtonPanel::pressed, this, [this](int index) {
        if (index == 0)
            QMetaObject::invokeMethod(this, &FrmAccesso::save, Qt::QueuedConnection);
        else
            reject();
    });

    QList<ButtonPanel *> ring = choicePanels_;
    ring += steppers_;
    ring << commands_;
    ring_ = new ScanRing(ring, this);
}

ButtonPanel *FrmAccesso::addChoices(const QString &name, const QString &caption,
                                    const QStringList &choices, double left, double top,
                                    double width)
{
    QLabel *label = makeLabel(this, name + QStringLiteral("Titolo"), caption,
                              designFont(arial, 12, true), darkRed, QColor(),
                              Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    layout_->addControl(label, QRectF(left, top, width, captionHeight));

    auto *panel = new ButtonPanel(name, this);
    panel->setShowsFocus(true);
    const int n = int(choices.size());
    const double pitch = (width + choiceGap) / n;
    const double buttonWidth = pitch - choiceGap - markerWidth - 30;
    QList<QLabel *> markers;
    for (int i = 0; i < n; ++i) {
        PanelButton *b = panel->addButton(choices[i], this);
        b->setFont(designFont(arial, 12, true));
        b->setCaptionColor(darkBlue);
        const double x = left + i * pitch;
        layout_->addControl(b, QRectF(x, top + buttonsTop, buttonWidth, buttonsHeight));
        QLabel *marker = makeMarker(this, QStringLiteral("%1Segno(%2)").arg(name).arg(i),
                                    lightYellow);
        layout_->addControl(marker, QRectF(x + buttonWidth + 30, top + buttonsTop, markerWidth,
                                           buttonsHeight));
        markers << marker;
    }
    markers_ << markers;
    choicePanels_ << panel;

    connect(panel, &ButtonPanel::pressed, this, [this, panel](int index) {
        if (panel == method_)
            draft_.inputMethod = S::InputMethod(index);
        else if (panel == switchInput_)
            draft_.switchInput = S::SwitchInput(index);
        else if (panel == highlight_)
            draft_.highlightSize = S::HighlightSize(index);
        else if (panel == speech_ && speechAvailable_)
            draft_.speech = index == 0;
        else if (panel == readKey_ && speechAvailable_)
            draft_.readHighlighted = index == 0;
        showDraft();
    });
    return panel;
}

void FrmAccesso::addStepper(const Stepper &stepper, double left, double top, double width)
{
    const QString name = QString::fromLatin1(stepper.name);
    QLabel *label = makeLabel(this, name + QStringLiteral("Titolo"),
                              QString::fromUtf8(stepper.row->caption), designFont(arial, 12, true),
                              darkRed, QColor(), Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    layout_->addControl(label, QRectF(left, top, width, captionHeight));

    auto *panel = new ButtonPanel(name, this);
    panel->setShowsFocus(true);
    const double valueWidth = width - 2 * (stepButtonWidth + choiceGap);
    for (int i = 0; i < 2; ++i) {
        PanelButton *b = panel->addButton(i == 0 ? QStringLiteral("-") : QStringLiteral("+"), this);
        b->setFont(designFont(arial, 20.25, true));
        b->setCaptionColor(darkBlue);
        b->setAccessibleDescription(QString::fromUtf8(stepper.row->caption));
        layout_->addControl(b, QRectF(i == 0 ? left : left + width - stepButtonWidth,
                                      top + buttonsTop, stepButtonWidth, buttonsHeight));
    }
    QLabel *value = makeLabel(this, name + QStringLiteral("Valore"), QString(),
                              designFont(arial, 16, true), darkBlue, Qt::white, Qt::AlignCenter);
    value->setFrameShape(QFrame::Box);
    layout_->addControl(value, QRectF(left + stepButtonWidth + choiceGap, top + buttonsTop,
                                      valueWidth, buttonsHeight));
    values_ << value;
    const int which = int(steppers_.size());
    steppers_ << panel;

    connect(panel, &ButtonPanel::pressed, this, [this, which](int index) {
        const AccessSettingRow &row = *steppers()[which].row;
        int &field = draft_.*row.number;
        field = row.clamp(field + (index == 0 ? -row.step : row.step));
        showDraft();
    });
}

void FrmAccesso::showDraft()
{
    const int chosen[5] = {
        int(draft_.inputMethod),
        int(draft_.switchInput),
        int(draft_.highlightSize),
        // Without a voice "No" is what holds, whatever the file asks for.
        speechAvailable_ && draft_.speech ? 0 : 1,
        speechAvailable_ && draft_.readHighlighted ? 0 : 1,
    };
    for (int p = 0; p < choicePanels_.size(); ++p) {
        ButtonPanel *panel = choicePanels_[p];
        for (int i = 0; i < panel->count(); ++i) {
            const bool on = i == chosen[p];
            panel->button(i)->setCaptionColor(on ? red : darkBlue);
            setBackground(markers_[p][i], on ? red : lightYellow);
        }
    }
    speech_->button(0)->setEnabled(speechAvailable_);
    readKey_->button(0)->setEnabled(speechAvailable_);

    // At an end of its range a "-" or "+" stays usable and leaves the value where it is, so the
    // stops of the scan never change under the teacher's switch.
    for (int i = 0; i < steppers().size(); ++i) {
        const AccessSettingRow &row = *steppers()[i].row;
        values_[i]->setText(accessValueText(draft_.*row.number, row.unit));
        values_[i]->setAccessibleName(QString::fromUtf8(row.caption) + QStringLiteral(": ")
                                      + values_[i]->text());
    }
}

void FrmAccesso::save()
{
    ctx_.access = draft_;
    const bool written = saveAccessSettings(accessSettingsPath(ctx_.state), draft_);
    emit ctx_.accessChanges.changed();
    if (!written) {
        showMessage(this, windowTitle(),
                    QStringLiteral("Non è stato possibile scrivere il file %1.\n"
                                   "Le impostazioni valgono fino alla chiusura del programma.")
                        .arg(accessSettingsFileName(ctx_.state)));
    }
    accept();
}

void FrmAccesso::keyPressEvent(QKeyEvent *event)
{
    // A character no button of the focused setting starts with goes to "Salva" or "Annulla"
    // only: passed on to another setting it would change that one unseen.
    const bool character = panelKeyRole(event->key(), event->modifiers(), event->text())
                           == PanelKeyRole::Character;
    if (character ? routeUnclaimedKey({commands_}, *event) : ring_->routeKey(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
