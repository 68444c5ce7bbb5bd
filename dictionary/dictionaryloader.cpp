/*
 * Reads dictionaries on Qt's global thread pool and reports them in the loader's own thread.
 * start() makes a promise and watches its future; the pool task fills the promise, and the watcher
 * emits ready() if a result came. The task shares the promise and the cancel flag but never
 * touches the loader itself.
 */
#include "dictionary/dictionaryloader.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <exception>

DictionaryLoader::DictionaryLoader(QObject* parent) : QObject(parent) {}

DictionaryLoader::~DictionaryLoader()
{
    // Set before the wait, or the wait would last for the whole read.
    m_cancelled->store(true);
    if (m_reading.isValid())
        m_reading.waitForFinished();
}

void DictionaryLoader::start(const DictionaryFiles& files)
{
    if (!files.any())
        return;
    auto promise = std::make_shared<QPromise<std::shared_ptr<const Dictionaries>>>();
    m_reading = promise->future();
    auto* watcher = new QFutureWatcher<std::shared_ptr<const Dictionaries>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        // A failed load finishes without a result, and result() needs one to exist.
        if (m_reading.resultCount() > 0 && !m_cancelled->load())
            emit ready(m_reading.result());
    });
    watcher->setFuture(m_reading);
    promise->start();
    QThreadPool::globalInstance()->start([promise, files, cancelled = m_cancelled] {
        // A dictionary that cannot be read (not even for want of memory) only means
        // no meanings are offered: the entry works as without one.
        try {
            auto dictionaries = std::make_shared<Dictionaries>();
            if (dictionaries->load(files, cancelled.get()))
                promise->addResult(std::shared_ptr<const Dictionaries>(std::move(dictionaries)));
        } catch (const std::exception&) {
        }
        promise->finish();
    });
}
