// Writes the program's manual page (Italian, roff) to the file named first, from the texts of
// --help: make_manpage OUTPUT PROGRAM_NAME DATE.
#include "core/command_line.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: make_manpage OUTPUT PROGRAM_NAME DATE\n", stderr);
        return 2;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QByteArray page = manualPage(QString::fromLocal8Bit(argv[2]),
                                       QString::fromLocal8Bit(argv[3])).toUtf8();
    return out.write(page) == page.size() && out.flush() ? 0 : 1;
}
