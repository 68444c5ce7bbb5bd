#include "app/shell.h"

#include "app/application.h"
#include "app/errorbox.h"
#include "app/recordcontroller.h"
#include "bookwindow/entrychoices.h"
#include "dictionary/dictionaryloader.h"
#include "learnerfiles/datedbackups.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "formats/error.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "platform/windowframe.h"
#include "record/learningrecord.h"
#include "recordwindow/bookrecord.h"
#include "speech/speaker.h"
#include "wordbook/listimport.h"
#include "wordbook/wordbookdocument.h"
#include "wordbook/wordbooksession.h"
#include "wordtest/judgingsettings.h"
#include "wordtest/pairtable.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <utility>

namespace {
// What the learner is told when no file stands where the learning record should be.
QString recordIsSpecialFileText()
{
    return QStringLiteral("学習の記録の場所にあるのは通常のファイルではないため、読み書きしません。"
                          "テストはできますが、解答は記録されません。\n");
}

// Tells the learner where a word book went that is not in the word book file.
void tellWhereTheWordBookWent(const QString& path)
{
    if (!path.isEmpty())
        showMessageBox(nullptr, programTitle, QStringLiteral("単語帳を次のファイルに保存しました。\n") + path,
                       QMessageBox::Information);
}

// Adds the entries of each file in turn to the word book, each file one undo step,
// and tells the learner how many came from it, how many were there already and
// which came with another meaning. A file that cannot be read goes to the
// error box and changes nothing; the next file is read all the same.
void importListFiles(MainWindow* window, const QStringList& paths)
{
    window->finishLoading();
    for (const QString& path : paths) {
        runReportingErrors([&] {
            const ImportedLines lines = appendListFile(window->wordBook(), path);
            showMessageBox(nullptr, programTitle, importNotice(lines), QMessageBox::Information);
        });
    }
}

// Tells the learner that no place took the word book; at the learner's close the
// program stays open (programStaysOpen), so that what stopped the save (errorNumber:
// the system's reason, 0 when unknown) can be dealt with first.
void tellTheWordBookWasNotSaved(bool programStaysOpen, int errorNumber)
{
    QString text = QStringLiteral("単語帳を保存できませんでした。");
    if (programStaysOpen)
        text += QLatin1Char('\n') + saveFailureAdvice(errorNumber);
    showMessageBox(nullptr, programTitle, text, QMessageBox::Warning);
}
}

