#pragma once

#include "formats/linetexts.h"
#include "wordbook/wordbookdocument.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>

class BackgroundLoad;

// Brings loaded lines into the word book's document. Lines are put in the document at
// once, or held until asked for (a window shown first lays out only the lines it
// shows) and then put piece by piece from the event loop, so that a window showing a
// large word book takes keys at once. A large word book file may be read on a thread
// of its own meanwhile; its first lines are held at once. Putting lines is no edit:
// nothing to undo.
class WordBookLoader : public QObject
{
    Q_OBJECT
public:
    // What happens to lines loaded now.
    enum class Phase {
        PutAtOnce,       // they go into the document at once (as held lines do at putHeldLines)
        Hold,            // they are held until putHeldLines or putHeldLinesInPieces
        PutInPieces,     // held lines go in piece by piece from the event loop
        WaitForPieces,   // ... and the next piece is still being read
    };

    explicit WordBookLoader(std::shared_ptr<WordBookDocument> book, QObject* parent = nullptr);
    // Cancels the reading of a file still being read, without waiting for it.
    ~WordBookLoader() override;

    Phase phase() const { return m_phase; }
    // Whether lines loaded from now on are held (Phase::Hold) or put at once.
    void setHoldLoadedLines(bool hold) { m_phase = hold ? Phase::Hold : Phase::PutAtOnce; }
    bool holdsLoadedLines() const { return m_phase == Phase::Hold; }

    // Lines read from a file: put in the document in place of its lines (then
    // linesLoaded), or held.
    void loadLines(const QStringList& lines);
    // Reads data (a word book in RTF) on a thread of its own; its first lines are held
    // at once, the others as they come. loadCompleted tells the end.
    void readInBackground(QByteArray data);

    // How many lines are held (0 when none; while isReading, those read so far).
    qsizetype heldLineCount() const;
    // Whether held lines are still to come into the document.
    bool holdsLines() const { return m_heldPieces.has_value(); }
    // Puts the held lines not put yet in the document, waiting for a file still being
    // read, and holds no more (Phase::PutAtOnce).
    void putHeldLines();
    // Puts the first piece of the held lines in the document now and the others, piece by
    // piece, from the event loop; putHeldLines puts the rest at once. heldLinesPut tells
    // when all are in.
    void putHeldLinesInPieces();
    // Whether lines are being put in the document just now (no edit of the learner's).
    bool isPuttingLines() const { return m_putting; }

    // Whether a word book file is still being read on a thread of its own.
    bool isReading() const { return m_reading != nullptr; }
    // Waits for the end of reading and holds all the lines read.
    void completeReading();
    // Once reading has ended: whether the file saves as it was read, and what reading
    // threw (null when it read to the end; the lines it read are held all the same).
    bool savesAsRead() const { return m_savesAsRead; }
    std::exception_ptr loadFailure() const { return m_loadFailure; }

    // The word book's lines now: the held lines while the document holds only the first
    // of them and nothing else changed it (a close right after the start need not wait
    // for the editor to take them all), else the document's, once the rest is put in.
    LineTexts wordBookLines();

signals:
    // Loaded lines took the place of the document's, undo history and all: the view of
    // them begins at their top.
    void linesLoaded();
    // The last of the held lines is in the document.
    void heldLinesPut();
    // A file read in the background has been read to its end (isReading).
    void loadCompleted();

private:
    // Holds the lines read so far; completes reading when it has ended.
    void takeReadLines();
    void readLinesArrived();
    void putNextHeldPiece();
    // Puts the next held piece in the document: the first in place of its text, the
    // others after them.
    void putNextPiece();
    void hold(const LineTexts& pieces);
    // Puts piece in the document: in place of its lines (first), or after them.
    void putPiece(const LineTexts& piece, bool first);

    const std::shared_ptr<WordBookDocument> m_book;
    Phase m_phase = Phase::PutAtOnce;
    bool m_putting = false;
    // The held lines, a few large pieces (texts); the first m_heldPiecesPut of them are
    // in the document already.
    std::optional<LineTexts> m_heldPieces;
    qsizetype m_heldPiecesPut = 0;
    // The document's revision once the last piece of held lines was put in it.
    int m_revisionWithHeldLines = 0;
    // Reading a large word book file, while its first lines are held.
    std::unique_ptr<BackgroundLoad> m_reading;
    bool m_savesAsRead = true;
    std::exception_ptr m_loadFailure;
};
