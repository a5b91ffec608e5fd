// Prints one page on the default printer the way the program prints (QPrinter and QPainter,
// through Qt's CUPS plugin), so the printer harness is known to work with Qt before any screen
// prints. Usage: e2e_qt_print TITLE TEXT. Says which printer it used.
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc != 3) {
        out << "usage: e2e_qt_print TITLE TEXT\n";
        return 2;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    out << "default printer: " << (info.isNull() ? QStringLiteral("(none)") : info.printerName())
        << Qt::endl;
    if (info.isNull())
        return 1;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QString::fromLocal8Bit(argv[1]));
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&printer)) {
        out << "cannot start printing\n";
        return 1;
    }
    painter.setFont(QFont(QStringLiteral("Courier New"), 12));
    painter.drawText(QPointF(printer.resolution(), printer.resolution()),
                     QString::fromLocal8Bit(argv[2]));
    return painter.end() ? 0 : 1;
}
