/*
 * Builds a maximized window that shows, for one pupil or for the whole class, one colour-coded
 * table of number facts per operation in kMapOperations. Data flows one way: reload, choosePupil
 * and showClass read pupil summaries and fact meetings from the RecordKeeper's book. fillMaps
 * turns them into maps with the current fluency times, through pupilFactMaps or classMaps, and
 * hands each map to its FactMapModel. Each model resets and serves letters, colours, dates and
 * accessible text, which FactCellDelegate paints. Button presses go through press, and hovering or
 * moving to a cell goes through showDetails, which remembers the cell so later refills show it
 * again. The window filters its tables' events to refit their fonts on resize and to give letter
 * keys to the buttons first.
 */
#include "screens/fact_map_screen.h"

#include "core/access_settings.h"
#include "input/button_panel.h"
#include "input/colors.h"
#include "input/scan_ring.h"
#include "printing/fact_map_page.h"
#include "printing/report_page.h"
#include "record/fluency_settings.h"
#include "screens/design.h"
#include "screens/print_feedback.h"
#include "screens/record_keeper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Gives the plural word used in each table's accessible name; a value outside the four cases falls
// through to an empty string.
QString operationWordPlural(Operation operation)
{
    switch (operation) {
    case Operation::Addition: return QStringLiteral("addizioni");
    case Operation::Subtraction: return QStringLiteral("sottrazioni");
    case Operation::Multiplication: return QStringLiteral("moltiplicazioni");
    case Operation::Division: return QStringLiteral("divisioni");
    }
    return {};
}

// An empty name becomes "senza nome", so the heading and the printed file name never come out
// blank.
QString pupilLabel(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("senza nome") : name;
}

// Replaces every character that is not a letter or digit with '-', one for one, so "Anna M."
// becomes "Anna-M-" and the length never changes.
QString fileNamePart(const QString &name)
{
    QString part;
    for (QChar c : name)
        part += c.isLetterOrNumber() ? c : QLatin1Char('-');
    return part;
}

// Paints a cell: its colour, its letter (or number) in bold, and under it the date it last
// changed when the cell is tall enough for two lines.
class FactCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class painting is never called, so this method alone draws the background, the
    // focus ring and the text of every cell.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The save and restore pair keeps the pen and font changes below from reaching the next
        // cell painted with the same painter.
        painter->save();
        // The one-pixel inset leaves a gap around each fill, which shows as the grid between
        // cells.
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        painter->fillRect(r, index.data(Qt::BackgroundRole).value<QColor>());
        // A 3-pixel black frame marks the current cell, because the default focus rectangle is
        // never drawn here.
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(colours::black, 3));
            painter->drawRect(r.adjusted(1, 1, -2, -2));
        }
        QFont big = option.font;
        big.setBold(true);
        QFont small = option.font;
        // The date font is three quarters of the cell font, in pixels when the font is pixel-sized
        // (fitTableFont sets pixel sizes), so 12 px gives 9 px, and it never goes below 6 px.
        if (option.font.pixelSize() > 0)
            small.setPixelSize(qMax(6, option.font.pixelSize() * 3 / 4));
        else
            small.setPointSizeF(option.font.pointSizeF() * 0.75);
        const int bigLine = QFontMetrics(big).height();
        const int smallLine = QFontMetrics(small).height();
        const QString since = index.data(FactMapModel::SinceRole).toString();
        // Two lines are drawn only when a date exists, the cell is tall enough for both lines, and
        // the date fits across the cell. For example, with a 14 px letter line and an 11 px date
        // line, the cell needs 25 px.
        const bool dateFits = !since.isEmpty() && r.height() >= bigLine + smallLine
                              && r.width() >= QFontMetrics(small).horizontalAdvance(since);
        painter->setPen(colours::black);
        painter->setFont(big);
        if (dateFits) {
            // Centres the two-line block vertically: a 40 px cell holding 25 px of text starts its
            // letter 7 px below the top.
            const int top = r.top() + (r.height() - bigLine - smallLine) / 2;
            painter->drawText(QRect(r.left(), top, r.width(), bigLine), Qt::AlignCenter,
                              index.data(Qt::DisplayRole).toString());
            painter->setFont(small);
            painter->drawText(QRect(r.left(), top + bigLine, r.width(), smallLine), Qt::AlignCenter,
                              since);
        } else {
            // Without room for the date, the letter or number alone is centred in the whole cell.
            painter->drawText(r, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        }
        painter->restore();
    }
};

