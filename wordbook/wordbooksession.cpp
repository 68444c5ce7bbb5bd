#include "wordbook/wordbooksession.h"

#include "formats/error.h"
#include "formats/linesort.h"
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/keptcopies.h"
#include "learnerfiles/recovery.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/backgroundload.h"
#include "wordbook/wordbook.h"

#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>

#include <optional>
#include <system_error>
#include <utility>

namespace {
// The autosave copy is written this long after the last change of the word book,
constexpr int autosaveQuietMs = 2'000;
// and at the latest this long after the first change it has not got yet, while the
// learner goes on typing.
constexpr int autosaveMaxWaitMs = 10'000;
// Held lines put in the document at a time: about 50 ms of the window thread's time.
constexpr qsizetype linesPerPiece = 20'000;
// A word book file from this size on, loaded for a window shown first, is read on a
// thread of its own while the window shows its first lines (reading takes about 13 ms
// a megabyte).
constexpr qsizetype backgroundLoadBytes = qsizetype(1) << 20;
}

WordBookSession::WordBookSession(QTextDocument* document, const QString& wordBookPath,
                                 const QString& settingsPath, QObject* parent)
    : QObject(parent), m_document(document), m_wordBookPath(wordBookPath), m_settingsPath(settingsPath)
{
    const auto makeTimer = [this](const QString& name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(name);
        timer->setSingleShot(true);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, &WordBookSession::writeAutosaveCopy);
        return timer;
    };
    m_autosaveTimer = makeTimer(QStringLiteral("autosaveTimer"), autosaveQuietMs);
    m_autosaveMaxWaitTimer = makeTimer(QStringLiteral("autosaveMaxWaitTimer"), autosaveMaxWaitMs);
}

WordBookSession::~WordBookSession() = default;

WordBookSession::Settings WordBookSession::readSettings(QSize displaySize, QSize windowSize,
                                                        const QColor& background) const
{
    const StoredSettings stored =
        ::readSettings(m_settingsPath, {centredPosition(displaySize, windowSize), background});
    return {stored.position, stored.background};
}

void WordBookSession::loadWordBook()
{
    // A copy left by a run that did not end cleanly is newer than the file: it takes
    // the place of what the load gave, also when the load failed.
    bool fileLoaded = false;
    try {
        fileLoaded = loadWordBookFile();
    } catch (const Error&) {
        restoreAutosave(false);
        throw;
    }
    restoreAutosave(fileLoaded);
}

bool WordBookSession::loadWordBookFile()
{
    if (!wordBookFileExists(m_wordBookPath))
        return false;
    // Until the whole file is read, a save keeps it as it is.
    m_keepBeforeSave = KeepBeforeSave::Unreadable;
    QByteArray data = readWordBookBytes(m_wordBookPath);
    if (m_holdLoadedLines && data.size() >= backgroundLoadBytes && isRtfWordBook(data)) {
        startBackgroundLoad(std::move(data));
        return true;
    }
    const LoadedWordBook loaded = wordBookOf(data);
    data = QByteArray();  // not kept while the document fills
    putLoadedLines(loaded.lines);
    keepFileIfNotSavedAsRead(loaded.savesAsRead);
    return true;
}

void WordBookSession::keepFileIfNotSavedAsRead(bool savesAsRead)
{
    m_keepBeforeSave = savesAsRead ? KeepBeforeSave::Nothing : KeepBeforeSave::Original;
    // A file that the save will replace by another content is kept now, so that the
    // learner can be told where it went from the start. The save keeps it again before
    // it replaces it, which makes no second copy of the same bytes.
    if (!savesAsRead && saveWouldReplace(m_wordBookPath)) {
        try {
            m_keptOriginalPath = keepOriginalFile(m_wordBookPath);
        } catch (const Error&) {
            // The save tries again, and says what failed.
        }
    }
}

void WordBookSession::startBackgroundLoad(QByteArray data)
{
    auto read = [data = std::move(data)](const std::function<void(LinePiece&&)>& take) {
        return readWordBookInPieces(data, linesPerPiece, take);
    };
    // Told in the window's thread, from its event loop.
    auto arrived = [this] { QMetaObject::invokeMethod(this, &WordBookSession::loadedLinesArrived, Qt::QueuedConnection); };
    m_load = std::make_unique<BackgroundLoad>(std::move(read), std::move(arrived));
    // The first piece is there in a moment: the window shows it.
    m_load->waitForLines();
    m_heldPieces = LinePieces();
    takeLoadedLines();
}

