// The background colour button: Qt's colour dialog answered by a timer, its custom
// colours kept for the run only and never on disk.
#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/windowframe.h"
#include "testsupport/filebytes.h"
#include "testsupport/mainwindowfixture.h"
#include "testsupport/modalanswerer.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Where Qt's colour dialog would keep its custom colours between runs.
QStringList qtSettingsFiles()
{
    const QString configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return {configHome + QStringLiteral("/QtProject.conf"), QDir::homePath() + QStringLiteral("/.config/QtProject.conf")};
}

bool customColoursHold(const QColor& colour)
{
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        if (QColorDialog::customColor(i) == colour)
            return true;
    }
    return false;
}

// Clicks the dialog's button that adds the current colour to the custom colours.
void addCurrentToCustomColours(QColorDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().contains(QStringLiteral("Custom"))) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button adds custom colours";
}

class ColourTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        englishBox()->setFocus();
    }

    // Runs the button's handler; answer gets the open colour dialog and closes it.
    void chooseColour(const std::function<void(QColorDialog*)>& answer)
    {
        bool answered = false;
        ModalAnswerer modal([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(dialog);
        });
        colourButton()->click();
        EXPECT_TRUE(answered);
        // The main window is active again once the platform has told it so.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QColor colourOf(QWidget* widget, QPalette::ColorRole role) const { return widget->palette().color(role); }
};

// Across the middle of the display, a third of the way down, by its frame: the
// frame's height counts, not only the client area's.
TEST_F(ColourTest, TheDialogsFrameStandsAThirdOfTheWayDownTheDisplay)
{
    QRect frame;
    QRect client;
    chooseColour([&](QColorDialog* dialog) {
        frame = dialog->frameGeometry();
        client = dialog->geometry();
        dialog->reject();
    });
    ASSERT_NE(frame, client);
    const QRect display = window->screen()->geometry();
    EXPECT_EQ(frame.topLeft(), thirdDownInArea(display, frame.size()));
    EXPECT_EQ(frame.top(), display.top() + (display.height() - frame.height()) / 3);
}

TEST_F(ColourTest, CancelChangesNothingAndLeavesTheFocusInTheEditor)
{
    window->applyEditorColour(QColor(0, 0, 128));
    chooseColour([](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(0, 0, 128));
        dialog->setCurrentColor(Qt::red);
        dialog->reject();
    });
    for (QWidget* box : {static_cast<QWidget*>(editor()), static_cast<QWidget*>(englishBox()),
                         static_cast<QWidget*>(japaneseBox())}) {
        EXPECT_EQ(colourOf(box, QPalette::Base), QColor(0, 0, 128));
        EXPECT_EQ(colourOf(box, QPalette::Text), QColor(255, 255, 127));
    }
    EXPECT_EQ(QApplication::focusWidget(), editor());
}

TEST_F(ColourTest, ConfirmedColourAppliesTheColourRuleAndFocusesEng)
{
    struct Case
    {
        QColor chosen;
        QColor text;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(255, 255, 255)},
        {QColor(255, 255, 255), QColor(0, 0, 0)},
        {QColor(255, 255, 0), QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        chooseColour([&c](QColorDialog* dialog) {
            dialog->setCurrentColor(c.chosen);
            dialog->accept();
        });
        for (QWidget* box : {static_cast<QWidget*>(editor()), static_cast<QWidget*>(englishBox()),
                             static_cast<QWidget*>(japaneseBox())}) {
            EXPECT_EQ(colourOf(box, QPalette::Base), c.chosen);
            EXPECT_EQ(colourOf(box, QPalette::Text), c.text);
        }
        EXPECT_EQ(QApplication::focusWidget(), englishBox());
    }
}

TEST_F(ColourTest, CustomColoursLastForTheRunOnlyAndOnlyFromConfirmedDialogs)
{
    const QStringList settingsFiles = qtSettingsFiles();
    QList<QByteArray> before;
    for (const QString& path : settingsFiles)
        before << readBytes(path);

    const QColor kept(12, 34, 56);
    const QColor dropped(200, 100, 50);
    chooseColour([&](QColorDialog* dialog) {
        dialog->setCurrentColor(kept);
        addCurrentToCustomColours(dialog);
        dialog->accept();
    });
    chooseColour([&](QColorDialog* dialog) {
        EXPECT_EQ(QColorDialog::customColor(0), kept);
        dialog->setCurrentColor(dropped);
        addCurrentToCustomColours(dialog);
        EXPECT_TRUE(customColoursHold(dropped));
        dialog->reject();
    });
    chooseColour([&](QColorDialog* dialog) {
        EXPECT_EQ(QColorDialog::customColor(0), kept);
        EXPECT_FALSE(customColoursHold(dropped));
        dialog->reject();
    });

    // Every dialog is gone; nothing about them reached the disk, so the next run
    // starts with empty custom colours.
    for (int i = 0; i < settingsFiles.size(); ++i) {
        SCOPED_TRACE(settingsFiles[i].toStdString());
        EXPECT_EQ(readBytes(settingsFiles[i]), before[i]);
        EXPECT_FALSE(readBytes(settingsFiles[i]).contains("customColors"));
    }
}
}