// The captions follow the order of FrmMappaFatti::Button, one for each of its seven values. The
// two empty entries are the time buttons, whose text updateCaptions fills in with the current
// seconds.
const char *const kCaptions[] = {"Indietro", "Avanti", "Tutta la classe", "", "", "Stampa",
                                 "Chiudi"};

} // namespace

// --- One operation's map -------------------------------------------------------------------

FactMapModel::FactMapModel(Operation operation, QObject *parent)
    : QAbstractTableModel(parent), operation_(operation)
{
    // The model starts with the map built from no meetings and default times, picked by the
    // operation's integer value, so it has content to show before the first setPupilMap.
    pupil_ = pupilFactMaps({}, FluencyTimes{})[int(operation)];
}

void FactMapModel::setPupilMap(const PupilFactMap &map)
{
    // Resetting around the swap makes the views drop every old index and repaint. wholeClass_
    // decides whether pupil_ or class_ is read; the other keeps its old content and is ignored.
    beginResetModel();
    wholeClass_ = false;
    pupil_ = map;
    endResetModel();
}

void FactMapModel::setClassMap(const ClassFactMap &map)
{
    beginResetModel();
    wholeClass_ = true;
    class_ = map;
    endResetModel();
}

// The table is square, with one row per first term from factTermMin to factTermMax inclusive; a
// range of 0 to 10 gives 11 rows. Valid parents get no children, because the model is a flat
// table.
int FactMapModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : factTermMax(operation_) - factTermMin(operation_) + 1;
}

int FactMapModel::columnCount(const QModelIndex &parent) const
{
    return rowCount(parent);
}

// The row gives the first term and the column the second, both offset by factTermMin.
Fact FactMapModel::factAt(const QModelIndex &index) const
{
    return Fact{operation_, factTermMin(operation_) + index.row(),
                factTermMin(operation_) + index.column()};
}

// This is the inverse of factAt. Terms outside the range give an invalid index, which showDetails
// ignores.
QModelIndex FactMapModel::indexOf(int a, int b) const
{
    return index(a - factTermMin(operation_), b - factTermMin(operation_));
}

// The cell is looked up row by row: row 2, column 3 of an 11-column table is cell 25. This relies
// on the maps storing their cells in that same order.
int FactMapModel::cellIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    return index.row() * columnCount() + index.column();
}

// An index past the end of the cell list reads as NeverSeen rather than going out of bounds.
FactState FactMapModel::stateAt(int i) const
{
    if (wholeClass_)
        return i >= 0 && i < class_.cells.size() ? class_.cells[i].state : FactState::NeverSeen;
    return i >= 0 && i < pupil_.cells.size() ? pupil_.cells[i].status.state : FactState::NeverSeen;
}

QString FactMapModel::cellName(const QModelIndex &index) const
{
    const int i = cellIndex(index);
    if (i < 0)
        return {};
    const QString fact = factText(factAt(index));
    // The replace turns "1 alunni" into the singular. ": 11 alunni" is untouched, because the
    // pattern needs a space right after the single 1.
    if (wholeClass_ && i < class_.cells.size()) {
        const int sure = class_.cells[i].sure();
        return QStringLiteral("%1: %2 alunni su %3 sicuri")
            .arg(fact)
            .arg(sure)
            .arg(class_.pupils)
            .replace(QStringLiteral(": 1 alunni"), QStringLiteral(": 1 alunno"));
    }
    return QStringLiteral("%1: %2").arg(fact, factStateName(stateAt(i)));
}

