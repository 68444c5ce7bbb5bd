#include "app/shell.h"

#include "app/application.h"
#include "app/errorbox.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"

#include <QPlainTextEdit>

namespace {
// Tells the learner where a word book went that is not in the word book file.
void tellWhereTheWordBookWent(const QString& path)
{
    if (!path.isEmpty())
        showMessageBox(nullptr, programTitle, QStringLiteral("単語帳を次のファイルに保存しました。\n") + path,
                       QMessageBox::Information);
}
}

Shell::Shell(const QString& executablePath, QObject* parent) : QObject(parent)
{
    Windows& w = m_windows;
    w.DForm2 = std::make_unique<TDForm2>(executablePath);
    runReportingErrors([&w] { w.DForm2->FormCreate(); });
    tellWhereTheWordBookWent(w.DForm2->setAsideCopyPath());
    w.DForm1 = std::make_unique<TDForm1>(w.test, w.DForm2->M1->document());
    w.DForm3 = std::make_unique<TDForm3>(w.test, w.DForm1.get());
    w.DForm1->setTestWindow(w.DForm3.get());
    w.AboutBox = std::make_unique<TAboutBox>(w.DForm2.get());
    w.DForm2->setAboutBox(w.AboutBox.get());

    connect(w.DForm2.get(), &TDForm2::testRequested, this, [&w] {
        showWindow(w.DForm1.get(), FirstPlacement::CentreOnDesktop);
        w.DForm2->hide();
    });
    connect(w.DForm1.get(), &TDForm1::mainWindowRequested, this, &Shell::showMainWindow);
    connect(w.DForm3.get(), &TDForm3::mainWindowRequested, this, &Shell::showMainWindow);
    connect(w.DForm2.get(), &TDForm2::closed, this, [this] {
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
    showWindow(m_windows.DForm2.get());
}

void Shell::showMainWindow()
{
    if (!m_ending)
        showWindow(m_windows.DForm2.get());
}

void Shell::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_ending = true;
    Windows& w = m_windows;
    for (QWidget* window : {static_cast<QWidget*>(w.AboutBox.get()), static_cast<QWidget*>(w.DForm3.get()),
                            static_cast<QWidget*>(w.DForm1.get())}) {
        if (window)
            window->hide();
    }
    w.DForm2->setAboutBox(nullptr);
    w.AboutBox.reset();
    w.DForm1->setTestWindow(nullptr);
    w.DForm3.reset();
    w.DForm1.reset();

    w.DForm2->hide();
    runReportingErrors([&w] { w.DForm2->FormDestroy(); });
    tellWhereTheWordBookWent(w.DForm2->recoveryFilePath());

    if (HelpViewer* viewer = w.DForm2->helpViewer())
        viewer->quit();
    w.DForm2.reset();
}
