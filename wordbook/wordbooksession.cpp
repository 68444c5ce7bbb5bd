#include "wordbook/wordbooksession.h"

#include "formats/error.h"
#include "formats/linesort.h"
#include "learnerfiles/atomicwrite.h"
#include "learnerfiles/autosave.h"
#include "learnerfiles/conflictcopies.h"
#include "learnerfiles/datedbackups.h"
#include "learnerfiles/keptcopies.h"
#include "learnerfiles/recovery.h"
#include "learnerfiles/settings.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/linemerge.h"

#include <QDate>
#include <QFileInfo>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace {
// A word book file from this size on, loaded for a window shown first, is read on a
// thread of its own while the window shows its first lines (reading takes about 13 ms
// a megabyte).
constexpr qsizetype backgroundLoadBytes = qsizetype(1) << 20;
}

WordBookSession::WordBookSession(std::shared_ptr<WordBookDocument> book, const QString& wordBookPath,
                                 const QString& settingsPath, QObject* parent)
    : QObject(parent), m_book(std::move(book)), m_wordBookPath(wordBookPath), m_settingsPath(settingsPath),
      m_loader(m_book, this),
      m_autosave([this] {
          // The copy holds the whole word book: lines still held go in first. What the
          // file held goes with it, so that a start after a kill merges the two.
          m_loader.putHeldLines();
          AutosaveContent content{m_book->snapshot(), std::nullopt};
          if (m_fileWatch->hasBase())
              content.base = m_fileWatch->base();
          return content;
      }, this)
{
    connect(&m_loader, &WordBookLoader::loadCompleted, this, &WordBookSession::readingEnded);

    m_fileWatch = new WordBookFileWatch(m_book, wordBookPath, this);
    // Nothing is merged before the document holds the loaded word book.
    m_fileWatch->setMergesAllowed(false);
    connect(&m_loader, &WordBookLoader::heldLinesPut, this, &WordBookSession::allowMergesOnceFilled);
    connect(m_fileWatch, &WordBookFileWatch::changesMerged, this, &WordBookSession::changesMergedElsewhere);
    connect(m_fileWatch, &WordBookFileWatch::conflictCopyTakenIn, this, &WordBookSession::conflictCopyTakenIn);
    connect(m_fileWatch, &WordBookFileWatch::backgroundMergeFailed, this, &WordBookSession::backgroundWorkFailed);
    connect(&m_autosave, &AutosaveScheduler::writeFailed, this, &WordBookSession::backgroundWorkFailed);
    // Any change of the document after a save (the learner's, a merge, a conflict copy)
    // is not in the file: the word book is not safe any more.
    connect(m_book->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_loader.isPuttingLines())
            m_wordBookSafe = false;
    });
    // A file that is no word book any more is kept as it is before the save replaces it.
    connect(m_fileWatch, &WordBookFileWatch::unreadableFileFound, this, [this] {
        if (m_keepBeforeSave == KeepBeforeSave::Nothing)
            m_keepBeforeSave = KeepBeforeSave::Original;
    });
}

WordBookSession::~WordBookSession() = default;

void WordBookSession::setMergeBase(const LineTexts& lines)
{
    const WordBookFileWatch::FileState state =
        m_loadedFileState ? *m_loadedFileState : WordBookFileWatch::stateOf(m_wordBookPath);
    m_fileWatch->setBase(lines, state);
}

void WordBookSession::allowMergesOnceFilled()
{
    if (!m_loader.holdsLines() && !m_loader.isReading())
        m_fileWatch->setMergesAllowed(true);
}

WordBookFileWatch::FileState WordBookSession::mergeChangesBeforeSave()
{
    if (m_fileWatch->hasBase() && !m_fileWatch->fileUnchanged()) {
        // The merge works on the document's lines: all of them.
        m_loader.putHeldLines();
        m_fileWatch->mergeChanges(true);
    }
    return WordBookFileWatch::stateOf(m_wordBookPath);
}

void WordBookSession::stopBackgroundWork()
{
    m_fileWatch->stop();
    m_autosave.pause();
}

