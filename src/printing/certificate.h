#pragma once

#include "core/program_state.h"
#include "core/pupil_name.h"
#include "palette/colours.h"
#include "printing/page_cursor.h"
#include "printing/printer_port.h"

#include <QDate>
#include <QImage>
#include <QSizeF>
#include <optional>

// The certificate of merit: its lines (the name written by normalisePupilName), drawing them
// into a picture one by one, and the printed page.

// One line of the certificate. A spacing line prints nothing and moves down by the line
// height of the font then in use, which it carries.
struct CertificateLine {
    QString text;
    PageFont font;
    QColor colour;
    bool spacing = false;
};

inline constexpr QColor kCertificateBackground = colours::lightCyan;
// The picture's size on the design of the certificate screen.
inline const QSizeF kCertificatePictureTwips{3750, 5205};

// The certificate from the top down, from `pupilName`, `objectiveText`, `levelText`,
// `gradeText`, `rightTotal` and `exerciseIndex`.
QList<CertificateLine> certificateLines(const ProgramState &state, const QString &dateText);

// The left edge of a line centred in a picture `width` wide, in the metrics' units.
double centredLineX(const CertificateLine &line, double width, const TextMetrics &metrics);

// Draws the certificate into a picture one line at a time, so the screen can show each line
// as it appears. The picture is filled with the certificate's light cyan first.
class CertificateComposer {
public:
    CertificateComposer(QImage &picture, QList<CertificateLine> lines);

    bool atEnd() const { return next_ >= lines_.size(); }
    // The line that drawNext() will draw; valid while not atEnd().
    const CertificateLine &nextLine() const { return lines_.at(next_); }
    // Draws the next line (a spacing line only moves down); false when there is none left.
    bool drawNext();
    void drawAll();
    double currentY() const { return y_; }

private:
    QImage &picture_;
    QList<CertificateLine> lines_;
    qsizetype next_ = 0;
    double y_ = 0;
};

// The size in twips of a picture shown at `dpiX` x `dpiY` dots per inch: its natural size on
// paper.
QSizeF twipsOfPicture(const QSize &pixels, double dpiX, double dpiY);
QSizeF twipsOfPicture(const QImage &picture);

// The printed certificate: the light cyan picture at its natural size with its top-left corner
// at (1000, 100) twips, its lines centred in it as on screen, in the same fonts.
Page certificatePage(const ProgramState &state, const QString &dateText,
                     const QSizeF &pictureTwips = kCertificatePictureTwips,
                     const TextMetrics &metrics = defaultTextMetrics());

// Refuses with "Esegui almeno 10 operazioni. " before ten operations; prints otherwise.
PrintOutcome printCertificate(PrinterPort &printer, const ProgramState &state, QDate today,
                              const QSizeF &pictureTwips = kCertificatePictureTwips);
