#include "wordbook/wordbookfilewatch.h"

#include "formats/error.h"
#include "learnerfiles/conflictcopies.h"
#include "learnerfiles/datedbackups.h"
#include "learnerfiles/wordbookfile.h"
#include "wordbook/linemerge.h"
#include "wordbook/wordbookdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTextDocument>
#include <QTimer>

#include <optional>
#include <utility>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

// How long after the last change of the file, or of a sync tool's work in its folder,
// it is read: a tool that writes in steps is done by then.
constexpr int settleMs = 1'000;

// How many times a merge is computed in the background while the document keeps
// changing under it; then once more on the window thread.
constexpr int backgroundAttempts = 3;

// The lines of a file's bytes when they can be merged: nullopt for bytes that are no
// word book (binary data: a NUL byte outside UTF-16 text), or an RTF document that is
// not closed yet (still being written); *unreadable tells which.
// An RTF word book is read in pieces, checkCancelled called between them.
std::optional<LineTexts> mergeableLinesOf(const QByteArray& data, bool* unreadable,
                                          const std::function<void()>& checkCancelled = {})
{
    *unreadable = false;
    if (isRtfWordBook(data)) {
        const QByteArray end = data.right(16).trimmed();
        if (!end.endsWith('}'))
            return std::nullopt;
        constexpr qsizetype linesPerPiece = 16'384;
        LineTexts lines;
        readWordBookInPieces(data, linesPerPiece, [&](LineTexts&& piece) {
            if (checkCancelled)
                checkCancelled();
            lines.append(piece);
        });
        return lines;
    }
    if (data.contains('\0') && !data.startsWith("\xFF\xFE") && !data.startsWith("\xFE\xFF")) {
        *unreadable = true;
        return std::nullopt;
    }
    return LineTexts(wordBookOf(data).lines);
}

} // namespace

WordBookFileWatch::WordBookFileWatch(std::shared_ptr<WordBookDocument> book, const QString& wordBookPath,
                                     QObject* parent)
    : QObject(parent), m_book(std::move(book)), m_path(QFileInfo(wordBookPath).absoluteFilePath())
{
    m_checkTimer = new QTimer(this);
    m_checkTimer->setObjectName(QStringLiteral("fileCheckTimer"));
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(settleMs);
    connect(m_checkTimer, &QTimer::timeout, this, &WordBookFileWatch::check);
    // Every change of the document, to tell whether it changed while a merge was
    // computed in the background.
    connect(m_book->document(), &QTextDocument::contentsChanged, this, [this] { ++m_edits; });
    // The merge's one result is taken once its run has ended, so that a check asked for
    // meanwhile sees no merge under way.
    m_merge.onResult([this](const MergeOutput& output) { m_mergeComputed = output; });
    m_merge.onFinished([this] {
        if (const std::optional<MergeOutput> computed = std::exchange(m_mergeComputed, std::nullopt))
            backgroundMergeDone(*computed);
    });
    m_merge.onFailed([this](std::exception_ptr failure) {
        m_checkAfterWorker = false;
        m_mergeComputed.reset();
        emit backgroundMergeFailed(failure);
    });
}

WordBookFileWatch::~WordBookFileWatch() = default;

void WordBookFileWatch::stop()
{
    m_stopped = true;
    m_checkTimer->stop();
    m_merge.cancel();
    m_mergeComputed.reset();
    m_checkAfterWorker = false;
    delete m_watcher;
    m_watcher = nullptr;
}

WordBookFileWatch::FileState WordBookFileWatch::stateOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    FileState state{true, info.size(), info.lastModified()};
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        state.size = qint64(status.st_size);
        state.device = quint64(status.st_dev);
        state.inode = quint64(status.st_ino);
        state.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + qint64(status.st_mtim.tv_nsec);
        state.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + qint64(status.st_ctim.tv_nsec);
    }
#else
    state.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
#endif
    return state;
}

bool WordBookFileWatch::changedJustNow(const QDateTime& modified)
{
    return modified.msecsTo(QDateTime::currentDateTime()) < settleMs;
}

void WordBookFileWatch::setBase(const LineTexts& lines, const FileState& state)
{
    m_base = lines;
    m_known = state;
    m_hasBase = true;
    ++m_baseGeneration;
    watch();
}

void WordBookFileWatch::forgetBase()
{
    m_base = LineTexts();
    m_hasBase = false;
    ++m_baseGeneration;
    watch();
}

