#pragma once

#include <QString>

// The program's title: the main window's caption, the caption of every message box
// that has none of its own, and the name the desktop shows for the program.
inline const QString programTitle = QStringLiteral("ミミズク帳");

// The application id that names the installed desktop entry, icon and metainfo
// (desktop/CMakeLists.txt): the desktop matches the program's windows to its entry.
inline const QString applicationId = QStringLiteral("io.github.mimizukucho.mimi");

// The help file the help button opens, without a folder.
inline const QString helpFileName = QStringLiteral("MIMI.HLP");