void WordBookSession::takeInWhatArrived()
{
    mergeChangesBeforeSave();
    if (conflictCopiesOf(m_wordBookPath).isEmpty())
        return;
    // The copies' lines are compared with all of the document's.
    m_loader.putHeldLines();
    m_fileWatch->takeInConflictCopies(true);
}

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
        // What the file holds is not known: it is never merged.
        m_fileWatch->forgetBase();
        restoreAutosave(false);
        allowMergesOnceFilled();
        throw;
    }
    // No file: whatever appears there later is all new.
    if (!fileLoaded)
        setMergeBase({});
    restoreAutosave(fileLoaded);
    allowMergesOnceFilled();
}

bool WordBookSession::loadWordBookFile()
{
    if (!wordBookFileExists(m_wordBookPath))
        return false;
    // Until the whole file is read, a save keeps it as it is.
    m_keepBeforeSave = KeepBeforeSave::Unreadable;
    // Taken before the read: a change while it reads is a change.
    m_loadedFileState = WordBookFileWatch::stateOf(m_wordBookPath);
    QByteArray data = readWordBookBytes(m_wordBookPath);
    if (m_loader.holdsLoadedLines() && data.size() >= backgroundLoadBytes && isRtfWordBook(data)) {
        m_loader.readInBackground(std::move(data));
        return true;
    }
    const LoadedWordBook loaded = wordBookOf(data);
    data = QByteArray();  // not kept while the document fills
    setMergeBase(loaded.lines);
    m_loader.loadLines(loaded.lines);
    keepFileIfNotSavedAsRead(loaded.savesAsRead);
    return true;
}