void WordBookSession::takeLoadedLines()
{
    if (!m_load)
        return;
    // Asked first, so that no line that comes meanwhile is left behind.
    const bool done = m_load->isDone();
    hold(m_load->takeArrivedPieces());
    if (done)
        completeLoad();
}

void WordBookSession::loadedLinesArrived()
{
    takeLoadedLines();
    if (m_waitingForLoadedLines) {
        m_waitingForLoadedLines = false;
        putNextHeldPiece();
    }
}

void WordBookSession::completeLoad()
{
    if (!m_load)
        return;
    hold(m_load->takeRest());
    const bool savesAsRead = m_load->savesAsRead();
    m_loadFailure = m_load->failure();
    m_load.reset();
    // A file not read to its end stays as it is beside the saved word book.
    if (!m_loadFailure)
        keepFileIfNotSavedAsRead(savesAsRead);
    emit loadCompleted();
}

void WordBookSession::restoreAutosave(bool fileLoaded)
{
    auto copy = std::make_unique<AutosaveCopy>(m_wordBookPath);
    if (!copy->isHeld())
        return;  // another run works on this word book and keeps the copy
    // A copy is compared with the lines the file gave, which the document holds now.
    std::optional<QStringList> fileLines;
    if (fileLoaded && copy->isLeft()) {
        completeLoad();
        fileLines = m_heldPieces ? linesOf(*m_heldPieces) : WordBook(m_document).lines();
    }
    const AutosaveCopy::Left left = copy->takeLeftCopy(fileLines);
    m_setAsideCopyPath = left.setAsidePath;
    if (left.lines) {
        putLoadedLines(*left.lines);
        m_restoredAutosaveCopy = true;
        // What the file held stays beside it when the close replaces it.
        if (m_keepBeforeSave == KeepBeforeSave::Nothing && wordBookFileExists(m_wordBookPath))
            m_keepBeforeSave = KeepBeforeSave::Original;
    }
    m_autosave = std::move(copy);
}

void WordBookSession::putLoadedLines(const QStringList& lines)
{
    if (m_holdLoadedLines) {
        m_heldPieces = piecesOf(lines, linesPerPiece);
        m_heldPiecesPut = 0;
        return;
    }
    fillDocument(pieceOf(lines));
}

void WordBookSession::hold(LinePieces pieces)
{
    for (LinePiece& piece : pieces)
        m_heldPieces->push_back(std::move(piece));
}

qsizetype WordBookSession::heldLineCount() const
{
    return m_heldPieces ? lineCountOf(*m_heldPieces) : 0;
}

void WordBookSession::putHeldLines()
{
    m_holdLoadedLines = false;
    completeLoad();
    if (!m_heldPieces)
        return;
    // Held until they are in: a fill that fails leaves them for the save.
    while (m_heldPiecesPut < m_heldPieces->size())
        putNextLoadedPiece();
    m_heldPieces.reset();
    m_heldPiecesPut = 0;
    emit heldLinesPut();
}

void WordBookSession::putHeldLinesInPieces()
{
    m_holdLoadedLines = false;
    putNextHeldPiece();
}

void WordBookSession::putNextHeldPiece()
{
    if (!m_heldPieces)
        return;  // all put meanwhile
    takeLoadedLines();
    const size_t left = m_heldPieces->size() - m_heldPiecesPut;
    if (!m_load && left <= 1) {
        putHeldLines();
        return;
    }
    if (left == 0) {
        // The next piece is still being read: its arrival goes on.
        m_waitingForLoadedLines = true;
        return;
    }
    putNextLoadedPiece();
    QTimer::singleShot(0, this, &WordBookSession::putNextHeldPiece);
}

void WordBookSession::putNextLoadedPiece()
{
    const LinePiece& piece = (*m_heldPieces)[m_heldPiecesPut];
    if (m_heldPiecesPut == 0)
        fillDocument(piece);
    else
        appendLoadedText(piece);
    ++m_heldPiecesPut;
    m_revisionWithHeldLines = m_document->revision();
}

