#include "wordbook/wordbookloader.h"

#include "learnerfiles/wordbookfile.h"
#include "wordbook/backgroundload.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace {
// Held lines put in the document at a time: about 50 ms of the window thread's time.
constexpr qsizetype linesPerPiece = 20'000;
}

WordBookLoader::WordBookLoader(std::shared_ptr<WordBookDocument> book, QObject* parent)
    : QObject(parent), m_book(std::move(book))
{
}

WordBookLoader::~WordBookLoader() = default;

void WordBookLoader::loadLines(const QStringList& lines)
{
    if (m_phase == Phase::Hold) {
        m_heldPieces = LineTexts(lines, linesPerPiece);
        m_heldPiecesPut = 0;
        return;
    }
    putPiece(LineTexts(lines), true);
}

void WordBookLoader::readInBackground(QByteArray data)
{
    auto read = [data = std::move(data)](const std::function<void(LineTexts&&)>& take) {
        return readWordBookInPieces(data, linesPerPiece, take);
    };
    // Told in the window's thread, from its event loop; taken from a call of its own, as
    // taking the last lines ends the reading and its task.
    auto arrived = [this] { QMetaObject::invokeMethod(this, &WordBookLoader::readLinesArrived, Qt::QueuedConnection); };
    m_reading = std::make_unique<BackgroundLoad>(std::move(read), std::move(arrived));
    // The first piece is there in a moment: the window shows it.
    m_reading->waitForLines();
    m_heldPieces = LineTexts();
    takeReadLines();
}

void WordBookLoader::takeReadLines()
{
    if (!m_reading)
        return;
    // Asked first, so that no line that comes meanwhile is left behind.
    const bool done = m_reading->isDone();
    hold(m_reading->takeArrivedPieces());
    if (done)
        completeReading();
}

void WordBookLoader::readLinesArrived()
{
    takeReadLines();
    if (m_phase == Phase::WaitForPieces) {
        m_phase = Phase::PutInPieces;
        putNextHeldPiece();
    }
}

void WordBookLoader::completeReading()
{
    if (!m_reading)
        return;
    hold(m_reading->takeRest());
    m_savesAsRead = m_reading->savesAsRead();
    m_loadFailure = m_reading->failure();
    m_reading.reset();
    emit loadCompleted();
}

void WordBookLoader::hold(const LineTexts& pieces)
{
    m_heldPieces->append(pieces);
}

qsizetype WordBookLoader::heldLineCount() const
{
    return m_heldPieces ? m_heldPieces->lineCount() : 0;
}

void WordBookLoader::putHeldLines()
{
    m_phase = Phase::PutAtOnce;
    completeReading();
    if (!m_heldPieces)
        return;
    // Held until they are in: a put that fails leaves them for the save.
    while (m_heldPiecesPut < m_heldPieces->textCount())
        putNextPiece();
    m_heldPieces.reset();
    m_heldPiecesPut = 0;
    emit heldLinesPut();
}

void WordBookLoader::putHeldLinesInPieces()
{
    m_phase = Phase::PutInPieces;
    putNextHeldPiece();
}

void WordBookLoader::putNextHeldPiece()
{
    if (!m_heldPieces || m_phase != Phase::PutInPieces)
        return;  // all put meanwhile
    takeReadLines();
    const qsizetype left = m_heldPieces->textCount() - m_heldPiecesPut;
    if (!m_reading && left <= 1) {
        putHeldLines();
        return;
    }
    if (left == 0) {
        // The next piece is still being read: its arrival goes on.
        m_phase = Phase::WaitForPieces;
        return;
    }
    putNextPiece();
    QTimer::singleShot(0, this, &WordBookLoader::putNextHeldPiece);
}

void WordBookLoader::putNextPiece()
{
    putPiece(m_heldPieces->textAt(m_heldPiecesPut), m_heldPiecesPut == 0);
    ++m_heldPiecesPut;
    m_revisionWithHeldLines = m_book->document()->revision();
}

LineTexts WordBookLoader::wordBookLines()
{
    completeReading();
    if (m_heldPieces && (m_heldPiecesPut == 0 || m_book->document()->revision() == m_revisionWithHeldLines))
        return *m_heldPieces;
    putHeldLines();
    return m_book->snapshot();
}

void WordBookLoader::putPiece(const LineTexts& piece, bool first)
{
    const QScopedValueRollback putting(m_putting, true);
    QTextDocument* document = m_book->document();
    if (first) {
        m_book->replaceLines(piece);
        // Undo never takes back the loaded word book.
        document->clearUndoRedoStacks();
        emit linesLoaded();
        return;
    }
    // Without undo records, which loading never needs (turning undo off and on again
    // also clears the stacks).
    document->setUndoRedoEnabled(false);
    const auto undoOn = qScopeGuard([document] { document->setUndoRedoEnabled(true); });
    m_book->appendLines(piece);
}
