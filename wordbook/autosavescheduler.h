#pragma once

#include "learnerfiles/autosave.h"
#include "tasks/backgroundtask.h"
#include "wordbook/wordbookdocument.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>

class AutosaveCopy;
class QThreadPool;
class QTimer;

// When the word book's autosave copy is written: once changes pause for a moment
// (autosaveTimer, 2 s), and while they go on no later than a while after the first
// change the copy lacks (autosaveMaxWaitTimer, 10 s). The lines are taken in the
// window's thread; the file is written in the background, one copy at a time.
class AutosaveScheduler : public QObject
{
    Q_OBJECT
public:
    // contentNow gives the word book's lines as they are when a copy is to be written,
    // with their base.
    explicit AutosaveScheduler(std::function<AutosaveContent()> contentNow, QObject* parent = nullptr);
    // Waits for a copy that is being written: its file goes with the claim.
    ~AutosaveScheduler() override;

    // Writes copies to copy (claimed by this run) from now on; before, and without one,
    // changes write nothing.
    void claim(std::unique_ptr<AutosaveCopy> copy);
    bool hasClaimed() const { return m_copy != nullptr; }

    // The word book changed.
    void wordBookChanged();
    // Whether a change of the word book waits for the copy.
    bool isPending() const { return m_pending; }
    // Writes the copy in the background, when the word book changed since the last one.
    // While a copy is being written, the next round tries again.
    void writeCopy();
    // Waits until the copy that is being written is on disk; one that no thread has
    // begun yet (none free, or none could be made) is written here instead.
    void waitForCopy();
    // Where copies are written: Qt's global thread pool unless another is set.
    void setThreadPool(QThreadPool* pool) { m_pool = pool; }

    // A save begins (or the program ends): no copy is written meanwhile; one being
    // written is waited for (its file must not appear after the save removed the copy),
    // and one that no thread has begun yet is not written (the change stays pending).
    void pause();
    // The save failed and the word book is nowhere else: copying goes on.
    void resume();
    // The word book is safe elsewhere: the copy goes and the claim with it; no later
    // copy is written.
    void discard();

signals:
    // Writing a copy failed by something other than the file (out of memory): the next
    // change tries again.
    void writeFailed(std::exception_ptr failure);

private:
    static void writeCopyFile(const QString& path, const AutosaveContent& content);

    std::function<AutosaveContent()> m_linesNow;
    QTimer* m_quietTimer = nullptr;
    QTimer* m_maxWaitTimer = nullptr;
    bool m_pending = false;
    // Null until claimed, and when another run holds the copy.
    std::unique_ptr<AutosaveCopy> m_copy;
    QThreadPool* m_pool = nullptr;
    // What the copy being written holds, and where it goes.
    QString m_writingPath;
    AutosaveContent m_writingLines;
    // Declared after m_copy: a write still running is waited for before the claim goes.
    BackgroundTask<void> m_write;
};
