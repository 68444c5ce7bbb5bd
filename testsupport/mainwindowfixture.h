#pragma once

// The main window's tests start from a shown, active main window with a folder of
// their own for its files.
#include "bookwindow/mainwindow.h"
#include "platform/windowframe.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class MainWindowFixture : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openMainWindow()); }

    // Creates the main window, lets prepare (when given) set it up, shows it where it
    // first goes and waits until it is the active window.
    void openMainWindow(const std::function<void(MainWindow&)>& prepare = {})
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<MainWindow>();
        if (prepare)
            prepare(*window);
        showWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};
