#pragma once

#include "record/record_book.h"
#include "screens/app_context.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QMainWindow>

class ButtonPanel;
class QChart;
class QChartView;
class QLabel;
class QListWidget;
class QTableView;
class RecordKeeper;

// The drills of one pupil as the record screen's table shows them, newest first.
// The widths of the drill table's columns in `available` pixels: each column as wide as its
// longest text on one line; while they do not fit, the column that saves the most is narrowed to
// its width on two lines; room to spare goes to the last column. `wraps` when any column was
// narrowed (the rows are then two lines tall).
struct ColumnFit {
    QList<int> widths;
    bool wraps = false;
};
ColumnFit fitColumns(const QList<int> &oneLine, const QList<int> &twoLines, int available);

// The narrowest width in which the text takes at most two lines, broken at a blank.
int twoLineWidth(const QFontMetricsF &metrics, const QString &text);

class DrillTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setDrills(QList<DrillSummary> drills);
    const QList<DrillSummary> &drills() const { return drills_; }
    // The texts of a row, column by column, as shown and printed.
    static QStringList rowTexts(const DrillSummary &drill);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<DrillSummary> drills_;
};

// FrmRegistro, "REGISTRO DELLA CLASSE": the teacher's record book. On the left the pupils with
// their number of drills and last grade per operation; on the right the chosen pupil's drills,
// newest first, and the share of right answers over time, one line per operation. The buttons
// move between pupils, export the drills as CSV (the pupil's, or the whole class's), print the
// pupil's page, remove the pupil's records after a confirmation, and open the map of the number
// facts the pupil (or the class) knows.
class FrmRegistro : public QMainWindow {
    Q_OBJECT

public:
    // "Mappa dei fatti" came last; it stands before "Chiudi" on the screen and in the scan.
    enum Button { Indietro, Avanti, Esporta, Classe, Stampa, Elimina, Copia, Chiudi, Mappa };

    explicit FrmRegistro(AppContext &context, RecordKeeper &keeper, QWidget *parent = nullptr);

    // Reads the pupils again and shows the one at this row (clamped), or none.
    void reload(int pupilRow = 0);
    void choosePupil(int row);
    int currentPupil() const { return current_; }
    // The name of the pupil on show as the book keeps it ("" for the drills without a name).
    QString currentPupilName() const;
    const QList<PupilSummary> &pupils() const { return pupils_; }
    const QList<DrillSummary> &visibleDrills() const;

    void press(int index);
    // Writes the CSV (the pupil's drills, or every drill of the class); false if not written.
    bool exportCsv(bool wholeClass);
    void printPupilPage();
    // Asks, then removes the pupil's drills.
    void removePupil();
    // "Copia di sicurezza": a consistent copy of the whole book in the documents folder, with
    // the date and time in its name; false if not written.
    bool backUpBook();

    ButtonPanel *buttons() const { return buttons_; }
    QListWidget *pupilList() const { return pupilList_; }
    QTableView *drillTable() const { return table_; }
    QChart *chart() const { return chart_; }
    QLabel *statusLabel() const { return status_; }

    // How a pupil is named on the screen: the drills without a name go under "senza nome".
    static QString pupilLabel(const QString &name);
    // The list entry, in two lines: name and number of drills; the last grade per operation,
    // each operation by its signs. pupilDetails() names the operations in full, one a line.
    static QString pupilEntry(const PupilSummary &pupil);
    static QString pupilDetails(const PupilSummary &pupil);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool panelKey(QKeyEvent *event);
    void buildControls();
    void fillChart();
    // Measures the drills' texts column by column, then fits the columns to the table.
    void measureColumns();
    void fitTableColumns();
    void setStatus(const QString &text, bool problem);

    AppContext &ctx_;
    RecordKeeper &keeper_;
    QList<PupilSummary> pupils_;
    int current_ = -1;
    QListWidget *pupilList_ = nullptr;
    QTableView *table_ = nullptr;
    DrillTableModel *model_ = nullptr;
    QList<int> oneLineWidths_, twoLineWidths_;
    QChartView *chartView_ = nullptr;
    QChart *chart_ = nullptr;
    QLabel *status_ = nullptr;
    ButtonPanel *buttons_ = nullptr;
};

// Loads the record screen, registers it and shows it maximized; an open one is brought
// forward and read again. Nothing opens when the run keeps no book.
QWidget *openRecordScreen(AppContext &context);
