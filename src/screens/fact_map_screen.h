#pragma once

#include "engine/fact_map.h"
#include "record/record_book.h"
#include "screens/app_context.h"

#include <QAbstractTableModel>
#include <QMainWindow>

class ButtonPanel;
class QLabel;
class QTableView;
class RecordKeeper;

// One operation's map as a table: rows are the first term, columns the second. A cell shows
// its state's letter (a pupil) or how many pupils have the fact "sicuro" (the class), on its
// state's colour, with the date it last changed under it where the cell has room; its
// accessible name is the fact and its state ("7 x 8: lento"), its tooltip and accessible
// description the date it last changed and its last answers.
class FactMapModel final : public QAbstractTableModel {
public:
    // The date under the letter, for the delegate that draws it.
    static constexpr int SinceRole = Qt::UserRole + 1;

    FactMapModel(Operation operation, QObject *parent);
    Operation operation() const { return operation_; }
    void setPupilMap(const PupilFactMap &map);
    void setClassMap(const ClassFactMap &map);

    // The fact of a cell of the table.
    Fact factAt(const QModelIndex &index) const;
    QModelIndex indexOf(int a, int b) const;
    // The cell's name ("7 x 8: lento", "7 x 8: 12 alunni su 30 sicuri") and its details.
    QString cellName(const QModelIndex &index) const;
    QString cellDetails(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int cellIndex(const QModelIndex &index) const;
    FactState stateAt(int i) const;

    Operation operation_;
    bool wholeClass_ = false;
    PupilFactMap pupil_;
    ClassFactMap class_;
};

// "MAPPA DEI FATTI": the number facts a pupil knows, or the whole class, one map per
// operation, opened from the record screen. The buttons move between pupils, switch to the
// class and back, set the two fluency times (kept in the program's .ini and applied at once),
// print the map and close.
class FrmMappaFatti : public QMainWindow {
    Q_OBJECT

public:
    enum Button { Indietro, Avanti, Classe, TempoAddizioni, TempoMoltiplicazioni, Stampa, Chiudi };

    FrmMappaFatti(AppContext &context, RecordKeeper &keeper, const QString &pupilName,
                  QWidget *parent = nullptr);

    // Reads the book again and shows the pupil of that name (the first when it is gone).
    void reload(const QString &pupilName);
    void choosePupil(int row);
    void showClass(bool wholeClass);
    bool showsClass() const { return wholeClass_; }
    int currentPupil() const { return current_; }
    QString currentPupilName() const;
    FluencyTimes fluency() const { return fluency_; }
    void setFluency(const FluencyTimes &times);

    void press(int index);
    void printMap();

    ButtonPanel *buttons() const { return buttons_; }
    // The map of an operation, in kMapOperations order.
    QTableView *table(int map) const { return tables_.value(map); }
    FactMapModel *model(int map) const { return models_.value(map); }
    QLabel *countsLabel(int map) const { return counts_.value(map); }
    QLabel *whoLabel() const { return who_; }
    QLabel *detailsLabel() const { return details_; }
    QLabel *statusLabel() const { return status_; }
    QList<QLabel *> legendLabels() const { return legend_; }
    // Shows a cell's details, as hovering or choosing it does.
    void showDetails(int map, const QModelIndex &index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void fillMaps();
    void fitTableFont(QTableView *table);
    QList<ClassFactMap> classMaps() const;
    void updateCaptions();
    void setStatus(const QString &text, bool problem);

    AppContext &ctx_;
    RecordKeeper &keeper_;
    QList<PupilSummary> pupils_;
    int current_ = -1;
    bool wholeClass_ = false;
    FluencyTimes fluency_;
    QList<FactMeetings> pupilMeetings_;
    QList<PupilFactMeetings> classMeetings_;
    QList<QTableView *> tables_;
    QList<FactMapModel *> models_;
    QList<QLabel *> counts_;
    QList<QLabel *> legend_;
    int shownMap_ = -1;          // the cell whose details are on show, if any
    Fact shownFact_;
    QLabel *who_ = nullptr;
    QLabel *details_ = nullptr;
    QLabel *status_ = nullptr;
    ButtonPanel *buttons_ = nullptr;
};

// Opens the map on that pupil (an open one is brought forward and read again); nothing when
// the run keeps no book.
QWidget *openFactMapScreen(AppContext &context, const QString &pupilName);
