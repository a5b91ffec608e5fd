#pragma once

#include "core/program_state.h"
#include "engine/grade.h"
#include "printing/certificate.h"
#include "screens/app_context.h"

#include <QDate>
#include <QImage>
#include <QMainWindow>
#include <memory>

class ButtonPanel;
class ProportionalLayout;
class QGroupBox;

// The size the certificate is composed at, in twips: the design's picture (3750 x 5205), made
// larger where its lines need more room (they do with the real fonts: the lines alone are about
// 7300 twips high, a long objective about 6400 wide), always in the design's proportions. The
// picture on screen is this size scaled to fit its box, and the printed picture is this size.
QSizeF certificatePictureTwips(const QList<CertificateLine> &lines,
                               const TextMetrics &metrics = defaultTextMetrics());

// Picture1: shows the composed certificate, as large as its box allows in the certificate's own
// proportions, centred in the box; the rest of the box shows the screen's background.
class CertificatePicture : public QWidget {
    Q_OBJECT

public:
    explicit CertificatePicture(QWidget *parent = nullptr);

    void setAspect(const QSizeF &size);
    // Where the certificate stands inside the widget, in its logical pixels.
    QRect pictureRect() const;
    QImage &image() { return image_; }
    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF aspect_{3750, 5205};
    QImage image_;
};

// FrmAttestato, the certificate of merit: grades the drill, composes the certificate line by line
// on screen and prints it. Opened from the report, which stays open underneath.
class FrmAttestato : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmAttestato(AppContext &context, QWidget *parent = nullptr);
    ~FrmAttestato() override;

    // Composes the certificate from the top down. Before each text line the screen is shown and
    // pending window events are processed, so the pupil sees it being built line by line.
    void drawCertificate();

    void option5Pressed(int index);
    void printTheCertificate();   // "STAMPA L'ATTESTATO"

    ButtonPanel *buttons() const { return choicePanel_; }
    CertificatePicture *picture() const { return picture_; }
    const Grade &grade() const { return grade_; }
    // The certificate as composed: the lines, the size in twips, how many are drawn so far and
    // the top of each drawn line in the picture's pixels.
    const QList<CertificateLine> &lines() const { return lines_; }
    QSizeF pictureTwips() const { return twips_; }
    int linesDrawn() const { return drawn_; }
    QList<double> lineTops() const { return tops_; }

signals:
    void lineDrawn(int count);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void prepareImage();
    void drawLine();

    AppContext &ctx_;
    QWidget *client_ = nullptr;
    ProportionalLayout *layout_ = nullptr;
    CertificatePicture *picture_ = nullptr;
    ButtonPanel *choicePanel_ = nullptr;

    // What the certificate shows, taken at load: printing gives the same page even if the
    // program-wide state changes while the screen is open.
    ProgramState shown_;
    QDate loadDate_;
    Grade grade_;
    QList<CertificateLine> lines_;
    QSizeF twips_;
    std::unique_ptr<CertificateComposer> composer_;
    int drawn_ = 0;
    QList<double> tops_;
    bool closing_ = false;
};

// Loads the certificate screen, registers it, shows it maximized and composes the certificate.
// A certificate screen already loaded is brought forward instead.
QWidget *openCertificateScreen(AppContext &context);
