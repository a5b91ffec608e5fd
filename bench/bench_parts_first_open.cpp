// The record screen's first opening in a session, as the program does it: through its part and
// the record book's, both loaded then (with Qt Charts, Qt Sql and SQLite), on a book of 10,000
// drills of one pupil (the largest table and chart). Then a second opening, with the parts in.
// Each opening is timed once (a part loads only once in a process), from the call to the screen
// shown, painted and its events handled; the book is written through its part before that, and
// that first use of the book (loading its part) is timed too. Run it a few times for a spread.
//
// A benchmark, not a test: it fails only when the book cannot be made or the screen opened.

#include "support_app.h"

#include "bench_book.h"
#include "core/clock.h"
#include "screens/program_parts.h"
#include "screens/record_book_on_demand.h"
#include "screens/record_keeper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace {

double openOnce(AppContext &context)
{
    QElapsedTimer timer;
    timer.start();
    QWidget *screen = openRecordScreenPart(context);
    if (!screen || !QTest::qWaitForWindowExposed(screen))
        return -1;
    QCoreApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    screen->close();
    delete screen;
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    readTimeZoneOnce();   // as the program does (runProgram)
    QApplication app(argc, argv);
    const QList<DrillRecord> drills = generatedBook(1);
    TestApp test;
    RecordBookOnDemand book(test.folder.filePath(QStringLiteral("registro.sqlite")));
    RecordKeeper keeper(test.context, book);
    test.context.recordKeeper = &keeper;

    QElapsedTimer timer;
    timer.start();
    const bool opened = book.open();
    const double bookMs = double(timer.nsecsElapsed()) / 1e6;
    if (!opened || !book.addDrills(drills)) {
        std::fprintf(stderr, "the book could not be made: %s\n", qUtf8Printable(book.lastError()));
        return 1;
    }
    book.close();   // read again from the file, as after a restart

    const double first = openOnce(test.context);
    const double second = openOnce(test.context);
    if (first < 0 || second < 0) {
        std::fprintf(stderr, "the record screen did not open\n");
        return 1;
    }
    std::printf("book's part loaded and the book opened: %.1f ms\n"
                "record screen, first opening (its part loaded): %.1f ms\n"
                "record screen, second opening: %.1f ms\n",
                bookMs, first, second);
    return 0;
}
