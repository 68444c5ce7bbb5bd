#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <future>
#include <memory>

class AutosaveCopy;
class QTextDocument;
class QTimer;

// The word book's life from start to end, around the document that holds it while
// the program runs (the editor's):
// - start: the settings, the word book file, and the autosave copy of a run that did
//   not end, which takes the file's place (or is set aside when older than it);
// - while it runs: the autosave copy, written in the background a while after a change;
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

    // The stored settings; what the file lacks is the main window's frame (of frame size)
    // centred on display (the primary display), and background. A stored position
    // is kept only when the frame there lies within the coordinates a screen can have
    // and meets one of screens (their geometries); otherwise the frame is centred, so
    // that the window never opens out of sight. Never fails, never writes.
    Settings readSettings(const QRect& display, QSize frame, const QColor& background,
                          const QList<QRect>& screens) const;
    // The position the settings keep for a window whose frame is at windowPosition:
    // counted from displayOrigin (the primary display's top-left), without overflow.
    static QPoint positionToKeep(QPoint windowPosition, QPoint displayOrigin);

    // Puts the word book file's lines in the document, when there is a file; then claims
    // the autosave copy and puts a copy left by a run that did not end in their place,
    // also when the file could not be loaded. A copy older than the file is set aside
    // (setAsideCopyPath). Throws the file's load Error once the copy is dealt with.
    // Loading is no change: it sets off no autosave copy.
    void loadWordBook();
    // Where loadWordBook put an autosave copy that is older than the word book file (so
    // never takes its place); empty otherwise.
    QString setAsideCopyPath() const { return m_setAsideCopyPath; }
    // Where loadWordBook kept the word book file as it was, because saving will not
    // write it back so (another writer's RTF, plain text) and will replace it: one copy
    // per content, "<file>.original" or "-N", which the save does not repeat. Empty when
    // nothing was kept (also when the copy could not be made: the save then tries again
    // and reports).
    QString keptOriginalPath() const { return m_keptOriginalPath; }

    // The word book changed: its autosave copy is written a while later. Nothing
    // happens before loadWordBook, nor while another run holds the copy.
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
    // settings file; the document is left as it is. A file that could not be loaded, or
    // that saving will not write back as it was, is kept under another name first.
    // When the save fails, the lines go to a recovery file (recoveryFilePath) and the
    // save's Error is thrown; the autosave copy goes once the word book is safe.
    void saveWordBook(const Settings& settings);
    // Where saveWordBook wrote the word book when it could not be saved; empty otherwise.
    QString recoveryFilePath() const { return m_recoveryFilePath; }

signals:
    // Lines read from a file took the place of the document's, undo history and all:
    // the view of them begins at their top.
    void linesLoaded();

private:
    // Puts the word book file's lines in the document, when there is a file.
    void loadWordBookFile();
    // Claims the autosave copy and puts one left by a run that did not end in the document.
    void restoreAutosave();
    void putLoadedLines(const QStringList& lines);

    QPointer<QTextDocument> m_document;
    QString m_wordBookPath;
    QString m_settingsPath;
    // What the first save keeps of the word book file before it replaces it: a file
    // that could not be loaded, or one that saving will not write back as it was
    // (another writer's RTF, plain text), is kept under another name.
    enum class KeepBeforeSave { Nothing, Unreadable, Original };
    KeepBeforeSave m_keepBeforeSave = KeepBeforeSave::Nothing;
    QString m_setAsideCopyPath;
    QString m_keptOriginalPath;
    QString m_recoveryFilePath;
    // The autosave copy: written a while after a change, removed at a clean end.
    // Null until loadWordBook has the word book, so that loading it writes no copy, and
    // when another run holds the copy.
    std::unique_ptr<AutosaveCopy> m_autosave;
    QTimer* m_autosaveTimer = nullptr;
    bool m_autosavePending = false;
    // Declared after m_autosave: a write still running is waited for before the claim goes.
    std::future<void> m_autosaveWrite;
};