void WordBookFileWatch::watch()
{
    if (m_stopped)
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &WordBookFileWatch::scheduleCheck);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &WordBookFileWatch::scheduleCheck);
    }
    // The folder tells of a rename over the file, and of conflict copies that appear.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!m_watcher->directories().contains(folder) && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    // A file replaced by a rename is another file: the watch follows the name to it.
    // The file it replaced may live on where another program holds it open, and its
    // watch with it, telling nothing of the new file: a watch of another file than the
    // one the name leads to now is dropped first.
    const FileState file = stateOf(m_path);
    const bool watched = m_watcher->files().contains(m_path);
    if (watched && (!file.exists || file.device != m_watchedDevice || file.inode != m_watchedInode))
        m_watcher->removePath(m_path);
    if (file.exists && !m_watcher->files().contains(m_path) && m_watcher->addPath(m_path)) {
        m_watchedDevice = file.device;
        m_watchedInode = file.inode;
    }
}

void WordBookFileWatch::scheduleCheck()
{
    if (!m_stopped)
        m_checkTimer->start();
}

void WordBookFileWatch::setMergesAllowed(bool allowed)
{
    const bool wereAllowed = m_mergesAllowed;
    m_mergesAllowed = allowed;
    // Once merges are allowed (at start, once the document holds the word book), what
    // changed meanwhile and the conflict copies already there are looked at.
    if (allowed && (m_checkPending || !wereAllowed))
        scheduleCheck();
}

void WordBookFileWatch::check()
{
    if (m_stopped)
        return;
    watch();
    if (!m_mergesAllowed) {
        m_checkPending = true;
        return;
    }
    m_checkPending = false;
    // The file is read, and the merge computed, on a thread of their own: a large word
    // book arriving would keep the window from answering for a second or two.
    mergeChangesInBackground();
    takeInConflictCopies();
    emit folderChecked();
}

bool WordBookFileWatch::fileUnchanged() const
{
    return stateOf(m_path) == m_known;
}

WordBookFileWatch::MergeInput WordBookFileWatch::mergeInput(bool evenWhileBeingWritten) const
{
    MergeInput input;
    input.path = m_path;
    input.base = m_base;
    input.ours = m_book->snapshot();
    input.known = m_known;
    input.evenWhileBeingWritten = evenWhileBeingWritten;
    return input;
}

WordBookFileWatch::MergeOutput WordBookFileWatch::computeMerge(const MergeInput& input,
                                                              const std::function<void()>& checkCancelled)
{
    MergeOutput output;
    if (input.theirs) {
        // The file's lines were read before: only the merge is computed again.
        output.state = input.theirsState;
        output.theirs = input.theirs;
    } else {
        const FileState now = stateOf(input.path);
        // A file removed is written again by the save.
        if (!now.exists || now == input.known)
            return output;
        output.state = now;
        output.outcome = Outcome::NotReady;
        if (!input.evenWhileBeingWritten && changedJustNow(now.modified))
            return output;
        QByteArray data;
        try {
            data = readWordBookBytes(input.path);
        } catch (const Error&) {
            return output;
        }
        if (!input.evenWhileBeingWritten && stateOf(input.path) != now)
            return output;
        if (checkCancelled)
            checkCancelled();
        bool unreadable = false;
        std::optional<LineTexts> theirs = mergeableLinesOf(data, &unreadable, checkCancelled);
        data = QByteArray();
        if (unreadable) {
            output.outcome = Outcome::Unreadable;
            return output;
        }
        // An empty file over a word book is far likelier a write under way than the
        // learner's emptying it elsewhere: the save writes the document's lines.
        if (!theirs || (theirs->isEmpty() && !input.base.isEmpty()))
            return output;
        output.theirs = std::move(theirs);
    }
    output.outcome = Outcome::Merged;
    output.merge = mergeLines(input.base.views(), input.ours.views(), output.theirs->views(), checkCancelled);
    return output;
}

WordBookFileWatch::Outcome WordBookFileWatch::applyMerge(const MergeOutput& output)
{
    switch (output.outcome) {
    case Outcome::Unchanged:
    case Outcome::NotReady:
        return output.outcome;
    case Outcome::Unreadable:
        m_known = output.state;
        emit unreadableFileFound();
        return output.outcome;
    case Outcome::Merged:
        break;
    }
    if (!output.merge.isEmpty()) {
        try {
            m_book->removeAndAppendLines(output.merge.removedLines, output.merge.addedLines);
        } catch (const Error&) {
            return Outcome::NotReady;
        }
    }
    m_base = *output.theirs;
    m_known = output.state;
    if (!output.merge.isEmpty())
        emit changesMerged(int(output.merge.addedLines.size()), int(output.merge.removedLines.size()));
    return Outcome::Merged;
}

