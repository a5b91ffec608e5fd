#include "screens/access_screen.h"

#include "input/button_panel.h"
#include "input/colors.h"
#include "input/panel_rules.h"
#include "input/scan_ring.h"
#include "screens/design.h"
#include "screens/design_table.h"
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
using colours::white;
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
    using K = DesignKind;
    using Dock = ProportionalLayout::Dock;
    constexpr Qt::Alignment centred = Qt::AlignCenter;
    constexpr Qt::Alignment leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

    QList<DesignRow> rows{
        // kind, name, caption, twips, font, foreground, background, parent, panel, alignment
        {K::Label, "lblTitolo", "IMPOSTAZIONI DI ACCESSO", QRectF(240, 90, 11430, 540), {20.25},
         darkRed, {}, "", "", centred, Dock::None, NoWrap},
    };
    auto caption = [&](const QString &name, const QString &text, double left, double top,
                       double width) {
        rows.append({K::Label, name + QStringLiteral("Titolo"), text,
                     QRectF(left, top, width, captionHeight), {12}, darkRed, {}, "", "",
                     leftMiddle, Dock::None, NoWrap});
    };
    // A caption above a row of choices, each with the strip beside it that shows it chosen.
    auto choices = [&](const QString &name, const char *key, const QStringList &words,
                       double left, double top, double width) {
        caption(name, captionOf(key), left, top, width);
        const int n = int(words.size());
        const double pitch = (width + choiceGap) / n;
        const double buttonWidth = pitch - choiceGap - markerWidth - 30;
        for (int i = 0; i < n; ++i) {
            const double x = left + i * pitch;
            rows.append({K::Button, "", words[i],
                         QRectF(x, top + buttonsTop, buttonWidth, buttonsHeight), {12}, darkBlue,
                         {}, "", name});
            rows.append({K::Marker, QStringLiteral("%1Segno(%2)").arg(name).arg(i), "",
                         QRectF(x + buttonWidth + 30, top + buttonsTop, markerWidth,
                                buttonsHeight),
                         {}, {}, lightYellow});
        }
    };
    // A caption above "-", the value and "+".
    auto stepper = [&](const Stepper &s, double left, double top, double width) {
        const QString name = QString::fromLatin1(s.name);
        caption(name, QString::fromUtf8(s.row->caption), left, top, width);
        for (int i = 0; i < 2; ++i) {
            rows.append({K::Button, "", i == 0 ? QStringLiteral("-") : QStringLiteral("+"),
                         QRectF(i == 0 ? left : left + width - stepButtonWidth, top + buttonsTop,
                                stepButtonWidth, buttonsHeight),
                         {20.25}, darkBlue, {}, "", name});
        }
        rows.append({K::Label, name + QStringLiteral("Valore"), "",
                     QRectF(left + stepButtonWidth + choiceGap, top + buttonsTop,
                            width - 2 * (stepButtonWidth + choiceGap), buttonsHeight),
                     {16}, darkBlue, white, "", "", centred});
    };

    const double left = columnLefts[0];
    const double width = columnWidths[0];
    choices(QStringLiteral("cmdMetodo"), "ingresso/metodo",
            {QStringLiteral("Mouse e tastiera"), QStringLiteral("Due sensori"),
             QStringLiteral("Un sensore"), QStringLiteral("Puntamento")},
            left, settingTop(0), width);
    choices(QStringLiteral("cmdSensore"), "ingresso/sensore",
            {QStringLiteral("SPAZIO"), QStringLiteral("INVIO"), QStringLiteral("Qualsiasi tasto"),
             QStringLiteral("Clic del mouse")},
            left, settingTop(1), width);
    choices(QStringLiteral("cmdEvidenziazione"), "evidenziazione/dimensione",
            {QStringLiteral("Piccola"), QStringLiteral("Grande")}, left, settingTop(2), width);
    // The speech choices leave room beside them for the notice that there is no voice.
    const double speechWidth = width / 2 - choiceGap / 2;
    choices(QStringLiteral("cmdVoce"), "voce/attiva", {QStringLiteral("Sì"), QStringLiteral("No")},
            left, settingTop(3), speechWidth);
    choices(QStringLiteral("cmdLeggiTasto"), "voce/leggi_tasto_evidenziato",
            {QStringLiteral("Sì"), QStringLiteral("No")}, left, settingTop(4), speechWidth);
    rows.append({K::Label, "lblVoce", "Sintesi vocale non disponibile",
                 QRectF(left + speechWidth + choiceGap, settingTop(3) + buttonsTop,
                        width - speechWidth - choiceGap, buttonsHeight),
                 {13.5}, red, {}, "", "", centred});

    // The scan's times down the right; the pointing times on the last row, one in each column.
    for (int i = 0; i < steppers().size(); ++i) {
        const int column = i == 5 ? 0 : 1;
        stepper(steppers()[i], columnLefts[column], settingTop(std::min(i, 5)),
                columnWidths[column]);
    }

    const double commandTop = settingTop(6) + 60;
    const double commandWidth = 2700;
    rows.append({K::Button, "cmdSalva", "Salva",
                 QRectF(columnLefts[1], commandTop, commandWidth, 840), {16}, darkBlue, {}, "",
                 "cmdComandi"});
    rows.append({K::Button, "cmdAnnulla", "Annulla",
                 QRectF(columnLefts[1] + commandWidth + choiceGap, commandTop, commandWidth, 840),
                 {16}, darkBlue, {}, "", "cmdComandi"});

    layout_ = new ProportionalLayout(this, QSizeF(designWidth, designHeight));
    DesignBuilder design(this, layout_, this);
    design.build(rows);

    const char *choiceNames[] = {"cmdMetodo", "cmdSensore", "cmdEvidenziazione", "cmdVoce",
                                 "cmdLeggiTasto"};
    for (const char *name : choiceNames) {
        ButtonPanel *panel = design.panel(QString::fromLatin1(name));
        QList<QWidget *> markers;
        for (int i = 0; i < panel->count(); ++i)
            markers << design.control(
                QStringLiteral("%1Segno(%2)").arg(QLatin1String(name)).arg(i));
        panel->setMarkers(markers);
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
    }
    method_ = choicePanels_[0];
    switchInput_ = choicePanels_[1];
    highlight_ = choicePanels_[2];
    speech_ = choicePanels_[3];
    readKey_ = choicePanels_[4];
    noSpeech_ = design.control<QLabel>(QStringLiteral("lblVoce"));
    noSpeech_->setVisible(!speechAvailable_);
    // Without the voice part, the notice says what is missing, for whoever can put it back.
    if (ctx_.speaker && !ctx_.speaker->missingPart().isEmpty())
        noSpeech_->setText(noSpeech_->text() + QStringLiteral("\n(%1)").arg(ctx_.speaker->missingPart()));

    for (int i = 0; i < steppers().size(); ++i) {
        const AccessSettingRow &row = *steppers()[i].row;
        const QString name = QString::fromLatin1(steppers()[i].name);
        ButtonPanel *panel = design.panel(name);
        for (int b = 0; b < panel->count(); ++b)
            panel->button(b)->setAccessibleDescription(QString::fromUtf8(row.caption));
        QLabel *value = design.control<QLabel>(name + QStringLiteral("Valore"));
        value->setFrameShape(QFrame::Box);
        values_ << value;
        steppers_ << panel;
        connect(panel, &ButtonPanel::pressed, this, [this, &row](int index) {
            int &field = draft_.*row.number;
            field = row.clamp(field + (index == 0 ? -row.step : row.step));
            showDraft();
        });
    }

    commands_ = design.panel(QStringLiteral("cmdComandi"));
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
    for (ButtonPanel *panel : ring)
        panel->setShowsFocus(true);
    ring_ = new ScanRing(ring, this);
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
    for (int p = 0; p < choicePanels_.size(); ++p)
        choicePanels_[p]->setChosen(chosen[p]);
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