QString FactMapModel::cellDetails(const QModelIndex &index) const
{
    const int i = cellIndex(index);
    if (i < 0)
        return {};
    // The first line is always the cell's name; the further lines depend on the view and on
    // whether the cell exists.
    QStringList lines{cellName(index)};
    if (wholeClass_) {
        if (i >= class_.cells.size())
            return lines.join(QLatin1Char('\n'));
        const ClassFactCell &cell = class_.cells[i];
        // Lists how many pupils are in each state, indexed by the state's integer value.
        lines << QStringLiteral("sicuro: %1, lento: %2, da ripassare: %3, mai visto: %4")
                     .arg(cell.pupils[int(FactState::Sure)])
                     .arg(cell.pupils[int(FactState::Slow)])
                     .arg(cell.pupils[int(FactState::Review)])
                     .arg(cell.pupils[int(FactState::NeverSeen)]);
        if (cell.since.isValid())
            lines << QStringLiteral("Ultimo cambiamento: %1")
                         .arg(cell.since.toString(QStringLiteral("dd/MM/yyyy")));
        return lines.join(QLatin1Char('\n'));
    }
    if (i >= pupil_.cells.size())
        return lines.join(QLatin1Char('\n'));
    const FactCell &cell = pupil_.cells[i];
    // A fact the pupil never met has no date or answers, so its details are only the name.
    if (cell.status.state == FactState::NeverSeen)
        return lines.join(QLatin1Char('\n'));
    // The date and meeting count join the first line. "(1 volte)" becomes "(1 volta)", while "(11
    // volte)" is left alone because the pattern needs "(1 ".
    lines[0] += QStringLiteral(" dal %1 (%2 volte)")
                    .arg(cell.status.since.toString(QStringLiteral("dd/MM/yyyy")))
                    .arg(cell.status.meetings)
                    .replace(QStringLiteral("(1 volte)"), QStringLiteral("(1 volta)"));
    lines << QStringLiteral("Ultime risposte:");
    for (const FactMeeting &m : cell.lastAnswers)
        lines << meetingText(m);
    return lines.join(QLatin1Char('\n'));
}

QVariant FactMapModel::data(const QModelIndex &index, int role) const
{
    const int i = cellIndex(index);
    if (i < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The class view shows how many pupils are sure of the fact; the pupil view shows the
        // state's letter.
        if (wholeClass_)
            return i < class_.cells.size() ? QString::number(class_.cells[i].sure()) : QString();
        return factStateLetter(stateAt(i));
    case Qt::BackgroundRole: return factStateColour(stateAt(i));
    case Qt::ForegroundRole: return colours::black;
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::AccessibleTextRole: return cellName(index);
    case Qt::AccessibleDescriptionRole:
    // The tooltip and the accessible description share the same multi-line details.
    case Qt::ToolTipRole: return cellDetails(index);
    case SinceRole: {
        const QDateTime since = wholeClass_ ? (i < class_.cells.size() ? class_.cells[i].since
                                                                        : QDateTime())
                                            : (i < pupil_.cells.size() ? pupil_.cells[i].status.since
                                                                       : QDateTime());
        // A short day/month date, or empty when the cell has no valid date, which makes the
        // delegate skip the date line.
        return since.isValid() ? since.toString(QStringLiteral("dd/MM")) : QString();
    }
    default: return {};
    }
}

// Both orientations use the same labels, since both terms share one range: section 0 is labelled
// factTermMin.
QVariant FactMapModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return QString::number(factTermMin(operation_) + section);
}

// --- The screen -----------------------------------------------------------------------------

