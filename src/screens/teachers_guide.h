#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

// The teachers' guide (docs/guida-insegnanti.md, built into the program and installed beside
// its screenshots in the documentation folder), opened from the main screen's "Guida" or F1.

// The guide's text (Markdown).
QString teachersGuideMarkdown();

// The guide as one HTML page whose pictures are looked up in `imageFolder`.
QString teachersGuideHtml(const QString &imageFolder);

// Writes the HTML page into `folder` and hands its file to `openExternal` (the system's viewer);
// when there is none or it fails, shows the guide in a window of the program instead and
// returns that window (non-modal, deleted on close); nullptr when the viewer took it.
QDialog *openTeachersGuide(QWidget *parent, const QString &folder, const QString &imageFolder,
                           const std::function<bool(const QUrl &)> &openExternal);

// The same, as the program does it: the page in the user's cache folder, the pictures from the
// installed documentation folder, the desktop's viewer.
QDialog *openTeachersGuide(QWidget *parent);