WordBook::Snapshot WordBookSession::wordBookSnapshot()
{
    completeLoad();
    // While held lines are still coming in, and nothing else changed the document, the
    // document holds the first of them: the held lines are the whole word book, and a
    // close right after the start need not wait for the editor to take them all.
    if (m_heldPieces && (m_heldPiecesPut == 0 || m_document->revision() == m_revisionWithHeldLines)) {
        WordBook::Snapshot held;
        for (const LinePiece& piece : *m_heldPieces) {
            held.chunks.push_back(piece.text);
            held.lineCount += int(piece.lineCount);
        }
        return held;
    }
    putHeldLines();
    return WordBook(m_document).snapshot();
}

void WordBookSession::appendLoadedText(const LinePiece& piece)
{
    m_filling = true;
    const auto filled = qScopeGuard([this] { m_filling = false; });
    // Without undo records, which loading never needs (turning undo off and on again
    // also clears the stacks).
    m_document->setUndoRedoEnabled(false);
    const auto undoOn = qScopeGuard([this] { m_document->setUndoRedoEnabled(true); });
    WordBook(m_document).appendText(piece);
}

void WordBookSession::fillDocument(const LinePiece& piece)
{
    // Loading is no change: it sets off no autosave copy.
    m_filling = true;
    const auto filled = qScopeGuard([this] { m_filling = false; });
    WordBook(m_document).replaceWithText(piece);
    // Undo never takes back the loaded word book.
    m_document->clearUndoRedoStacks();
    emit linesLoaded();
}

void WordBookSession::wordBookChanged()
{
    if (!m_autosave || m_filling)
        return;
    m_autosavePending = true;
    // Each change puts the copy off until the learner pauses, but never past the
    // longest wait counted from the first change the copy lacks.
    m_autosaveTimer->start();
    if (!m_autosaveMaxWaitTimer->isActive())
        m_autosaveMaxWaitTimer->start();
}

void WordBookSession::writeAutosaveCopy()
{
    if (!m_autosavePending || !m_autosave || !m_document)
        return;
    putHeldLines();
    m_autosaveTimer->stop();
    m_autosaveMaxWaitTimer->stop();
    // One copy is written at a time; a change during a write waits for the next round.
    if (m_autosaveWrite.valid() && m_autosaveWrite.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        m_autosaveTimer->start();
        return;
    }
    try {
        // Only the list of the text's chunks is copied here, in the window's thread; the
        // copy is written from them in the background.
        m_autosaveWrite = std::async(std::launch::async, [path = m_autosave->path(), snapshot = WordBook(m_document).snapshot()] {
            try {
                writeAutosave(path, snapshot.chunks, snapshot.lineCount);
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
    m_autosaveMaxWaitTimer->stop();
    waitForAutosaveCopy();
    m_recoveryFilePath.clear();
    m_wordBookSafe = false;
    // The lines are sorted and written as views into the few large texts that hold
    // them, without a string for each.
    const WordBook::Snapshot book = wordBookSnapshot();
    const std::vector<QStringView> lines = sortedLineViews(lineViewsOf(book.chunks, book.lineCount));
    // Once the word book is safe in the file or a recovery file, the autosave copy
    // has done its work, and no later copy is written; otherwise it stays for the
    // next start, and changes made after this save go on being copied.
    const auto discardAutosave = [this] {
        m_wordBookSafe = true;
        if (m_autosave)
            m_autosave->discard();
        m_autosave.reset();
        m_autosavePending = false;
    };
    try {
        // The copy of a file that the save must not simply replace is made once the
        // new content is safely written, so a folder that takes no files is reported
        // under the word book's own name and leaves no copy behind.
        saveWordBookFileFromViews(m_wordBookPath, lines, [this] {
            if (m_keepBeforeSave == KeepBeforeSave::Unreadable)
                keepUnreadableFile(m_wordBookPath);
            else if (m_keepBeforeSave == KeepBeforeSave::Original)
                keepOriginalFile(m_wordBookPath);
            m_keepBeforeSave = KeepBeforeSave::Nothing;
        });
    } catch (const Error&) {
        try {
            m_recoveryFilePath = writeRecoveryFileFromViews(lines);
            discardAutosave();
        } catch (const Error&) {
            // The save's own error is the one the learner is told about; the word
            // book stays only in the document (wordBookSafe() tells).
            if (m_autosavePending)
                m_autosaveTimer->start();
        }
        throw;
    }
    discardAutosave();
    writeSettings(m_settingsPath, {settings.position, settings.background});
}
