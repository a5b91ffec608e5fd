#pragma once

#include <QObject>

struct AppContext;
class QWidget;

// Reads aloud the caption of the button the scan reaches ("leggi il tasto evidenziato"), with
// either switch method and speech on. One watcher for the whole program: every screen and
// message panel scans by giving its buttons the focus, whether SPACE or the automatic scan
// moves it, so a new screen needs nothing of its own.
class HighlightReader : public QObject {
    Q_OBJECT

public:
    explicit HighlightReader(AppContext &context, QObject *parent = nullptr);

private:
    void focusMoved(QWidget *now);

    AppContext &ctx_;
};
