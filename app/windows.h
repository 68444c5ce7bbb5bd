#pragma once

#include "bookwindow/aboutbox.h"
#include "bookwindow/mainwindow.h"
#include "recordwindow/recordwindow.h"
#include "wordtest/directiondialog.h"
#include "wordtest/testwindow.h"
#include "wordtest/wordtest.h"

#include <memory>

// The program's windows, each made once at start-up and destroyed only at shut-down,
// and the test state that the direction dialog and the test window share.
struct Windows
{
    WordTest test;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<DirectionDialog> directionDialog;
    std::unique_ptr<TestWindow> testWindow;
    std::unique_ptr<AboutBox> aboutBox;
    std::unique_ptr<RecordWindow> recordWindow;
};
