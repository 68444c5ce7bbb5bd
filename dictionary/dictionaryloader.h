#pragma once

#include "dictionary/dictionaries.h"

#include <QFuture>
#include <QObject>

#include <atomic>
#include <memory>

// Reads the installed dictionaries on Qt's thread pool, so that the window takes
// keys at once; ready() comes in the thread of the loader once they are read.
// Destroying the loader stops a read under way and waits for it.
class DictionaryLoader : public QObject
{
    Q_OBJECT
public:
    explicit DictionaryLoader(QObject* parent = nullptr);
    ~DictionaryLoader() override;

    // Starts reading files; without any file nothing is read and ready() never comes.
    void start(const DictionaryFiles& files);

signals:
    // The dictionaries that could be read (maybe none of them).
    void ready(std::shared_ptr<const Dictionaries> dictionaries);

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    QFuture<std::shared_ptr<const Dictionaries>> m_reading;
};
