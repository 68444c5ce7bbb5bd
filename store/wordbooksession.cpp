#include "store/wordbooksession.h"

#include "store/autosave.h"
#include "store/error.h"
#include "store/settings.h"
#include "store/wordbook.h"
#include "store/wordbookfile.h"

#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <system_error>

namespace {
// How long after a change of the word book its autosave copy is written.
constexpr int autosaveDelayMs = 15'000;
}

WordBookSession::WordBookSession(QTextDocument* document, const QString& wordBookPath,
                                 const QString& settingsPath, QObject* parent)
    : QObject(parent), m_document(document), m_wordBookPath(wordBookPath), m_settingsPath(settingsPath)
{
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setObjectName(QStringLiteral("autosaveTimer"));
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(autosaveDelayMs);
    connect(m_autosaveTimer, &QTimer::timeout, this, &WordBookSession::writeAutosaveCopy);
}

WordBookSession::~WordBookSession() = default;

WordBookSession::Settings WordBookSession::readSettings(const QRect& display, QSize frame, const QColor& background,
                                                        const QList<QRect>& screens) const
{
    const QPoint centred = centredPosition(display.size(), frame);
    const StoredSettings stored = ::readSettings(m_settingsPath, {centred, background});
    // Checked in this order: only a usable position can be added to the origin.
    const bool onAScreen = isUsableStoredPosition(display.topLeft(), stored.position, frame)
        && std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
               return screen.intersects(QRect(display.topLeft() + stored.position, frame));
           });
    return {onAScreen ? stored.position : centred, stored.background};
}

QPoint WordBookSession::positionToKeep(QPoint windowPosition, QPoint displayOrigin)
{
    return positionToStore(windowPosition, displayOrigin);
}

void WordBookSession::loadWordBook()
{
    // A copy left by a run that did not end cleanly is newer than the file: it takes
    // the place of what the load gave, also when the load failed.
    try {
        loadWordBookFile();
    } catch (const Error&) {
        restoreAutosave();
        throw;
    }
    restoreAutosave();
}

void WordBookSession::loadWordBookFile()
{
    if (!wordBookFileExists(m_wordBookPath))
        return;
    m_keepBeforeSave = KeepBeforeSave::Unreadable;
    const LoadedWordBook loaded = readWordBookFile(m_wordBookPath);
    putLoadedLines(loaded.lines);
    m_keepBeforeSave = loaded.savesAsRead ? KeepBeforeSave::Nothing : KeepBeforeSave::Original;
    // A file that the save will replace by another content is kept now, so that the
    // learner can be told where it went from the start. The save keeps it again before
    // it replaces it, which makes no second copy of the same bytes.
    if (!loaded.savesAsRead && saveWouldReplace(m_wordBookPath)) {
        try {
            m_keptOriginalPath = keepOriginalFile(m_wordBookPath);
        } catch (const Error&) {
            // The save tries again, and says what failed.
        }
    }
}

void WordBookSession::restoreAutosave()
{
    auto copy = std::make_unique<AutosaveCopy>(m_wordBookPath);
    if (!copy->isHeld())
        return;  // another run works on this word book and keeps the copy
    const AutosaveCopy::Left left = copy->takeLeftCopy();
    m_setAsideCopyPath = left.setAsidePath;
    if (left.lines) {
        putLoadedLines(*left.lines);
        // What the file held stays beside it when the close replaces it.
        if (m_keepBeforeSave == KeepBeforeSave::Nothing && wordBookFileExists(m_wordBookPath))
            m_keepBeforeSave = KeepBeforeSave::Original;
    }
    m_autosave = std::move(copy);
}

void WordBookSession::putLoadedLines(const QStringList& lines)
{
    WordBook(m_document).replaceLines(lines);
    // Undo never takes back the loaded word book.
    m_document->clearUndoRedoStacks();
    emit linesLoaded();
}

void WordBookSession::wordBookChanged()
{
    if (m_autosave) {
        m_autosavePending = true;
        if (!m_autosaveTimer->isActive())
            m_autosaveTimer->start();
    }
}

void WordBookSession::writeAutosaveCopy()
{
    if (!m_autosavePending || !m_autosave || !m_document)
        return;
    // One copy is written at a time; a change during a write waits for the next round.
    if (m_autosaveWrite.valid() && m_autosaveWrite.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        m_autosaveTimer->start();
        return;
    }
    try {
        m_autosaveWrite = std::async(std::launch::async, [path = m_autosave->path(), lines = WordBook(m_document).lines()] {
            try {
                writeAutosave(path, lines);
            } catch (const Error&) {
                // The save at close is the one that reports; the next change tries again.
            }
        });
        m_autosavePending = false;
    } catch (const std::system_error&) {
        // No thread to be had now: the next round tries again.
        m_autosaveTimer->start();
    }
}

void WordBookSession::waitForAutosaveCopy()
{
    if (m_autosaveWrite.valid())
        m_autosaveWrite.wait();
}

void WordBookSession::saveWordBook(const Settings& settings)
{
    m_autosaveTimer->stop();
    waitForAutosaveCopy();
    const QStringList lines = sortedLines(WordBook(m_document).lines());
    // Once the word book is safe in the file or a recovery file, the autosave copy
    // has done its work; otherwise it stays for the next start.
    const auto discardAutosave = [this] {
        if (m_autosave)
            m_autosave->discard();
    };
    try {
        // The copy of a file that the save must not simply replace is made once the
        // new content is safely written, so a folder that takes no files is reported
        // under the word book's own name and leaves no copy behind.
        saveWordBookFile(m_wordBookPath, lines, [this] {
            if (m_keepBeforeSave == KeepBeforeSave::Unreadable)
                keepUnreadableFile(m_wordBookPath);
            else if (m_keepBeforeSave == KeepBeforeSave::Original)
                keepOriginalFile(m_wordBookPath);
            m_keepBeforeSave = KeepBeforeSave::Nothing;
        });
    } catch (const Error&) {
        try {
            m_recoveryFilePath = writeRecoveryFile(lines);
            discardAutosave();
        } catch (const Error&) {
            // The save's own error is the one the learner is told about.
        }
        throw;
    }
    discardAutosave();
    writeSettings(m_settingsPath, {settings.position, settings.background});
}
