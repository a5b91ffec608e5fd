#pragma once

#include <QString>

#include <compare>

// The controls of the exercise screen that the exercise engine drives, named as the screen
// names them. The engine never sees a widget: it addresses controls by these identifiers and
// the screen maps each one to its widget.

// Labels: the cells of the two problem frames, the correction labels, the verdict and the
// statistics, plus the invisible labels the engine only reads or moves (the slot markers and
// the cross frames).
enum class Control {
    // fraNumero: number problems
    LblNumero1,
    LblNumero2,
    lblRisultato1,   // the number answer cell
    LblSegno,        // sign between the left and the middle slot
    LblUguale,       // sign between the middle and the right slot
    lblRifer0,       // lblRifer(0): left edge of the left slot (never seen)
    lblRifer1,       // lblRifer(1): left edge of the middle slot
    lblRifer2,       // lblRifer(2): left edge of the right slot
    lblCorrezione,   // correct answer, under lblRisultato1
    lblLinee,        // frame of the cross Line3/Line4 (never seen)
    // fraSegno: sign problems
    lblNumero4,
    lblNumero6,
    LblNumero8,
    lblUguale2,      // the operation sign
    lblSegno2,       // the sign answer cell
    lblRif2_1,       // lblRif2(1): between the left and the middle number
    lblRif2_3,       // lblRif2(3): between the middle and the right number
    lblCorrezioneS,  // correct answer, under lblSegno2
    lblLineeS,       // frame of the cross Line1/Line2 (never seen)
    // verdict and statistics
    LblEsito,
    LblOperazione,
    lblRisEsatte,
    lblRisErrate,
    LblTempoParziale,
    LblTempoTotale,
};

// The strike-out lines: Line3 and Line4 cross the number answer, Line1 and Line2 the sign.
enum class Line { Line1, Line2, Line3, Line4 };

// The two problem frames (stacked on one spot) and the five panels (stacked on another).
enum class Frame {
    fraNumero,
    fraSegno,
    fraTastierino,          // number keypad, buttons Option1(0..13)
    fraTastierinoRidotto,   // sign keypad, buttons Option5(0..5)
    fraAiuto,               // "Ti aiuto ?", buttons Option3(0..1)
    fraIntervento,          // "Ora intevengo io", button optOK
    fraAvviso,              // end of the drill, buttons Option4(0..1)
};

enum class MenuEntry { mnuVisualizza };

// The button arrays of the panels; optOK is a single button (index 0).
enum class ButtonArray { Option1, Option5, Option3, Option4, optOK };

struct ButtonId {
    ButtonArray array = ButtonArray::Option1;
    int index = 0;
    friend auto operator<=>(const ButtonId &, const ButtonId &) = default;
};

// Number keypad indices.
namespace NumberKey {
constexpr int Cancella = 10;
constexpr int Verifica = 11;
constexpr int Avanti = 12;
constexpr int Esco = 13;
constexpr int Count = 14;
}
// Sign keypad indices.
namespace SignKey {
constexpr int Uguale = 0;   // "="
constexpr int Minore = 1;   // "<"
constexpr int Maggiore = 2; // ">"
constexpr int Verifica = 3;
constexpr int Avanti = 4;
constexpr int Esco = 5;
constexpr int Count = 6;
}
// Help offer and end panel indices.
namespace HelpKey {
constexpr int No = 0;
constexpr int Si = 1;
}
namespace EndKey {
constexpr int Visualizza = 0;
constexpr int Ricomincia = 1;
}

// The panel that holds a button array.
Frame panelOf(ButtonArray array);
// How many buttons the array has.
int buttonCount(ButtonArray array);
// The caption of a button ("0".."9", "Cancella", "=", "Sì", "VISUALIZZA", ...).
QString buttonCaption(ButtonId button);
// Names as the screen writes them: "Option1(11)", "lblRifer(0)", "fraAiuto", "Line3".
QString buttonName(ButtonId button);
QString controlName(Control control);
QString frameName(Frame frame);
QString lineName(Line line);
