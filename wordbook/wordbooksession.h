#pragma once

#include "formats/linepiece.h"
#include "wordbook/wordbook.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <exception>
#include <future>
#include <memory>
#include <optional>

class AutosaveCopy;
class BackgroundLoad;
class QTextDocument;
class QTimer;

// The word book's life from start to end, around the document that holds it while
// the program runs (the editor's):
// - start: the settings, the word book file, and the autosave copy of a run that did
//   not end, which takes the file's place (or is set aside when older than it, or
//   removed when it holds what the file holds);
// - while it runs: the autosave copy, written in the background shortly after the
//   last change, and every little while as long as changes go on;
// - end: the atomic save of the sorted word book, keeping a file that the save must
//   not simply replace, a recovery file when the save fails, and the settings.
// Windows ask it and show what it gives; it shows nothing itself.
class WordBookSession : public QObject
{
    Q_OBJECT
public:
    // What the settings file keeps: the main window's top-left, counted from the
    // primary display's, and the editor's background.
    struct Settings
    {
        QPoint position;
        QColor background;
    };

    // The word book lies in the file at wordBookPath, the settings in the one at
    // settingsPath; document holds the word book while the program runs. Nothing is
    // read or written before loadWordBook.
    WordBookSession(QTextDocument* document, const QString& wordBookPath, const QString& settingsPath,
                    QObject* parent = nullptr);
    // Waits for an autosave copy that is being written.
    ~WordBookSession() override;

    QString wordBookPath() const { return m_wordBookPath; }
    QString settingsPath() const { return m_settingsPath; }

    // The stored settings; what the file lacks is the main window (of windowSize)
    // centred on a display of displaySize, and background. Never fails, never writes.
    Settings readSettings(QSize displaySize, QSize windowSize, const QColor& background) const;

    // Puts the word book file's lines in the document, when there is a file; then claims
    // the autosave copy and puts a copy left by a run that did not end in their place,
    // also when the file could not be loaded. A copy that holds the file's lines is
    // removed, one older than the file set aside (setAsideCopyPath). Throws the file's
    // load Error once the copy is dealt with.
    // Loading is no change: it sets off no autosave copy.
    void loadWordBook();
    // Whether loadWordBook holds the lines it read instead of putting them in the
    // document, until putHeldLines: a window shown first lays out only the lines it
    // shows. A large word book file is then read on a thread of its own (isLoading),
    // its first lines held at once. The autosave copy puts held lines in the document
    // first; the save writes them as they are when the document holds nothing else.
    void setHoldLoadedLines(bool hold) { m_holdLoadedLines = hold; }
    // How many lines loadWordBook holds (0 when none; while isLoading, those read so far).
    qsizetype heldLineCount() const;
    // Puts the lines that loadWordBook holds (those not put yet) in the document, and
    // holds no more.
    void putHeldLines();
    // Puts the first piece of the held lines in the document now and the others, piece by
    // piece, from the event loop, so that a window showing a large word book takes keys
    // at once; putHeldLines puts the rest at once. Loading stays no edit: nothing to
    // undo, no autosave copy. heldLinesPut tells when all are in.
    void putHeldLinesInPieces();
    // Whether the document is being filled with loaded lines just now.
    bool isFilling() const { return m_filling; }
    // Whether held lines are still to come into the document.
    bool holdsLines() const { return m_heldPieces.has_value(); }
    // Whether a large word book file is still being read, on a thread of its own, while
    // its first lines are held (loadWordBook, holding loaded lines). Then what depends on
    // the whole file (keptOriginalPath) is known at loadCompleted. Whatever needs all
    // lines (putting them at once, saving, the autosave copy) waits for the rest.
    bool isLoading() const { return m_load != nullptr; }
    // What reading the file in the background threw, once loadCompleted came; null when
    // it read to the end. The lines it read are held all the same, and the first save
    // keeps the file as it was beside the word book.
    std::exception_ptr loadFailure() const { return m_loadFailure; }
    // Where loadWordBook put an autosave copy that is older than the word book file (so
    // never takes its place); empty otherwise.
    QString setAsideCopyPath() const { return m_setAsideCopyPath; }
    // Whether loadWordBook put an autosave copy left by a run that did not end in the
    // document: the learner is to be told that their unsaved work came back.
    bool restoredAutosaveCopy() const { return m_restoredAutosaveCopy; }
    // Where loadWordBook kept the word book file as it was, because saving will not
    // write it back so (another writer's RTF, plain text) and will replace it: one copy
    // per content, "<file>.original" or "-N", which the save does not repeat. Empty when
    // nothing was kept (also when the copy could not be made: the save then tries again
    // and reports).
    QString keptOriginalPath() const { return m_keptOriginalPath; }