Shell::Shell(const QString& wordBookPath, const QString& settingsPath, QObject* parent) : QObject(parent)
{
    Windows& w = m_windows;
    w.mainWindow = std::make_unique<MainWindow>();
    // The word book's document is shared by the session and the windows that show it.
    m_session = std::make_unique<WordBookSession>(std::make_shared<WordBookDocument>(), wordBookPath, settingsPath);
    w.mainWindow->setSession(m_session.get());
    w.mainWindow->setCloseCheck([this] { return mayCloseMainWindow(); });
    // The word book goes into the editor once the main window is shown (start).
    m_session->loader().setHoldLoadedLines(true);
    runReportingErrors([&w] { w.mainWindow->loadWordBook(); });
    tellWhereTheWordBookWent(m_session->setAsideCopyPath());
    // What came into the word book from elsewhere while the program runs is told over
    // the main window; not while the word book is being saved for the end.
    connect(m_session.get(), &WordBookSession::changesMergedElsewhere, this, [this](int added, int removed) {
        tellWhatCameIn(QStringLiteral("ほかの場所で変更された単語帳を取り込みました。（追加 %1 語、削除 %2 語）")
                           .arg(added).arg(removed));
    });
    connect(m_session.get(), &WordBookSession::conflictCopyTakenIn, this,
            [this](const QString& copyName, int added, const QString& movedTo) {
                QString text = QStringLiteral("同期ツールが作った競合コピー %1 から %2 語を取り込みました。").arg(copyName).arg(added);
                if (!movedTo.isEmpty())
                    text += QStringLiteral("競合コピーは backups フォルダーに移しました。");
                tellWhatCameIn(text);
            });
    w.directionDialog = std::make_unique<DirectionDialog>(w.test, m_session->wordBook());
    w.testWindow = std::make_unique<TestWindow>(w.test);
    w.test.setJudgingRules(readJudgingRules(settingsPath));
    m_questionDraw = readQuestionDraw(settingsPath);
    w.aboutBox = std::make_unique<AboutBox>();
    // The installed dictionaries are read off the window thread; the entry offers their
    // meanings once they are read, unless the settings switch that off.
    m_dictionaryLoader = std::make_unique<DictionaryLoader>();
    connect(m_dictionaryLoader.get(), &DictionaryLoader::ready, this,
            [this](std::shared_ptr<const Dictionaries> dictionaries) {
                m_windows.aboutBox->setDictionarySources(dictionarySourceNotes(*dictionaries));
                m_windows.mainWindow->setDictionaries(std::move(dictionaries));
            });
    if (suggestionsWanted(settingsPath))
        m_dictionaryLoader->start(installedDictionaryFiles());
    w.recordWindow = std::make_unique<RecordWindow>();
    m_record = std::make_unique<RecordController>(wordBookPath);
    // What work in the background threw (out of memory) is told as any error is.
    const auto tellFailure = [this](std::exception_ptr failure) {
        if (!m_ending)
            runReportingErrors([&] { std::rethrow_exception(failure); });
    };
    connect(m_record.get(), &RecordController::readFailed, this, tellFailure);
    connect(m_session.get(), &WordBookSession::backgroundWorkFailed, this, tellFailure);
    // The learner's other machine's answers, in sync tools' conflict copies of the
    // record, are taken in at start and whenever one appears beside the word book.
    connect(&m_session->fileWatch(), &WordBookFileWatch::folderChecked, this, &Shell::takeInRecordCopies);
    w.test.setAnswerObserver([this](const JudgedAnswer& answer) { recordAnswer(answer); });

    connect(w.mainWindow.get(), &MainWindow::testRequested, this, [&w] {
        showWindow(w.directionDialog.get(), FirstPlacement::CentreOnDesktop);
        w.mainWindow->hide();
    });
    connect(w.directionDialog.get(), &DirectionDialog::mainWindowRequested, this, &Shell::showMainWindow);
    // Start begins the test in the test window, in the direction chosen in the dialog.
    connect(w.directionDialog.get(), &DirectionDialog::testRequested, this, &Shell::beginTest);
    // The learning record opens from the main window and from a test's result, and
    // its answers reach the disk as each test ends.
    connect(w.mainWindow.get(), &MainWindow::recordWindowRequested, this, &Shell::showRecordWindow);
    connect(w.testWindow.get(), &TestWindow::recordWindowRequested, this, &Shell::showRecordWindow);
    connect(w.testWindow.get(), &TestWindow::mainWindowRequested, this, [this] { m_record->flush(); });
    connect(w.recordWindow.get(), &RecordWindow::weakTestRequested, this, &Shell::beginWeakTest);
    connect(w.recordWindow.get(), &RecordWindow::listeningTestRequested, this, &Shell::beginListeningTest);
    connect(w.recordWindow.get(), &RecordWindow::drawChosen, this, &Shell::chooseDraw);
    connect(w.recordWindow.get(), &RecordWindow::judgingRulesChosen, this, &Shell::chooseJudgingRules);
    connect(w.recordWindow.get(), &RecordWindow::closed, this, [this] {
        if (m_windows.mainWindow->isVisible()) {
            showMainWindow();
            m_windows.mainWindow->takeBackFocus();
        }
    });
    // The about box opens from the main window, and its OK gives the main window the focus back.
    connect(w.mainWindow.get(), &MainWindow::aboutBoxRequested, w.aboutBox.get(),
            [box = w.aboutBox.get()] { showWindow(box, FirstPlacement::CentreOnScreen); });
    connect(w.aboutBox.get(), &AboutBox::closedByOk, w.mainWindow.get(), &MainWindow::takeBackFocus);
    // F5 in the main window and the test window, and the test by itself with [Speech]
    // Auto=1, which reaches the service from the start so that its first word is not late.
    const SpeechSettings speech = readSpeechSettings(settingsPath);
    m_speaker = std::make_unique<Speaker>(speech);
    w.testWindow->setSpeaksAutomatically(speech.automatic);
    if (speech.automatic)
        m_speaker->prepare();
    connect(w.mainWindow.get(), &MainWindow::speechRequested, m_speaker.get(), &Speaker::say);
    connect(w.testWindow.get(), &TestWindow::speechRequested, m_speaker.get(), &Speaker::say);
    connect(m_speaker.get(), &Speaker::unavailable, this, &Shell::tellSpeechUnavailable);
    connect(w.testWindow.get(), &TestWindow::mainWindowRequested, this, &Shell::showMainWindow);
    // Dropped files are read once the drop is over, so that the file manager that
    // dragged them is not kept waiting while a message is open.
    connect(w.mainWindow.get(), &MainWindow::listFilesDropped, w.mainWindow.get(),
            [window = w.mainWindow.get()](const QStringList& paths) { importListFiles(window, paths); },
            Qt::QueuedConnection);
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

void Shell::openClearOf(const QList<QPoint>& places)
{
    MainWindow* window = m_windows.mainWindow.get();
    const QPoint place = window->pos();
    if (!places.contains(place))
        return;
    // A step of the title bar's height, as windows cascade, so that the title of the
    // window below stays in sight.
    const QMargins frame = expectedFrameMargins(window);
    const int step = frame.top() > 0 ? frame.top() : 24;
    const QPoint clear = clearOfWindows(place, places, QPoint(step, step));
    moveFrameTo(window, reachablePosition(clear, window->size().grownBy(frame), place));
}

void Shell::start()
{
    MainWindow* shown = m_windows.mainWindow.get();
    shown->showWithHeldWordBook([shown] { showWindow(shown); });
    // What the start did to the learner's files is told once the learner sees the
    // word book: from the loop, after the main window shows, and once a word book
    // file still being read has been read to its end.
    if (m_session->loader().isReading()) {
        connect(m_session.get(), &WordBookSession::loadCompleted, this, [this] { tellWhatTheStartDid(); },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    } else {
        QTimer::singleShot(0, this, [this] { tellWhatTheStartDid(); });
    }
}

void Shell::tellWhatTheStartDid()
{
    MainWindow* window = m_windows.mainWindow.get();
    if (m_ending || !window->isVisible())
        return;
    if (const std::exception_ptr failure = m_session->loader().loadFailure())
        runReportingErrors([&] { std::rethrow_exception(failure); });
    // The learner may go on typing: the notices take neither the focus nor the input.
    if (m_session->restoredAutosaveCopy()) {
        const WordBookSession::RestoredChanges restored = m_session->restoredChanges();
        QString text = QStringLiteral("前回の終了時に保存されていなかった単語帳を復元しました。（追加 %1 語、削除 %2 語）")
                           .arg(restored.added).arg(restored.removed);
        if (restored.addedElsewhere > 0 || restored.removedElsewhere > 0) {
            text += QStringLiteral("\nその間にほかの場所で変更された単語帳ファイルともあわせました。（追加 %1 語、削除 %2 語）")
                        .arg(restored.addedElsewhere).arg(restored.removedElsewhere);
        }
        showNotice(window, programTitle, text);
    }
    const QString kept = m_session->keptOriginalPath();
    if (!kept.isEmpty())
        showNotice(window, programTitle, QStringLiteral("元の単語帳ファイルを次のファイルに残しました。\n") + kept);
    if (!m_movedFrom.isEmpty()) {
        showNotice(window, programTitle,
                   QStringLiteral("プログラムのフォルダーには書き込めないため、単語帳 %1 を次の場所にコピーしました。"
                                  "これからはこちらに保存します。\n%2")
                       .arg(QDir::toNativeSeparators(m_movedFrom), QDir::toNativeSeparators(m_session->wordBookPath())));
    }
    // A pipe, socket or device in the record's place is left alone, and told once.
    const bool recordIsSpecial = m_record->record().isSpecialFile();
    if (recordIsSpecial) {
        m_recordFailureTold = true;
        showNotice(window, programTitle, recordIsSpecialFileText() + m_record->path(), QMessageBox::Warning);
    }
    // Where the window system activates every window it shows, the main window takes
    // the focus back.
    if (m_session->restoredAutosaveCopy() || !kept.isEmpty() || !m_movedFrom.isEmpty() || recordIsSpecial)
        window->takeBackFocus();
}

void Shell::takeInRecordCopies()
{
    // At the end, also a copy written a moment ago: no later look comes.
    const RecordCopiesTakenIn taken = m_record->takeInCopies(backupFolder(m_session->wordBookPath()), m_shutDown);
    for (const RecordCopyTakenIn& copy : taken.copies) {
        QString text = QStringLiteral("同期ツールが作った学習の記録の競合コピー %1 から %2 件の解答を取り込みました。")
                           .arg(copy.copyName)
                           .arg(copy.appended);
        if (copy.skipped > 0)
            text += QStringLiteral("解答として読めない %1 行は取り込みませんでした。").arg(copy.skipped);
        if (!copy.movedTo.isEmpty())
            text += QStringLiteral("競合コピーは backups フォルダーに移しました。");
        tellWhatCameIn(text);
    }
    // An open record window shows the answers that came in.
    if (!taken.copies.empty() && m_windows.recordWindow->isVisible())
        updateRecordWindow();
    if (taken.copyBeingWritten)
        m_session->fileWatch().checkSoon();
}

void Shell::tellWhatCameIn(const QString& text)
{
    MainWindow* window = m_windows.mainWindow.get();
    if (m_ending || m_saving || !window)
        return;
    // During a test the main window is hidden: it is told when the window is back.
    if (!window->isVisible()) {
        m_untoldNotices.append(text);
        return;
    }
    showNotice(window, programTitle, text);
    window->takeBackFocus();
}

void Shell::showMainWindow()
{
    if (m_ending)
        return;
    showWindow(m_windows.mainWindow.get());
    for (const QString& text : std::exchange(m_untoldNotices, {}))
        tellWhatCameIn(text);
}

void Shell::bringToFront()
{
    if (m_ending)
        return;
    Windows& w = m_windows;
    for (QWidget* window : {static_cast<QWidget*>(w.mainWindow.get()), static_cast<QWidget*>(w.testWindow.get()),
                            static_cast<QWidget*>(w.directionDialog.get())}) {
        if (window && window->isVisible()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            showWindow(window);
            break;
        }
    }
    // The learning record stands over the main window.
    if (w.recordWindow->isVisible() && w.mainWindow->isVisible())
        showWindow(w.recordWindow.get());
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
    }
}

bool Shell::mayCloseMainWindow()
{
    if (m_ending || m_session->wordBookSafe())
        return true;
    // A close asked for while the word book is being saved waits for that save.
    if (m_saving)
        return false;
    // What came in while the boxes of the save were open is saved by the shut-down.
    const bool safe = saveWordBook(true);
    // A session's end during the save ends the program whatever it gave.
    if (safe || m_ending)
        return true;
    // The learner goes on in the main window, as before the close.
    showWindow(m_windows.mainWindow.get());
    return false;
}

Shell::SaveOutcome Shell::saveWordBookAndSettings(std::vector<std::exception_ptr>& errors)
{
    SaveOutcome outcome;
    try {
        m_session->saveWordBook();
    } catch (const Error& error) {
        outcome.error = std::current_exception();
        outcome.errorNumber = error.errorNumber();
    } catch (const std::exception&) {
        outcome.error = std::current_exception();
    }
    outcome.recoveryFilePath = m_session->recoveryFilePath();
    outcome.unsavedLinesPath = m_session->unsavedLinesPath();
    outcome.unsavedLineCount = m_session->unsavedLineCount();
    outcome.safe = m_session->wordBookSafe();
    if (!outcome.error) {
        try {
            m_session->writeSettings(m_windows.mainWindow->settingsToStore());
        } catch (const std::exception&) {
            errors.push_back(std::current_exception());
        }
    }
    return outcome;
}

void Shell::tellSaveOutcome(const SaveOutcome& outcome, bool programStaysOpenOnFailure)
{
    if (outcome.error)
        runReportingErrors([&] { std::rethrow_exception(outcome.error); });
    tellWhereTheWordBookWent(outcome.recoveryFilePath);
    if (!outcome.unsavedLinesPath.isEmpty()) {
        showMessageBox(nullptr, programTitle,
                       QStringLiteral("単語帳の全体を保存できる場所がなかったため、単語帳ファイルにない %1 語だけを"
                                      "次のファイルに保存しました。このファイルを単語帳の画面にドロップすると、"
                                      "その単語を取り込めます。\n%2")
                           .arg(outcome.unsavedLineCount)
                           .arg(outcome.unsavedLinesPath),
                       QMessageBox::Information);
    }
    if (!outcome.safe)
        tellTheWordBookWasNotSaved(programStaysOpenOnFailure && !m_ending, outcome.errorNumber);
}

bool Shell::saveWordBook(bool programStaysOpenOnFailure)
{
    m_saving = true;
    std::vector<std::exception_ptr> errors;
    const SaveOutcome outcome = saveWordBookAndSettings(errors);
    tellSaveOutcome(outcome, programStaysOpenOnFailure);
    for (const std::exception_ptr& error : errors)
        runReportingErrors([&] { std::rethrow_exception(error); });
    m_saving = false;
    return outcome.safe;
}

void Shell::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_ending = true;
    Windows& w = m_windows;
    // What goes wrong on the way is told at the end, once everything is written.
    std::vector<std::exception_ptr> errors;
    const auto collectErrors = [&errors](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
            errors.push_back(std::current_exception());
        }
    };

    // 1. The windows.
    for (QWidget* window : {static_cast<QWidget*>(w.recordWindow.get()), static_cast<QWidget*>(w.aboutBox.get()),
                            static_cast<QWidget*>(w.testWindow.get()), static_cast<QWidget*>(w.directionDialog.get())}) {
        if (window)
            window->hide();
    }
    // The speech service's thread is waited for only briefly: a frozen service keeps it.
    m_speaker.reset();
    w.recordWindow.reset();
    w.aboutBox.reset();
    w.testWindow.reset();
    w.directionDialog.reset();
    w.mainWindow->hide();
    w.test.setAnswerObserver({});

    // 2. Nothing comes in on its own any more.
    m_session->stopBackgroundWork();
    disconnect(&m_session->fileWatch(), nullptr, this, nullptr);

    // 3. What arrived until now.
    collectErrors([this] {
        m_session->takeInWhatArrived();
        takeInRecordCopies();
    });

    // 4. The word book, with the window's settings.
    std::optional<SaveOutcome> saved;
    if (!m_session->wordBookSafe())
        saved = saveWordBookAndSettings(errors);

    // 5. The learning record.
    collectErrors([this] { m_record->flush(); });

    // 6. The choices the settings file did not exist for yet.
    if (m_unwrittenDraw)
        collectErrors([&] { writeQuestionDraw(m_session->settingsPath(), *m_unwrittenDraw); });
    if (m_unwrittenJudgingRules)
        collectErrors([&] { writeJudgingRules(m_session->settingsPath(), *m_unwrittenJudgingRules); });

    // 7. The boxes.
    if (saved)
        tellSaveOutcome(*saved, false);
    for (const std::exception_ptr& error : errors)
        runReportingErrors([&] { std::rethrow_exception(error); });

    if (HelpViewer* viewer = w.mainWindow->helpViewer())
        viewer->quit();
    w.mainWindow.reset();
    m_session.reset();
    m_record.reset();
}

