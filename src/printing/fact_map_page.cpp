/*
 * Lays out the fluency-map pages as Page data in twips: a heading, a legend and up to four
 * operation grids placed two by two. Both page builders share addHeading and addGrid. They differ
 * only in the callback that gives each cell its colour and label: the pupil page shows the state's
 * letter, and the class page shows how many pupils are sure of the fact. The small text helpers
 * build the legend, title and count lines in Italian, choosing singular or plural by the count.
 */
#include "printing/fact_map_page.h"

#include "palette/colours.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace {

const QString kFamily = QStringLiteral("Arial");
// Left margin of the heading and of the left column of maps.
constexpr int kLeft = 400;
// The four maps two by two: + and - above, x and : below.
constexpr int kMapWidth = 5300;
constexpr int kMapGap = 500;
constexpr int kCell = 440;
constexpr int kMapsTop = 2100;
// Vertical step from the upper row of maps to the lower one.
constexpr int kMapHeight = 6600;

PageText text(int x, int y, const QString &s, double size, bool bold)
{
    // Every text on these pages uses kFamily. Colour and clip keep PageText's defaults: black,
    // with no clip.
    PageText t;
    t.x = x;
    t.y = y;
    t.text = s;
    t.font = PageFont{kFamily, size, bold};
    return t;
}

// A text centred in a cell of the grid, by its characters (the letters and numbers are short).
PageText centred(int x, int y, const QString &s, double size, bool bold)
{
    // About half an em per character at this size, in twips.
    const int width = int(s.size() * size * 10);
    // Centres horizontally by the estimated width and vertically by 24 twips per point. For
    // example "12" at 8 pt is estimated at 160 twips wide, so it starts 140 twips into the
    // 440-twip cell. Its height of 192 puts it 124 twips down.
    return text(x + (kCell - width) / 2, y + (kCell - int(size * 24)) / 2, s, size, bold);
}

// One operation's grid at (x, y): its title, the terms along the top and the side, and each
// cell filled by `fill` with its text.
void addGrid(Page &page, int x, int y, Operation operation,
             const std::function<std::pair<QColor, QString>(int a, int b)> &cell)
{
    page.texts << text(x, y, factMapTitle(operation), 11, true);
    // The grid's header row starts 400 twips below the title.
    const int top = y + 400;
    const int lo = factTermMin(operation), hi = factTermMax(operation);
    // Row 0 and column 0 of the grid hold the terms: the column headers run along the top and the
    // row headers run down the side.
    for (int t = lo; t <= hi; ++t) {
        page.texts << centred(x + (t - lo + 1) * kCell, top, QString::number(t), 8, true)
                   << centred(x, top + (t - lo + 1) * kCell, QString::number(t), 8, true);
    }
    for (int a = lo; a <= hi; ++a) {
        for (int b = lo; b <= hi; ++b) {
            // The callback is called with the row term first and the column term second.
            const auto [colour, label] = cell(a, b);
            // One cell past the header row and column. For example, with lo = 0, a = 2 and b = 3
            // lie at x + 4*kCell and top + 3*kCell.
            const int cx = x + (b - lo + 1) * kCell, cy = top + (a - lo + 1) * kCell;
            // A white edge between the cells stands for the grid's lines.
            page.rects << PageRect{cx + 15, cy + 15, kCell - 30, kCell - 30, colour};
            page.texts << centred(cx, cy, label, 9, true);
        }
    }
}

QPoint mapCorner(int index)
{
    // Indexes 0 and 1 fill the upper row and 2 and 3 the lower row. For example, index 3 is at
    // (400 + 5800, 2100 + 6600) = (6200, 8700).
    return {kLeft + (index % 2) * (kMapWidth + kMapGap), kMapsTop + (index / 2) * kMapHeight};
}

void addHeading(Page &page, const QString &title, const QString &line, const QString &dateText,
                const QString &fluencyText)
{
    // Three heading lines at 400, 900 and 1300 twips from the top, above the legend and the maps
    // starting at 2100.
    page.texts << text(kLeft, 400, title, 16, true)
               << text(kLeft, 900, QStringLiteral("%1    Data di stampa %2").arg(line, dateText), 12,
                       false)
               << text(kLeft, 1300, fluencyText, 10, false);
}

} // namespace

QColor factStateColour(FactState state)
{
    switch (state) {
    case FactState::NeverSeen: return colours::white;
    case FactState::Sure: return colours::lightGreen;
    case FactState::Slow: return colours::paleYellow;
    case FactState::Review: return colours::rose;
    }
    // Reached only for a value outside the four named states.
    return colours::white;
}

QString factLegendText()
{
    QStringList parts;
    // The legend lists the states in this order, not in the enum's order.
    for (FactState s : {FactState::Sure, FactState::Slow, FactState::Review, FactState::NeverSeen})
        parts << QStringLiteral("%1 = %2").arg(factStateLetter(s), factStateName(s));
    return parts.join(QStringLiteral("   "));
}