FrmMappaFatti::FrmMappaFatti(AppContext &context, RecordKeeper &keeper, const QString &pupilName,
                             QWidget *parent)
    : QMainWindow(parent), ctx_(context), keeper_(keeper)
{
    // openFactMapScreen finds an open window through the registry by this object name.
    setObjectName(QStringLiteral("FrmMappaFatti"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MAPPA DEI FATTI"));
    ctx_.registry.add(this);
    // The times are read before buildControls, because updateCaptions, called from buildControls,
    // writes their seconds into the captions.
    fluency_ = loadFluencyTimes(accessSettingsPath(ctx_.state));
    buildControls();
    // Comes last, because fillMaps needs the models and labels that buildControls makes.
    reload(pupilName);
}

void FrmMappaFatti::buildControls()
{
    QWidget *client = makeClientArea(this, colours::lightYellow);
    auto *outer = new QVBoxLayout(client);

    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("MAPPA DEI FATTI"), client);
    heading->setObjectName(QStringLiteral("lblTitolo"));
    heading->setFont(designFont(QStringLiteral("Arial"), 18, true));
    heading->setStyleSheet(textColourSheet(colours::darkRed));
    top->addWidget(heading);
    who_ = new QLabel(client);
    who_->setObjectName(QStringLiteral("lblChi"));
    who_->setFont(designFont(QStringLiteral("Arial"), 14, true));
    who_->setStyleSheet(textColourSheet(colours::navy));
    top->addWidget(who_, 1);
    // The legend in words, each beside its colour and letter.
    for (FactState s : {FactState::Sure, FactState::Slow, FactState::Review, FactState::NeverSeen}) {
        auto *label = new QLabel(QStringLiteral(" %1 = %2 ").arg(factStateLetter(s), factStateName(s)),
                                 client);
        label->setObjectName(QStringLiteral("lblLegenda%1").arg(int(s)));
        label->setFont(designFont(QStringLiteral("Arial"), 11, true));
        label->setStyleSheet(QStringLiteral("background: %1; color: %2; border: 1px solid %2;")
                                 .arg(sheetColour(factStateColour(s)), sheetColour(colours::black)));
        legend_ << label;
        top->addWidget(label);
    }
    outer->addLayout(top);

    auto *grids = new QGridLayout;
    // The maps go into a two-column grid: maps 0 and 1 on the first row, maps 2 and 3 on the
    // second.
    for (int m = 0; m < int(kMapOperations.size()); ++m) {
        const Operation op = kMapOperations[m];
        auto *box = new QVBoxLayout;
        auto *title = new QHBoxLayout;
        auto *name = new QLabel(factMapTitle(op), client);
        name->setFont(designFont(QStringLiteral("Arial"), 11, true));
        title->addWidget(name);
        auto *counts = new QLabel(client);
        counts->setObjectName(QStringLiteral("lblConteggi%1").arg(m));
        counts->setFont(designFont(QStringLiteral("Arial"), 10, false));
        counts->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        title->addWidget(counts, 1);
        box->addLayout(title);
        auto *model = new FactMapModel(op, this);
        auto *table = new QTableView(client);
        table->setObjectName(QStringLiteral("tblMappa%1").arg(m));
        table->setAccessibleName(QStringLiteral("Mappa delle %1").arg(operationWordPlural(op)));
        table->setModel(model);
        table->setItemDelegate(new FactCellDelegate(table));
        table->setFont(designFont(QStringLiteral("Arial"), 11, false));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        // With no scroll bars and stretched sections, every cell of the map stays visible in the
        // space the table has.
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // The terms in a font of their own, which the cells' font (fitted to the room) leaves
        // as it is.
        for (QHeaderView *header : {table->horizontalHeader(), table->verticalHeader()})
            header->setFont(designFont(QStringLiteral("Arial"), 9, true));
        // A small minimum lets the stretch shrink rows on a short display, where fitTableFont then
        // shrinks the letters to match.
        table->horizontalHeader()->setMinimumSectionSize(8);
        table->verticalHeader()->setMinimumSectionSize(8);
        // Mouse tracking makes entered fire on plain hovering, without a button held.
        table->setMouseTracking(true);
        // The filter on the table catches its key presses; the one on the viewport catches the
        // resizes that eventFilter looks for.
        table->installEventFilter(this);
        table->viewport()->installEventFilter(this);
        // Hovering and keyboard moves both show a cell's details; m tells showDetails which map
        // the cell belongs to.
        connect(table, &QAbstractItemView::entered, this,
                [this, m](const QModelIndex &index) { showDetails(m, index); });
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, m](const QModelIndex &index) { showDetails(m, index); });
        box->addWidget(table, 1);
        grids->addLayout(box, m / 2, m % 2);
        // The three lists grow together, so index m means the same map in tables_, models_ and
        // counts_.
        tables_ << table;
        models_ << model;
        counts_ << counts;
    }
    outer->addLayout(grids, 1);

    details_ = new QLabel(client);
    details_->setObjectName(QStringLiteral("lblDettagli"));
    details_->setFont(designFont(QStringLiteral("Arial"), 11, false));
    details_->setWordWrap(true);
    details_->setText(QStringLiteral("Passa sopra una casella o sceglila per vedere le ultime risposte."));
    outer->addWidget(details_);

    status_ = addStatusLine(client, outer);
    buttons_ = new ButtonPanel(QStringLiteral("cmdMappa"), this);
    QStringList captions;
    for (const char *caption : kCaptions)
        captions << QString::fromUtf8(caption);
    addButtonBar(client, outer, buttons_, captions, 56);
    buttons_->setShowsFocus(true);
    connect(buttons_, &ButtonPanel::pressed, this, &FrmMappaFatti::press);
    new ScanRing({buttons_}, this);
    // Fills the empty time captions and sets the enabled buttons before the window is first shown.
    updateCaptions();
    buttons_->focusButton(Avanti);
}

