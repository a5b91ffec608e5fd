#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Keeps track of the program's loaded screens, so that "Esci", "FINE SESSIONE" and the main
// screen's own close can unload every one of them exactly once. The program ends when the
// last window closes (QApplication's usual rule), which is when the last screen is unloaded.
class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    explicit ScreenRegistry(QObject *parent = nullptr) : QObject(parent) {}

    // A screen is registered when it is loaded; it leaves the registry when it is destroyed.
    // Screens are expected to carry Qt::WA_DeleteOnClose, so closing one unloads it.
    void add(QWidget *screen);
    QList<QWidget *> loadedScreens() const;
    bool isLoaded(const QString &objectName) const;
    QWidget *find(const QString &objectName) const;

    // Closes every loaded screen, newest first. A call made while one is already running
    // (the main screen's close handler calls it again) returns at once.
    void unloadAllScreens();
    bool unloading() const { return m_unloading; }

private:
    QList<QPointer<QWidget>> m_screens;
    bool m_unloading = false;
};
