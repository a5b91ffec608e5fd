#include "screens/screen_registry.h"

void ScreenRegistry::add(QWidget *screen)
{
    if (!screen || m_screens.contains(screen))
        return;
    m_screens.append(screen);
    connect(screen, &QObject::destroyed, this, [this] {
        m_screens.removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
    });
}

QList<QWidget *> ScreenRegistry::loadedScreens() const
{
    QList<QWidget *> out;
    for (const auto &p : m_screens)
        if (p)
            out.append(p.data());
    return out;
}

QWidget *ScreenRegistry::find(const QString &objectName) const
{
    for (const auto &p : m_screens)
        if (p && p->objectName() == objectName)
            return p.data();
    return nullptr;
}

bool ScreenRegistry::isLoaded(const QString &objectName) const
{
    return find(objectName) != nullptr;
}

void ScreenRegistry::unloadAllScreens()
{
    if (m_unloading)
        return;
    m_unloading = true;
    // Newest first: the screens opened from the main screen go before it.
    const QList<QWidget *> screens = loadedScreens();
    for (auto it = screens.crbegin(); it != screens.crend(); ++it) {
        QPointer<QWidget> screen(*it);
        // A screen that closes is deleted later (WA_DeleteOnClose), so it leaves the list
        // now; one that refuses to close stays loaded.
        if (screen && screen->close())
            m_screens.removeAll(screen);
    }
    m_unloading = false;
}