void FrmMappaFatti::updateCaptions()
{
    // The class button names the view it switches to.
    buttons_->button(Classe)->setCaption(wholeClass_ ? QStringLiteral("Un alunno")
                                                     : QStringLiteral("Tutta la classe"));
    buttons_->button(TempoAddizioni)->setCaption(
        QStringLiteral("Tempo + e - (%1 s)").arg(fluency_.additionSubtraction));
    buttons_->button(TempoMoltiplicazioni)->setCaption(
        QStringLiteral("Tempo x e : (%1 s)").arg(fluency_.multiplicationDivision));
    // Stepping between pupils has no meaning in the class view, so both step buttons are off
    // there.
    buttons_->button(Indietro)->setEnabled(!wholeClass_);
    buttons_->button(Avanti)->setEnabled(!wholeClass_);
}

void FrmMappaFatti::reload(const QString &pupilName)
{
    pupils_ = keeper_.book().pupils();
    classMeetings_.clear();
    int row = 0;
    // Without a match the first pupil is chosen. With two pupils of the same name the later one
    // wins, because the loop never stops early.
    for (int i = 0; i < pupils_.size(); ++i)
        if (pupils_[i].name == pupilName)
            row = i;
    current_ = pupils_.isEmpty() ? -1 : row;
    // Shows the book's last error after reading the pupils; an empty error text clears the status
    // line.
    setStatus(keeper_.book().lastError(), true);
    // Class meetings are fetched only while the class view is on, and showClass fetches them on
    // each switch.
    if (wholeClass_)
        classMeetings_ = keeper_.book().factMeetingsOfClass();
    pupilMeetings_ = current_ >= 0 ? keeper_.book().factMeetingsOf(pupils_[current_].name)
                                   : QList<FactMeetings>{};
    fillMaps();
}

void FrmMappaFatti::choosePupil(int row)
{
    // Rows outside the list are ignored, which is how the step buttons stop at either end.
    if (row < 0 || row >= pupils_.size())
        return;
    current_ = row;
    pupilMeetings_ = keeper_.book().factMeetingsOf(pupils_[row].name);
    setStatus(keeper_.book().lastError(), true);
    fillMaps();
}

void FrmMappaFatti::showClass(bool wholeClass)
{
    wholeClass_ = wholeClass;
    if (wholeClass_) {
        // The class meetings are read again on every switch to the class view, so it reflects the
        // book as it is now. Switching back reuses pupilMeetings_.
        classMeetings_ = keeper_.book().factMeetingsOfClass();
        setStatus(keeper_.book().lastError(), true);
    }
    updateCaptions();
    // The focus stays on the button, which now switches back.
    fillMaps();
}

QString FrmMappaFatti::currentPupilName() const
{
    return current_ >= 0 && current_ < pupils_.size() ? pupils_[current_].name : QString();
}

void FrmMappaFatti::setFluency(const FluencyTimes &times)
{
    fluency_ = times;
    // The new times stay in effect even when saving fails; the message tells the user they last
    // only until the program closes.
    if (!saveFluencyTimes(accessSettingsPath(ctx_.state), times))
        setStatus(QStringLiteral("Non riesco a salvare il tempo nel file %1: vale finché il "
                                 "programma resta aperto.")
                      .arg(accessSettingsFileName(ctx_.state)),
                  true);
    updateCaptions();
    // The states depend on the times, so every map is rebuilt.
    fillMaps();
}