    // The word book changed: its autosave copy is written once the changes pause for
    // a moment (autosaveTimer, 2 s), and while they go on no later than a while after
    // the first change the copy lacks (autosaveMaxWaitTimer, 10 s). Nothing happens
    // before loadWordBook, nor while another run holds the copy, nor once the word
    // book is safe.
    void wordBookChanged();
    // Whether a change of the word book waits for the autosave copy.
    bool autosavePending() const { return m_autosavePending; }
    // Writes the autosave copy of the word book, when it changed since the last one.
    // The lines are taken here; the file is written in the background. While a copy is
    // being written, or when no thread can be had, the next round tries again.
    void writeAutosaveCopy();
    // Waits until the autosave copy that is being written is on disk.
    void waitForAutosaveCopy();

    // Saves the document's lines, sorted, to the word book file, then settings to the
    // settings file; the document is left as it is (lines still held are saved with the
    // others, and go on coming in). A file that could not be loaded, or
    // that saving will not write back as it was, is kept under another name first.
    // When the save fails, the lines go to a recovery file (recoveryFilePath, in the
    // first place of recoveryFolders() that takes it) and the save's Error is thrown;
    // the autosave copy goes once the word book is safe. When no place takes it, the
    // word book is only in the document and the autosave copy: the save may be tried
    // again.
    void saveWordBook(const Settings& settings);
    // Where the last saveWordBook wrote the word book when it could not be saved;
    // empty otherwise.
    QString recoveryFilePath() const { return m_recoveryFilePath; }
    // Whether the last saveWordBook put the word book in its file or a recovery file.
    bool wordBookSafe() const { return m_wordBookSafe; }

signals:
    // Lines read from a file took the place of the document's, undo history and all:
    // the view of them begins at their top.
    void linesLoaded();
    // The last of the held lines is in the document.
    void heldLinesPut();
    // A word book file read in the background has been read to its end (isLoading).
    void loadCompleted();

private:
    void putNextHeldPiece();
    // Reads data on a thread of its own and holds its first lines.
    void startBackgroundLoad(QByteArray data);
    // Holds the lines the background load has read so far; completes it when it is done.
    void takeLoadedLines();
    void loadedLinesArrived();
    // Waits for the background load's end, holds all its lines, and decides what the
    // save keeps of the file.
    void completeLoad();
    void keepFileIfNotSavedAsRead(bool savesAsRead);
    // Puts the next held piece in the document: the first in place of its text, the
    // others after them.
    void putNextLoadedPiece();
    // Adds pieces to the held ones.
    void hold(LinePieces pieces);
    // The word book's lines: the document's, or the held lines while the document holds
    // only the first of them.
    WordBook::Snapshot wordBookSnapshot();
    // Appends loaded lines to the document, as no edit.
    void appendLoadedText(const LinePiece& piece);
    // Puts the word book file's lines in the document, when there is a file; gives
    // whether there was one.
    bool loadWordBookFile();
    // Claims the autosave copy and puts one left by a run that did not end in the document.
    // fileLoaded: the document holds the word book file's lines.
    void restoreAutosave(bool fileLoaded);
    // Puts lines in the document, or holds them (setHoldLoadedLines).
    void putLoadedLines(const QStringList& lines);
    void fillDocument(const LinePiece& piece);

    QPointer<QTextDocument> m_document;
    QString m_wordBookPath;
    QString m_settingsPath;
    // What the first save keeps of the word book file before it replaces it: a file
    // that could not be loaded, or one that saving will not write back as it was
    // (another writer's RTF, plain text), is kept under another name.
    enum class KeepBeforeSave { Nothing, Unreadable, Original };
    KeepBeforeSave m_keepBeforeSave = KeepBeforeSave::Nothing;
    QString m_setAsideCopyPath;
    bool m_restoredAutosaveCopy = false;
    QString m_keptOriginalPath;
    bool m_holdLoadedLines = false;
    bool m_filling = false;
    // The loaded lines held (setHoldLoadedLines), a few large pieces; the first
    // m_heldPiecesPut of them are in the document already.
    std::optional<LinePieces> m_heldPieces;
    size_t m_heldPiecesPut = 0;
    // The document's revision once the last piece of held lines was put in it.
    int m_revisionWithHeldLines = 0;
    // Reading a large word book file, while its first lines are held.
    std::unique_ptr<BackgroundLoad> m_load;
    std::exception_ptr m_loadFailure;
    // The next piece waits for lines still being read.
    bool m_waitingForLoadedLines = false;
    QString m_recoveryFilePath;
    bool m_wordBookSafe = false;
    // The autosave copy: written a while after a change, removed at a clean end.
    // Null until loadWordBook has the word book, so that loading it writes no copy, and
    // when another run holds the copy.
    std::unique_ptr<AutosaveCopy> m_autosave;
    QTimer* m_autosaveTimer = nullptr;
    QTimer* m_autosaveMaxWaitTimer = nullptr;
    bool m_autosavePending = false;
    // Declared after m_autosave: a write still running is waited for before the claim goes.
    std::future<void> m_autosaveWrite;
};
