#pragma once

#include <QDialog>

#include <span>

class ButtonPanel;
struct DesignRow;
class QLabel;

// The small fixed screens the main screen shows modally: not scaled, fixed captions, one
// "C h i u d i" button that unloads them (also by its initial "C", or ENTER on it).
class FixedScreen : public QDialog {
    Q_OBJECT

protected:
    FixedScreen(QWidget *parent, const QString &name, const QString &caption, double widthTwips,
                double heightTwips, const QColor &background);
    // Makes the screen's controls from its table, placed at their twips; the table holds the
    // close button (closeButton()).
    void build(std::span<const DesignRow> rows);

private:
    ButtonPanel *closePanel_ = nullptr;
};

// "IMPOSTAZIONI": the program is not set up.
class FrmNonFunziona : public FixedScreen {
    Q_OBJECT
public:
    explicit FrmNonFunziona(QWidget *parent = nullptr);
};

// "Esempi": worked examples of the two kinds of problem.
class FrmEsempi : public FixedScreen {
    Q_OBJECT
public:
    explicit FrmEsempi(QWidget *parent = nullptr);
};

// "AUTORE": about the program.
class FrmAutore : public FixedScreen {
    Q_OBJECT
public:
    explicit FrmAutore(QWidget *parent = nullptr);
};

// "SCALA  DI  VALUTAZIONE": the grading scale. A click on its background also closes it.
class FrmValutazione : public FixedScreen {
    Q_OBJECT
public:
    explicit FrmValutazione(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
