#pragma once

#include <QList>
#include <QWidget>

class AutoScanner;
class ButtonPanel;
class TurnFrame;
class TurnGroup;

// An on-screen letter board for writing the pupil's name with a switch: A-Z, the accented vowels
// of Italian names, apostrophe, space, "Cancella" (the last letter) and "Fine".
//
// Scanning goes row by row, then letter by letter within the chosen row (row-column scanning,
// which reaches any of the 36 keys in a few steps). With two switches SPACE moves and ENTER
// chooses; with one, an AutoScanner given to scanWith() moves and its press chooses. A mouse
// click or a touch presses a key directly. After a key the scan goes back to the rows. The row
// in turn is marked by its own frame (a TurnGroup), the key in turn by a TurnFrame over the
// keys, both painted as every other stop in turn is (input/highlight.h).
//
// The name keeps the name box's rules: at most kPupilNameLength characters.
class LetterBoard : public QWidget {
    Q_OBJECT

public:
    explicit LetterBoard(QWidget *parent = nullptr);
    ~LetterBoard() override;

    QString name() const { return name_; }
    void setName(const QString &name);

    // Hands the moving of the highlight to an automatic scanner (nullptr: back to SPACE/ENTER).
    // A scanner that goes away before the board must be taken back first with scanWith(nullptr).
    void scanWith(AutoScanner *scanner);

    // Row-column scanning as seen from outside: whether a row is chosen and which stop is in
    // turn (a row, or a key of the chosen row).
    bool inRow() const { return inRow_; }
    int rowInTurn() const { return row_; }
    QString keyInTurn() const;

    // Chosen directly by pointing: no row or key is in turn, so none is framed; SPACE and ENTER
    // still scan as before.
    void setDirect(bool direct);
    bool direct() const { return direct_; }

    // Thickness of the frame around the stop in turn.
    void setHighlightWidth(int px);
    // The captions' font, for a board that grows and shrinks with its screen.
    void setKeyFont(const QFont &font);

    // The two switch actions, as SPACE and ENTER do them.
    void moveOn();
    void choose();

    static QList<QStringList> layout();

signals:
    void nameChanged(const QString &name);
    void finished();
    // The turn has moved to another row or key (rowInTurn(), keyInTurn()), by the switch or the
    // scanner; a row just entered counts as a move to its first key.
    void turnMoved();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressKey(int index);
    void showTurn();
    QList<bool> stopsNow() const;
    bool isRowInTurn(const QObject *watched) const;
    void goToStop(int stop);

    ButtonPanel *panel_;
    QList<TurnGroup *> rowFrames_;   // each marks its row when the row is in turn
    TurnFrame *keyFrame_;            // the thick frame around the key in turn
    QList<QList<int>> rows_;         // button indices, row by row
    AutoScanner *scanner_ = nullptr;
    QString name_;
    bool inRow_ = false;
    int row_ = 0;
    int col_ = 0;
    int highlightWidth_ = 6;
    bool direct_ = false;
};
