#pragma once

// The program's shell started as main() starts it, for the tests that drive all of
// its windows.
#include "app/shell.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// Starts a shell on the word book and settings files at these paths into shell and
// waits until the main window is the active window; the notices of the start, which
// come from the loop, have been shown when it returns.
inline void startShellOn(std::unique_ptr<Shell>& shell, const QString& wordBook, const QString& settings)
{
    shell = std::make_unique<Shell>(wordBook, settings);
    shell->start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shell->windows().mainWindow.get()));
    QCoreApplication::processEvents();
}

// A word book file of count pairs "word00_語00", "word01_語01", ..., each line ended
// by CR LF.
inline QByteArray numberedPairsFile(int count)
{
    QByteArray book;
    for (int i = 0; i < count; ++i)
        book += QStringLiteral("word%1_語%1\r\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
    return book;
}
