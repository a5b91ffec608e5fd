/*
 * Maps the engine's identifiers for buttons, labels, frames and lines to the captions and names
 * the exercise screen uses, and ties each button array to its panel and its size. The caption
 * tables are indexed by the NumberKey and SignKey constants, so their order must match those
 * constants. captionAt turns an index outside a table into an empty string instead of reading past
 * it.
 */
#include "engine/exercise_controls.h"

#include <array>

namespace {
// In NumberKey order. Indices 0..9 hold the digits, so a digit key's caption is the very digit
// that keypadPress appends to the typed answer.
const std::array<const char *, NumberKey::Count> kNumberCaptions = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Cancella", "Verifica", "Avanti", "Esco"};
// In SignKey order. The first three captions become the sign answer itself, and checkAnswer
// compares that text with the expected answer.
const std::array<const char *, SignKey::Count> kSignCaptions = {
    "=", "<", ">", "Verifica", "Avanti", "Esco"};
// Indexed by HelpKey (No 0, Sì 1); the end panel table below is indexed by EndKey (VISUALIZZA 0,
// Ricomincia 1).
const std::array<const char *, 2> kHelpCaptions = {"No", "Sì"};
const std::array<const char *, 2> kEndCaptions = {"VISUALIZZA", "Ricomincia"};

// Example: with the six sign captions, index 6 and index -1 both give an empty string.
template <std::size_t N>
QString captionAt(const std::array<const char *, N> &captions, int index)
{
    if (index < 0 || index >= int(N))
        return {};
    // The literals are UTF-8, so "Sì" keeps its accent.
    return QString::fromUtf8(captions[std::size_t(index)]);
}
} // namespace

Frame panelOf(ButtonArray array)
{
    switch (array) {
    case ButtonArray::Option1: return Frame::fraTastierino;
    case ButtonArray::Option5: return Frame::fraTastierinoRidotto;
    case ButtonArray::Option3: return Frame::fraAiuto;
    case ButtonArray::Option4: return Frame::fraAvviso;
    case ButtonArray::optOK: return Frame::fraIntervento;
    }
    // Reached only for a value outside the enum; the number keypad is the fallback.
    return Frame::fraTastierino;
}

int buttonCount(ButtonArray array)
{
    switch (array) {
    // The counts come from the same constants that size the caption tables, so for every array
    // index buttonCount - 1 is the last index that has a caption.
    case ButtonArray::Option1: return NumberKey::Count;
    case ButtonArray::Option5: return SignKey::Count;
    case ButtonArray::Option3: return 2;
    case ButtonArray::Option4: return 2;
    case ButtonArray::optOK: return 1;
    }
    return 0;
}

QString buttonCaption(ButtonId button)
{
    switch (button.array) {
    case ButtonArray::Option1: return captionAt(kNumberCaptions, button.index);
    case ButtonArray::Option5: return captionAt(kSignCaptions, button.index);
    case ButtonArray::Option3: return captionAt(kHelpCaptions, button.index);
    case ButtonArray::Option4: return captionAt(kEndCaptions, button.index);
    // optOK has no table: only index 0 is a button, and its caption is OK.
    case ButtonArray::optOK: return button.index == 0 ? QStringLiteral("OK") : QString();
    }
    return {};
}

QString buttonName(ButtonId button)
{
    switch (button.array) {
    // The index is written in parentheses, the way the screen names a member of a control array;
    // optOK is a single button and gets no index.
    case ButtonArray::Option1: return QStringLiteral("Option1(%1)").arg(button.index);
    case ButtonArray::Option5: return QStringLiteral("Option5(%1)").arg(button.index);
    case ButtonArray::Option3: return QStringLiteral("Option3(%1)").arg(button.index);
    case ButtonArray::Option4: return QStringLiteral("Option4(%1)").arg(button.index);
    case ButtonArray::optOK: return QStringLiteral("optOK");
    }
    return {};
}

QString controlName(Control control)
{
    switch (control) {
    case Control::LblNumero1: return QStringLiteral("LblNumero1");
    case Control::LblNumero2: return QStringLiteral("LblNumero2");
    case Control::lblRisultato1: return QStringLiteral("lblRisultato1");
    case Control::LblSegno: return QStringLiteral("LblSegno");
    case Control::LblUguale: return QStringLiteral("LblUguale");
    // The members of the lblRifer and lblRif2 arrays are named with their index in parentheses, as
    // on the screen, while the enum spells them with a digit or an underscore.
    case Control::lblRifer0: return QStringLiteral("lblRifer(0)");
    case Control::lblRifer1: return QStringLiteral("lblRifer(1)");
    case Control::lblRifer2: return QStringLiteral("lblRifer(2)");
    case Control::lblCorrezione: return QStringLiteral("lblCorrezione");
    case Control::lblLinee: return QStringLiteral("lblLinee");
    case Control::lblNumero4: return QStringLiteral("lblNumero4");
    case Control::lblNumero6: return QStringLiteral("lblNumero6");
    case Control::LblNumero8: return QStringLiteral("LblNumero8");
    case Control::lblUguale2: return QStringLiteral("lblUguale2");
    case Control::lblSegno2: return QStringLiteral("lblSegno2");
    case Control::lblRif2_1: return QStringLiteral("lblRif2(1)");
    case Control::lblRif2_3: return QStringLiteral("lblRif2(3)");
    case Control::lblCorrezioneS: return QStringLiteral("lblCorrezioneS");
    case Control::lblLineeS: return QStringLiteral("lblLineeS");
    case Control::LblEsito: return QStringLiteral("LblEsito");
    case Control::LblOperazione: return QStringLiteral("LblOperazione");
    case Control::lblRisEsatte: return QStringLiteral("lblRisEsatte");
    case Control::lblRisErrate: return QStringLiteral("lblRisErrate");
    case Control::LblTempoParziale: return QStringLiteral("LblTempoParziale");
    case Control::LblTempoTotale: return QStringLiteral("LblTempoTotale");
    }
    return {};
}

QString frameName(Frame frame)
{
    switch (frame) {
    case Frame::fraNumero: return QStringLiteral("fraNumero");
    case Frame::fraSegno: return QStringLiteral("fraSegno");
    case Frame::fraTastierino: return QStringLiteral("fraTastierino");
    case Frame::fraTastierinoRidotto: return QStringLiteral("fraTastierinoRidotto");
    case Frame::fraAiuto: return QStringLiteral("fraAiuto");
    case Frame::fraIntervento: return QStringLiteral("fraIntervento");
    case Frame::fraAvviso: return QStringLiteral("fraAvviso");
    }
    return {};
}

QString lineName(Line line)
{
    switch (line) {
    case Line::Line1: return QStringLiteral("Line1");
    case Line::Line2: return QStringLiteral("Line2");
    case Line::Line3: return QStringLiteral("Line3");
    case Line::Line4: return QStringLiteral("Line4");
    }
    return {};
}
