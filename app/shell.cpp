#include "app/shell.h"

#include "app/application.h"
#include "app/errorbox.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "store/wordbookfile.h"
#include "store/wordbooksession.h"

#include <QPlainTextEdit>

namespace {
// Where the word book and the settings lie: beside the executable, named after it.
struct WordBookPaths
{
    QString wordBook;
    QString settings;
};
WordBookPaths wordBookPathsFor(const QString& executablePath)
{
    return {pathWithExtension(executablePath, QStringLiteral(".ttk")),
            pathWithExtension(executablePath, QStringLiteral(".ini"))};
}

// Tells the learner where a word book went that is not in the word book file.
void tellWhereTheWordBookWent(const QString& path)
{
    if (!path.isEmpty())
        showMessageBox(nullptr, programTitle, QStringLiteral("単語帳を次のファイルに保存しました。\n") + path,
                       QMessageBox::Information);
}

// Tells the learner where the word book file was kept as it was, before the end of
// the run replaces it.
void tellWhereTheOriginalWasKept(const QString& path)
{
    showMessageBox(nullptr, programTitle, QStringLiteral("元の単語帳ファイルを次のファイルに残しました。\n") + path,
                   QMessageBox::Information);
}
}

Shell::Shell(const QString& executablePath, QObject* parent) : QObject(parent)
{
    Windows& w = m_windows;
    w.mainWindow = std::make_unique<MainWindow>();
    const WordBookPaths paths = wordBookPathsFor(executablePath);
    m_session = std::make_unique<WordBookSession>(w.mainWindow->editor->document(), paths.wordBook, paths.settings);
    w.mainWindow->setSession(m_session.get());
    runReportingErrors([&w] { w.mainWindow->loadWordBook(); });
    tellWhereTheWordBookWent(m_session->setAsideCopyPath());
    w.directionDialog = std::make_unique<DirectionDialog>(w.test, w.mainWindow->editor->document());
    w.testWindow = std::make_unique<TestWindow>(w.test, w.directionDialog.get());
    w.directionDialog->setTestWindow(w.testWindow.get());
    w.aboutBox = std::make_unique<AboutBox>(w.mainWindow.get());
    w.mainWindow->setAboutBox(w.aboutBox.get());

    connect(w.mainWindow.get(), &MainWindow::testRequested, this, [&w] {
        showWindow(w.directionDialog.get(), FirstPlacement::CentreOnDesktop);
        w.mainWindow->hide();
    });
    connect(w.directionDialog.get(), &DirectionDialog::mainWindowRequested, this, &Shell::showMainWindow);
    connect(w.testWindow.get(), &TestWindow::mainWindowRequested, this, &Shell::showMainWindow);
    connect(w.mainWindow.get(), &MainWindow::closed, this, [this] {
        beginEnding();
        emit endRequested();
    });

    // The session's end reaches the program as the application's quit (the session
    // manager's "die"), on which Qt closes every window: closing the direction dialog
    // or the test window then must not bring the main window back. Where the platform
    // ends the process right after the quit (the end of a Windows session), the loop is
    // never left: the shut-down runs as the quit is announced.
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        connect(application, &Application::quitting, this, &Shell::beginEnding);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Shell::shutDown);
}

Shell::~Shell()
{
    shutDown();
}

void Shell::start()
{
    showWindow(m_windows.mainWindow.get());
    const QString kept = m_session->keptOriginalPath();
    if (!kept.isEmpty()) {
        tellWhereTheOriginalWasKept(kept);
        // The box had the activation; the main window takes it back.
        showMainWindow();
    }
}

void Shell::showMainWindow()
{
    if (!m_ending)
        showWindow(m_windows.mainWindow.get());
}

void Shell::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_ending = true;
    Windows& w = m_windows;
    for (QWidget* window : {static_cast<QWidget*>(w.aboutBox.get()), static_cast<QWidget*>(w.testWindow.get()),
                            static_cast<QWidget*>(w.directionDialog.get())}) {
        if (window)
            window->hide();
    }
    w.mainWindow->setAboutBox(nullptr);
    w.aboutBox.reset();
    w.directionDialog->setTestWindow(nullptr);
    w.testWindow.reset();
    w.directionDialog.reset();

    w.mainWindow->hide();
    runReportingErrors([&w] { w.mainWindow->saveWordBook(); });
    tellWhereTheWordBookWent(m_session->recoveryFilePath());

    if (HelpViewer* viewer = w.mainWindow->helpViewer())
        viewer->quit();
    w.mainWindow.reset();
    m_session.reset();
}