QList<ClassFactMap> FrmMappaFatti::classMaps() const
{
    QList<QList<FactMeetings>> pupils;
    for (const PupilFactMeetings &p : classMeetings_)
        pupils << p.facts;
    QList<ClassFactMap> maps = classFactMaps(pupils, fluency_);
    // The pupils with drills but no fact met are in the class too, having seen none.
    const int others = int(pupils_.size()) - int(pupils.size());
    for (ClassFactMap &map : maps) {
        if (others <= 0)
            break;
        map.pupils += others;
        for (ClassFactCell &cell : map.cells)
            cell.pupils[int(FactState::NeverSeen)] += others;
    }
    return maps;
}

void FrmMappaFatti::fillMaps()
{
    // Each map's model and count label are filled at the same index m used in buildControls.
    if (wholeClass_) {
        const QList<ClassFactMap> maps = classMaps();
        for (int m = 0; m < maps.size(); ++m) {
            models_[m]->setClassMap(maps[m]);
            counts_[m]->setText(stateCountsText(maps[m].counts));
        }
        who_->setText(QStringLiteral("Tutta la classe: %1 alunni, in ogni casella quanti hanno il "
                                     "fatto sicuro")
                          .arg(pupils_.size()));
    } else {
        const QList<PupilFactMap> maps = pupilFactMaps(pupilMeetings_, fluency_);
        for (int m = 0; m < maps.size(); ++m) {
            models_[m]->setPupilMap(maps[m]);
            counts_[m]->setText(stateCountsText(maps[m].counts));
        }
        who_->setText(current_ >= 0 ? QStringLiteral("Alunno: %1").arg(pupilLabel(currentPupilName()))
                                    : QStringLiteral("Nel registro non c'è ancora nessun esercizio."));
    }
    // The cell last shown is shown again, for the pupil, the class or the times now on show.
    if (shownMap_ >= 0)
        showDetails(shownMap_, models_[shownMap_]->indexOf(shownFact_.a, shownFact_.b));
}

// Invalid indexes and unknown maps leave the last details on show.
void FrmMappaFatti::showDetails(int map, const QModelIndex &index)
{
    if (map < 0 || map >= models_.size() || !index.isValid())
        return;
    shownMap_ = map;
    // The fact's terms are kept rather than the index, because a model reset makes old indexes
    // invalid; fillMaps rebuilds the index with indexOf.
    shownFact_ = models_[map]->factAt(index);
    // Flattens the details onto one line: "A", "Ultime risposte:", "B", "C" becomes "A. Ultime
    // risposte: B; C".
    details_->setText(models_[map]->cellDetails(index).replace(QStringLiteral("\nUltime risposte:\n"),
                                                               QStringLiteral(". Ultime risposte: "))
                          .replace(QLatin1Char('\n'), QStringLiteral("; ")));
}

void FrmMappaFatti::setStatus(const QString &text, bool problem)
{
    status_->setText(text);
    status_->setStyleSheet(textColourSheet(problem ? colours::darkRed : colours::navy));
}

void FrmMappaFatti::press(int index)
{
    // The seconds step up by one and wrap from kFluencySecondsMax, or anything above it, back to
    // kFluencySecondsMin.
    auto nextSeconds = [](int s) {
        return s >= kFluencySecondsMax ? kFluencySecondsMin : s + 1;
    };
    switch (index) {
    case Indietro:
        if (current_ > 0)
            choosePupil(current_ - 1);
        break;
    case Avanti:
        if (current_ + 1 < pupils_.size())
            choosePupil(current_ + 1);
        break;
    case Classe:
        showClass(!wholeClass_);
        break;
    case TempoAddizioni: {
        FluencyTimes t = fluency_;
        t.additionSubtraction = nextSeconds(t.additionSubtraction);
        setFluency(t);
        break;
    }
    case TempoMoltiplicazioni: {
        FluencyTimes t = fluency_;
        t.multiplicationDivision = nextSeconds(t.multiplicationDivision);
        setFluency(t);
        break;
    }
    case Stampa: printMap(); break;
    case Chiudi: close(); break;
    default: break;
    }
}