QString factColourLegendText()
{
    return QStringLiteral("verde = sicuro, giallo = lento, rosa = da ripassare, bianco = mai visto");
}

QString stateCountsText(const StateCounts &counts)
{
    auto count = [&](FactState s, const QString &one, const QString &many) {
        // counts is indexed by the state's enum value.
        const int n = counts[int(s)];
        // Only a count of exactly 1 takes the singular, so 0 reads "0 sicuri".
        return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
    };
    return QStringList{count(FactState::Sure, QStringLiteral("sicuro"), QStringLiteral("sicuri")),
                       count(FactState::Slow, QStringLiteral("lento"), QStringLiteral("lenti")),
                       count(FactState::Review, QStringLiteral("da ripassare"),
                             QStringLiteral("da ripassare")),
                       count(FactState::NeverSeen, QStringLiteral("mai visto"),
                             QStringLiteral("mai visti"))}
        .join(QStringLiteral(", "));
}

QString factMapTitle(Operation operation)
{
    switch (operation) {
    case Operation::Addition: return QStringLiteral("Addizioni (a + b)");
    case Operation::Subtraction: return QStringLiteral("Sottrazioni (a + b - b = a)");
    case Operation::Multiplication: return QStringLiteral("Moltiplicazioni (a x b)");
    case Operation::Division: return QStringLiteral("Divisioni (a x b : b = a)");
    }
    return {};
}

QString fluencyTimesText(const FluencyTimes &times)
{
    return QStringLiteral("Sicuro: esatto al primo tentativo in meno di %1 s per + e -, "
                          "in meno di %2 s per x e :.")
        .arg(times.additionSubtraction)
        .arg(times.multiplicationDivision);
}

Page pupilFactMapPage(const QString &pupilLabel, const QString &dateText,
                      const QString &fluencyText, const QList<PupilFactMap> &maps)
{
    Page page;
    page.title = QStringLiteral("Mappa dei fatti - %1").arg(pupilLabel);
    addHeading(page, QStringLiteral("MAPPA DEI FATTI"), QStringLiteral("Alunno: %1").arg(pupilLabel),
               dateText, fluencyText);
    page.texts << text(kLeft, 1650, factLegendText(), 10, true);
    // Maps after the fourth are not drawn. With fewer than four maps, the remaining places stay
    // empty.
    for (int i = 0; i < maps.size() && i < 4; ++i) {
        const PupilFactMap &map = maps[i];
        const QPoint at = mapCorner(i);
        addGrid(page, at.x(), at.y(), map.operation, [&map](int a, int b) {
            const FactCell *cell = map.cell(a, b);
            // A fact with no cell is drawn white and marked as never seen.
            const FactState state = cell ? cell->status.state : FactState::NeverSeen;
            return std::make_pair(factStateColour(state), factStateLetter(state));
        });
        // The count line sits a fixed twelve cells below the header row plus 100 twips, whatever
        // the operation's term range.
        page.texts << text(at.x(), at.y() + 400 + 12 * kCell + 100, stateCountsText(map.counts), 9,
                           false);
    }
    return page;
}

Page classFactMapPage(const QString &dateText, const QString &fluencyText,
                      const QList<ClassFactMap> &maps)
{
    Page page;
    page.title = QStringLiteral("Mappa dei fatti - classe");
    // The pupil count comes from the first map only. An empty list gives 0 and a heading with no
    // grids.
    const int pupils = maps.isEmpty() ? 0 : maps.first().pupils;
    addHeading(page, QStringLiteral("MAPPA DEI FATTI DELLA CLASSE"),
               QStringLiteral("Alunni: %1").arg(pupils), dateText, fluencyText);
    page.texts << text(kLeft, 1580, QStringLiteral("In ogni casella: quanti alunni hanno il fatto sicuro."),
                       10, true)
               << text(kLeft, 1820,
                       QStringLiteral("Colore: lo stato della maggior parte di chi l'ha visto (%1).")
                           .arg(factColourLegendText()),
                       9, false);
    for (int i = 0; i < maps.size() && i < 4; ++i) {
        const ClassFactMap &map = maps[i];
        const QPoint at = mapCorner(i);
        addGrid(page, at.x(), at.y(), map.operation, [&map](int a, int b) {
            const ClassFactCell *cell = map.cell(a, b);
            // A fact with no cell is left white and unlabelled.
            if (!cell)
                return std::make_pair(factStateColour(FactState::NeverSeen), QString());
            return std::make_pair(factStateColour(cell->state), QString::number(cell->sure()));
        });
        page.texts << text(at.x(), at.y() + 400 + 12 * kCell + 100, stateCountsText(map.counts), 9,
                           false);
    }
    return page;
}