WordBookFileWatch::Outcome WordBookFileWatch::mergeChanges(bool evenWhileBeingWritten)
{
    if (!m_hasBase)
        return Outcome::Unchanged;
    // A merge under way in the background works on what is replaced now: its result
    // is not applied.
    ++m_baseGeneration;
    return applyMerge(computeMerge(mergeInput(evenWhileBeingWritten)));
}

void WordBookFileWatch::mergeChangesInBackground()
{
    if (!m_hasBase || m_stopped)
        return;
    // One merge at a time: the file is looked at again once this one is applied.
    if (m_merge.isActive()) {
        m_checkAfterWorker = true;
        return;
    }
    // What tells an unchanged file is cheap, and looked at here.
    const FileState now = stateOf(m_path);
    if (!now.exists || now == m_known)
        return;
    if (changedJustNow(now.modified)) {
        scheduleCheck();
        return;
    }
    runInBackground(mergeInput(false), 1);
}

void WordBookFileWatch::runInBackground(MergeInput input, int attempt)
{
    m_workerBaseGeneration = m_baseGeneration;
    m_workerEdits = m_edits;
    m_workerAttempt = attempt;
    // The work holds no reference to this object: once cancelled (stop, the
    // destructor) it ends on its own, and nothing waits for it.
    m_merge.start([input = std::move(input)](QPromise<MergeOutput>& promise) {
        promise.addResult(computeMerge(input, [&promise] { throwIfCancelled(promise); }));
    });
}

void WordBookFileWatch::backgroundMergeDone(const MergeOutput& computed)
{
    const bool checkAfter = std::exchange(m_checkAfterWorker, false);
    // The base changed meanwhile (the save merged and wrote the file, or the load set
    // it): the file is looked at anew.
    if (m_workerBaseGeneration != m_baseGeneration || !m_hasBase) {
        scheduleCheck();
        return;
    }
    if (!m_mergesAllowed) {
        m_checkPending = true;
        return;
    }
    MergeOutput output = computed;
    // The document changed while the merge was computed (the learner typed, a conflict
    // copy came in): the lines to drop may stand elsewhere now, or be others. The merge
    // is computed again from the lines read, on another snapshot; when the document
    // keeps changing (typing goes on), the last time here, where it cannot change.
    if (output.outcome == Outcome::Merged && m_workerEdits != m_edits) {
        MergeInput again = mergeInput(false);
        again.theirs = output.theirs;
        again.theirsState = output.state;
        if (m_workerAttempt < backgroundAttempts) {
            runInBackground(std::move(again), m_workerAttempt + 1);
            m_checkAfterWorker = checkAfter;
            return;
        }
        output = computeMerge(again);
    }
    if (applyMerge(output) == Outcome::NotReady || checkAfter)
        scheduleCheck();
}

void WordBookFileWatch::takeInConflictCopies(bool evenWhileBeingWritten)
{
    if (!m_mergesAllowed)
        return;
    for (const QString& copy : conflictCopiesOf(m_path)) {
        // A copy that could not be moved away is taken in once.
        if (m_copiesTakenIn.contains(copy))
            continue;
        if (!evenWhileBeingWritten && changedJustNow(QFileInfo(copy).lastModified())) {
            scheduleCheck();
            continue;
        }
        QByteArray data;
        try {
            data = readWordBookBytes(copy);
        } catch (const Error&) {
            continue;
        }
        // A copy cut off gives its whole lines.
        const std::optional<QStringList> copyLines = wholeLinesOfCopy(data);
        if (!copyLines)
            continue;
        const LineTexts theirs(*copyLines);
        const LineTexts ours = m_book->snapshot();
        const QStringList missing = linesMissingFrom(ours.views(), theirs.views());
        try {
            m_book->appendLines(missing);
        } catch (const Error&) {
            continue;
        }
        const QString name = QFileInfo(copy).fileName();
        const QString moved = moveConflictCopy(copy, backupFolder(m_path));
        if (moved.isEmpty())
            m_copiesTakenIn.append(copy);
        emit conflictCopyTakenIn(name, int(missing.size()), moved);
    }
}
