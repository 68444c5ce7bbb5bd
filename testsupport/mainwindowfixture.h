#pragma once

// The main window's tests start from a shown, active main window with a folder of
// their own for its files, and reach its controls by their object names.
#include "bookwindow/findreplacedialog.h"
#include "bookwindow/mainwindow.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/widgets.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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

    // The window's controls, by the names of its layout.
    WordBookEditor* editor() const { return widget<WordBookEditor>(*window, u"editor"); }
    EntryBox* englishBox() const { return widget<EntryBox>(*window, u"englishBox"); }
    EntryBox* japaneseBox() const { return widget<EntryBox>(*window, u"japaneseBox"); }
    QLabel* englishLabel() const { return widget<QLabel>(*window, u"englishLabel"); }
    QLabel* promptLabel() const { return widget<QLabel>(*window, u"promptLabel"); }
    QFrame* promptPanel() const { return widget<QFrame>(*window, u"promptPanel"); }
    QLabel* countLabel() const { return widget<QLabel>(*window, u"countLabel"); }
    QFrame* countPanel() const { return widget<QFrame>(*window, u"countPanel"); }
    QListWidget* listBox() const { return widget<QListWidget>(*window, u"listBox"); }
    QPushButton* endButton() const { return widget<QPushButton>(*window, u"endButton"); }
    QPushButton* testButton() const { return widget<QPushButton>(*window, u"testButton"); }
    QPushButton* findReplaceButton() const { return widget<QPushButton>(*window, u"findReplaceButton"); }
    QPushButton* undoButton() const { return widget<QPushButton>(*window, u"undoButton"); }
    QPushButton* colourButton() const { return widget<QPushButton>(*window, u"colourButton"); }
    QPushButton* helpButton() const { return widget<QPushButton>(*window, u"helpButton"); }
    QPushButton* aboutButton() const { return widget<QPushButton>(*window, u"aboutButton"); }
    FindReplaceDialog* findReplaceDialog() const
    {
        return widget<FindReplaceDialog>(*window, u"findReplaceDialog");
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};
