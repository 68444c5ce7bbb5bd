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
#include <QTimer>

#include <optional>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace {

// How long after the last change of the file, or of a sync tool's work in its folder,
// it is read: a tool that writes in steps is done by then.
constexpr int settleMs = 1'000;

// The lines of a file's bytes when they can be merged: nullopt for bytes that are no
// word book (binary data: a NUL byte outside UTF-16 text), or an RTF document that is
// not closed yet (still being written); *unreadable tells which.
std::optional<QStringList> mergeableLinesOf(const QByteArray& data, bool* unreadable)
{
    *unreadable = false;
    if (isRtfWordBook(data)) {
        const QByteArray end = data.right(16).trimmed();
        if (!end.endsWith('}'))
            return std::nullopt;
    } else if (data.contains('\0') && !data.startsWith("\xFF\xFE") && !data.startsWith("\xFE\xFF")) {
        *unreadable = true;
        return std::nullopt;
    }
    return wordBookOf(data).lines;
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
}

WordBookFileWatch::~WordBookFileWatch() = default;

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

void WordBookFileWatch::setBase(std::vector<QString> chunks, qsizetype lineCount, const FileState& state)
{
    m_baseChunks = std::move(chunks);
    m_baseLineCount = lineCount;
    m_known = state;
    m_hasBase = true;
    watch();
}

void WordBookFileWatch::forgetBase()
{
    m_baseChunks.clear();
    m_baseLineCount = 0;
    m_hasBase = false;
    watch();
}

void WordBookFileWatch::watch()
{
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
    watch();
    if (!m_mergesAllowed) {
        m_checkPending = true;
        return;
    }
    m_checkPending = false;
    if (mergeChanges() == Outcome::NotReady)
        scheduleCheck();
    takeInConflictCopies();
    emit folderChecked();
}

bool WordBookFileWatch::fileUnchanged() const
{
    return stateOf(m_path) == m_known;
}

WordBookFileWatch::Outcome WordBookFileWatch::mergeChanges(bool evenWhileBeingWritten)
{
    if (!m_hasBase)
        return Outcome::Unchanged;
    const FileState now = stateOf(m_path);
    // A file removed is written again by the save.
    if (!now.exists || now == m_known)
        return Outcome::Unchanged;
    if (!evenWhileBeingWritten && changedJustNow(now.modified))
        return Outcome::NotReady;
    QByteArray data;
    try {
        data = readWordBookBytes(m_path);
    } catch (const Error&) {
        return Outcome::NotReady;
    }
    if (!evenWhileBeingWritten && stateOf(m_path) != now)
        return Outcome::NotReady;
    bool unreadable = false;
    const std::optional<QStringList> theirs = mergeableLinesOf(data, &unreadable);
    data = QByteArray();
    if (unreadable) {
        m_known = now;
        emit unreadableFileFound();
        return Outcome::Unreadable;
    }
    // An empty file over a word book is far likelier a write under way than the
    // learner's emptying it elsewhere: the save writes the document's lines.
    if (!theirs || (theirs->isEmpty() && m_baseLineCount > 0))
        return Outcome::NotReady;

    const WordBookDocument::Snapshot ours = m_book->snapshot();
    const LineMerge merge = mergeLines(lineViewsOf(m_baseChunks, m_baseLineCount),
                                       lineViewsOf(ours.chunks, ours.lineCount), viewsOf(*theirs));
    if (!merge.isEmpty()) {
        try {
            m_book->removeAndAppendLines(merge.removedLines, merge.addedLines);
        } catch (const Error&) {
            return Outcome::NotReady;
        }
    }
    LinePiece base = pieceOf(*theirs);
    m_baseChunks = {std::move(base.text)};
    m_baseLineCount = base.lineCount;
    m_known = now;
    if (!merge.isEmpty())
        emit changesMerged(int(merge.addedLines.size()), int(merge.removedLines.size()));
    return Outcome::Merged;
}

void WordBookFileWatch::takeInConflictCopies()
{
    if (!m_mergesAllowed)
        return;
    for (const QString& copy : conflictCopiesOf(m_path)) {
        // A copy that could not be moved away is taken in once.
        if (m_copiesTakenIn.contains(copy))
            continue;
        if (changedJustNow(QFileInfo(copy).lastModified())) {
            scheduleCheck();
            continue;
        }
        QByteArray data;
        try {
            data = readWordBookBytes(copy);
        } catch (const Error&) {
            continue;
        }
        bool unreadable = false;
        const std::optional<QStringList> theirs = mergeableLinesOf(data, &unreadable);
        if (!theirs)
            continue;
        const WordBookDocument::Snapshot ours = m_book->snapshot();
        const QStringList missing = linesMissingFrom(lineViewsOf(ours.chunks, ours.lineCount), viewsOf(*theirs));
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