void FrmMappaFatti::printMap()
{
    // The page is built now and captured by value, so the job printed later uses these maps even
    // if the window changes meanwhile.
    const QString date = shortDateText(ctx_.clock.today());
    const QString fluencyText = fluencyTimesText(fluency_);
    if (wholeClass_) {
        const QList<ClassFactMap> maps = classMaps();
        const Page page = classFactMapPage(date, fluencyText, maps);
        printWithFeedbackLater(
            this, ctx_, [page](PrinterPort &printer) { return printer.print(page); },
            QStringLiteral("mappa-classe.pdf"));
        return;
    }
    if (current_ < 0) {
        setStatus(QStringLiteral("Nessun alunno scelto: non c'è niente da stampare."), true);
        return;
    }
    const QString label = pupilLabel(currentPupilName());
    // The pupil's page is rebuilt from the meetings and times now on show; the PDF name comes from
    // the label made safe by fileNamePart.
    const Page page = pupilFactMapPage(label, date, fluencyText, pupilFactMaps(pupilMeetings_, fluency_));
    printWithFeedbackLater(
        this, ctx_, [page](PrinterPort &printer) { return printer.print(page); },
        QStringLiteral("mappa-%1.pdf").arg(fileNamePart(label)));
}

void FrmMappaFatti::keyPressEvent(QKeyEvent *event)
{
    // Keys that the buttons do not claim go on to the normal window handling.
    if (routeUnclaimedKey({buttons_}, *event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmMappaFatti::fitTableFont(QTableView *table)
{
    // Every row is as tall as the table allows under its header, and the letters are as large
    // as the design's 11 points when there is room, smaller on a short display (1024 x 600), so
    // every cell shows its letter whole.
    const int rows = table->model()->rowCount();
    // The rows share the table's viewport, under the header (whose font stays put).
    const int room = table->viewport()->height();
    // A size fits when one row, which is the viewport height divided by the row count, is at least
    // one pixel taller than the sample text.
    const auto fits = [&](const QFont &f) {
        const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, 1000, 1000),
                                                        Qt::AlignLeft | Qt::AlignVCenter,
                                                        QStringLiteral("RSL-"));
        return room / rows >= need.height() + 1;
    };
    QFont font = designFont(QStringLiteral("Arial"), 11, false);
    // Steps down one pixel at a time from the pixel size of the 11-point design font, stopping at
    // 6 px. With 300 px for 11 rows, each row has 27 px.
    for (int px = QFontInfo(font).pixelSize(); !fits(font) && px > 6; --px)
        font.setPixelSize(px - 1);
    // The font is set only when it changes, so each resize causes at most one new font on the
    // table.
    if (font != table->font())
        table->setFont(font);
}

bool FrmMappaFatti::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // Only viewports trigger a refit, though the tables themselves are filtered too.
        for (QTableView *table : std::as_const(tables_))
            if (watched == table->viewport())
                fitTableFont(table);
    }
    // The tables would take letters for their own search: the buttons' initials win.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only keys whose text starts with a letter are offered to the buttons; arrows and other
        // keys still move the current cell in the table.
        if (!key->text().isEmpty() && key->text().at(0).isLetter()
            && routeUnclaimedKey({buttons_}, *key))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget *openFactMapScreen(AppContext &context, const QString &pupilName)
{
    // Without a record keeper, no window opens and nullptr is returned.
    if (!context.recordKeeper)
        return nullptr;
    if (auto *open = qobject_cast<FrmMappaFatti *>(context.registry.find(QStringLiteral("FrmMappaFatti")))) {
        // An open window reloads on the new pupil but keeps its class or pupil view and its times.
        open->reload(pupilName);
        open->showMaximized();
        open->raise();
        open->activateWindow();
        return open;
    }
    // The new window has no parent and deletes itself when closed, since its constructor sets
    // WA_DeleteOnClose.
    auto *screen = new FrmMappaFatti(context, *context.recordKeeper, pupilName);
    screen->showMaximized();
    return screen;
}
