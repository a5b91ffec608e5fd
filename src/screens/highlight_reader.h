#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

struct AppContext;
class LetterBoard;
class QAbstractButton;
class QWidget;

// Reads aloud the caption of the button the scan reaches ("leggi il tasto evidenziato"), with
// either switch method and speech on, or the button the pointer rests on when choosing by
// pointing. One watcher for the whole program: every screen and message panel scans by giving
// its buttons the focus, whether SPACE or the automatic scan moves it, so a new screen needs
// nothing of its own. It reads the settings in AppContext::access each time, so a change saved
// on the access screen counts from the next move.
//
// A letter board scans rows before keys and keeps the focus on a row's first key: there the
// board's own turn is read ("da A a G", then the keys of the chosen row).
class HighlightReader : public QObject {
    Q_OBJECT

public:
    explicit HighlightReader(AppContext &context, QObject *parent = nullptr);

    // With "Puntamento" the button under the pointer is read when its countdown starts; the
    // focus, which only follows clicks there, is not read.
    void countdownStarted(const QAbstractButton *button);

private:
    bool reading() const;
    bool readingPointer() const;
    void focusMoved(QWidget *now);
    void boardTurnMoved(const LetterBoard *board);

    AppContext &ctx_;
    QList<QPointer<const LetterBoard>> followed_;
};
