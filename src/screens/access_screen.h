#pragma once

#include "core/access_settings.h"
#include "screens/app_context.h"

#include <QDialog>
#include <QList>

class ButtonPanel;
class ProportionalLayout;
class QLabel;
class QKeyEvent;
class ScanRing;

// "IMPOSTAZIONI DI ACCESSO": how the pupil works the program, set by the teacher. Every setting
// is a row of large buttons (choices, or "-" and "+" around the value), so the screen itself can
// be worked by mouse, keys and switches; nothing needs dragging or typing. "Salva" puts the
// settings in AppContext::access, writes them to "<exeBaseName>.ini", announces the change
// (AppContext::accessChanges) and closes; "Annulla" closes leaving them as they were.
class FrmAccesso : public QDialog {
    Q_OBJECT

public:
    explicit FrmAccesso(AppContext &context, QWidget *parent = nullptr);

    // The settings as shown now, not yet saved.
    const AccessSettings &draft() const { return draft_; }

    // A numeric setting: its caption, range, step and unit are those of its row of the settings
    // table.
    struct Stepper {
        const char *name;      // the panel's array name: its buttons are "<name>(0)" and "(1)"
        int AccessSettings::*field;
        const AccessSettingRow *row;
    };
    static const QList<Stepper> &steppers();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void showDraft();
    void save();

    AppContext &ctx_;
    AccessSettings draft_;
    bool speechAvailable_ = false;
    ProportionalLayout *layout_ = nullptr;
    ButtonPanel *method_ = nullptr;
    ButtonPanel *switchInput_ = nullptr;
    ButtonPanel *highlight_ = nullptr;
    ButtonPanel *speech_ = nullptr;
    ButtonPanel *readKey_ = nullptr;
    ButtonPanel *commands_ = nullptr;
    QList<ButtonPanel *> steppers_;
    QList<QLabel *> values_;
    QList<ButtonPanel *> choicePanels_;
    QLabel *noSpeech_ = nullptr;
    ScanRing *ring_ = nullptr;
};