void WordBookSession::readingEnded()
{
    // A file not read to its end stays as it is beside the saved word book, and is
    // never merged. One read whole is the base of the merges: the loader holds its lines.
    if (!m_loader.loadFailure()) {
        keepFileIfNotSavedAsRead(m_loader.savesAsRead());
        setMergeBase(m_loader.wordBookLines());
    } else {
        m_fileWatch->forgetBase();
    }
    allowMergesOnceFilled();
    emit loadCompleted();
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

void WordBookSession::restoreAutosave(bool fileLoaded)
{
    auto copy = std::make_unique<AutosaveCopy>(m_wordBookPath);
    if (!copy->isHeld())
        return;  // another run works on this word book and keeps the copy
    // A copy is compared with the lines the file gave, which the loader has now.
    std::optional<QStringList> fileLines;
    if (fileLoaded && copy->isLeft())
        fileLines = m_loader.wordBookLines().toStringList();
    const AutosaveCopy::Left left = copy->takeLeftCopy(fileLines);
    m_setAsideCopyPath = left.setAsidePath;
    if (left.lines) {
        const QStringList& copyLines = *left.lines;
        // The learner's unsaved changes: since the file the copy was made from, else
        // since the file as it is, else the whole copy.
        const QStringList& before = left.base ? *left.base : fileLines ? *fileLines : QStringList();
        m_restored = {};
        m_restored.added = int(linesMissingFrom(viewsOf(before), viewsOf(copyLines)).size());
        m_restored.removed = int(linesMissingFrom(viewsOf(copyLines), viewsOf(before)).size());
        if (left.base && fileLines) {
            // Another writer (a sync tool bringing the other machine's version) may have
            // changed the file after the copy was made: both changes stay.
            const LineMerge merge = mergeLines(viewsOf(*left.base), viewsOf(copyLines), viewsOf(*fileLines));
            m_restored.addedElsewhere = int(merge.addedLines.size());
            m_restored.removedElsewhere = int(merge.removedLines.size());
            m_loader.loadLines(mergedLines(viewsOf(copyLines), merge));
        } else {
            m_loader.loadLines(copyLines);
            // A copy of an earlier version keeps no base: it is written again at once
            // with the file's lines as its base, so that a kill before the next copy
            // still finds what the file held.
            if (fileLines) {
                try {
                    writeAutosave(copy->path(), copyLines, LineTexts(*fileLines));
                } catch (const Error&) {
                    // The copy stays as it was; the next change writes it again.
                }
            }
        }
        m_restoredAutosaveCopy = true;
        // What the file held stays beside it when the close replaces it.
        if (m_keepBeforeSave == KeepBeforeSave::Nothing && wordBookFileExists(m_wordBookPath))
            m_keepBeforeSave = KeepBeforeSave::Original;
    }
    m_autosave.claim(std::move(copy));
}

void WordBookSession::wordBookChanged()
{
    if (!m_loader.isPuttingLines())
        m_autosave.wordBookChanged();
}

void WordBookSession::saveWordBook(const Settings& settings)
{
    saveWordBook();
    writeSettings(settings);
}

void WordBookSession::writeSettings(const Settings& settings)
{
    ::writeSettings(m_settingsPath, {settings.position, settings.background});
}

void WordBookSession::saveWordBook()
{
    m_autosave.pause();
    m_recoveryFilePath.clear();
    m_unsavedLinesPath.clear();
    m_wordBookSafe = false;
    // Once the word book is safe in the file or a recovery file, the autosave copy
    // has done its work, and no later copy is written; otherwise it stays for the
    // next start, and changes made after this save go on being copied.
    const auto discardAutosave = [this] {
        m_wordBookSafe = true;
        m_autosave.discard();
    };
    // Another writer's version of the file that came since it was last read or written
    // is merged first, so that the save never overwrites it. One that comes while the
    // new file is being written is merged in turn and the save made again (a few times
    // at most: then the document's lines are written, and hold the last merge).
    struct ChangedMeanwhile {};
    constexpr int mergesBeforeSave = 3;
    for (int attempt = 0;; ++attempt) {
        const WordBookFileWatch::FileState merged = mergeChangesBeforeSave();
        // The lines are sorted and written as views into the few large texts that hold
        // them, without a string for each.
        const LineTexts book = m_loader.wordBookLines();
        const std::vector<QStringView> lines = sortedLineViews(book);
        try {
            // The copy of a file that the save must not simply replace is made once the
            // new content is safely written, so a folder that takes no files is reported
            // under the word book's own name and leaves no copy behind.
            saveWordBookFile(m_wordBookPath, lines, [&] {
                if (attempt < mergesBeforeSave && m_fileWatch->hasBase()
                    && WordBookFileWatch::stateOf(m_wordBookPath) != merged)
                    throw ChangedMeanwhile{};
                if (m_keepBeforeSave == KeepBeforeSave::Unreadable)
                    keepUnreadableFile(m_wordBookPath);
                else if (m_keepBeforeSave == KeepBeforeSave::Original)
                    keepOriginalFile(m_wordBookPath);
                m_keepBeforeSave = KeepBeforeSave::Nothing;
                // The day's first save keeps the file as it was; a backup that cannot be
                // made stops nothing.
                keepDatedBackup(m_wordBookPath, QDate::currentDate());
            });
        } catch (const ChangedMeanwhile&) {
            continue;
        } catch (const Error&) {
            try {
                m_recoveryFilePath = writeRecoveryFile(lines);
                discardAutosave();
            } catch (const Error&) {
                // The save's own error is the one the learner is told about; the word
                // book stays only in the document (wordBookSafe() tells).
                m_autosave.resume();
                keepUnsavedLines(book);
            }
            throw;
        }
        // What was written is what the file holds now: the base of the next merge.
        if (m_fileWatch->hasBase())
            m_fileWatch->setBase(book, WordBookFileWatch::stateOf(m_wordBookPath));
        break;
    }
    discardAutosave();
}

void WordBookSession::keepUnsavedLines(const LineTexts& book)
{
    // The lines that are in no file: those the word book file lacks, as last read or
    // written (another writer's changes merged); all of them when that is not known.
    const QStringList unsaved = m_fileWatch->hasBase()
        ? linesMissingFrom(m_fileWatch->base().views(), book.views())
        : book.toStringList();
    if (unsaved.isEmpty())
        return;
    // A close tried again with the same lines makes no second file.
    if (unsaved == m_lastUnsavedLines && QFileInfo::exists(m_lastUnsavedLinesPath)) {
        m_unsavedLinesPath = m_lastUnsavedLinesPath;
        return;
    }
    try {
        m_unsavedLinesPath = writeUnsavedLinesFile(unsaved);
        m_lastUnsavedLinesPath = m_unsavedLinesPath;
        m_lastUnsavedLines = unsaved;
        m_unsavedLineCount = int(unsaved.size());
    } catch (const Error&) {
        // No place takes even these: they are in the document, and the copy if it fits.
    }
}