void Shell::recordAnswer(const JudgedAnswer& answer)
{
    if (m_record->appendAnswer(answer) || m_recordFailureTold)
        return;
    m_recordFailureTold = true;
    const QString text = m_record->record().isSpecialFile()
        ? recordIsSpecialFileText()
        : QStringLiteral("学習の記録を書き込めませんでした。テストはこのまま続けられます。\n");
    showNotice(m_windows.testWindow.get(), programTitle, text + m_record->path(), QMessageBox::Warning);
}

void Shell::beginTest(Direction direction)
{
    Windows& w = m_windows;
    if (m_questionDraw == QuestionDraw::Weighted) {
        w.test.setRandomSource(
            weightedDrawOf(m_record->record(), w.test.pairs(), direction, QDateTime::currentSecsSinceEpoch()));
    } else {
        w.test.setRandomSource(clockSeededDraw);
    }
    w.testWindow->beginTest(direction);
}

void Shell::showRecordWindow()
{
    if (m_ending)
        return;
    Windows& w = m_windows;
    w.recordWindow->setDraw(m_questionDraw);
    w.recordWindow->setJudgingRules(w.test.judgingRules());
    w.recordWindow->setWordBookName(QFileInfo(m_session->wordBookPath()).completeBaseName());
    updateRecordWindow();
    showWindowOver(w.recordWindow.get(), w.mainWindow.get());
}

void Shell::updateRecordWindow()
{
    Windows& w = m_windows;
    w.mainWindow->finishLoading();
    PairTable pairs = pairTableOf(*m_session->wordBook());
    RecordFigures figures = bookFigures(m_record->record(), pairs);
    const QDateTime now = QDateTime::currentDateTime();
    w.recordWindow->setFigures(std::move(pairs), std::move(figures), now.toSecsSinceEpoch(), now.offsetFromUtc());
}

void Shell::beginWeakTest(const std::vector<WordPair>& pairs)
{
    Windows& w = m_windows;
    w.recordWindow->hide();
    w.mainWindow->hide();
    w.test.setRandomSource(clockSeededDraw);
    w.testWindow->beginTestOf(pairs, directionOf(w.directionDialog->itemIndex()));
}

void Shell::beginListeningTest()
{
    Windows& w = m_windows;
    w.mainWindow->finishLoading();
    makePairTable(w.test, *m_session->wordBook());
    if (w.test.pairs().size() < WordTest::questionsPerTest) {
        showMessageBox(w.recordWindow.get(), QStringLiteral("エラー"), QStringLiteral("単語が１０個以上ありません。"));
        return;
    }
    m_speaker->prepare();
    w.recordWindow->hide();
    w.mainWindow->hide();
    beginTest(Direction::Listening);
}

void Shell::tellSpeechUnavailable(const QString& text)
{
    Windows& w = m_windows;
    if (m_ending)
        return;
    QWidget* window = w.testWindow->isVisible() ? static_cast<QWidget*>(w.testWindow.get()) : w.mainWindow.get();
    showNotice(window, programTitle, text, QMessageBox::Warning);
}

void Shell::chooseDraw(QuestionDraw draw)
{
    m_questionDraw = draw;
    if (!QFileInfo::exists(m_session->settingsPath())) {
        m_unwrittenDraw = draw;
        return;
    }
    m_unwrittenDraw.reset();
    runReportingErrors([&] { writeQuestionDraw(m_session->settingsPath(), draw); });
}

void Shell::chooseJudgingRules(const JudgingRules& rules)
{
    m_windows.test.setJudgingRules(rules);
    if (!QFileInfo::exists(m_session->settingsPath())) {
        m_unwrittenJudgingRules = rules;
        return;
    }
    m_unwrittenJudgingRules.reset();
    runReportingErrors([&] { writeJudgingRules(m_session->settingsPath(), rules); });
}
