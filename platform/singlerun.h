#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;

// One run of the program per word book. The first run on a word book claims it with a
// lock file in the user's runtime folder and listens on a local socket beside it; a
// later run on the same word book asks that run to come to the front and ends. A word
// book counts by its resolved path: a link to it or another spelling of its path names
// the same word book.
class SingleRun : public QObject
{
    Q_OBJECT
public:
    // How long a later run waits for the running one to answer: a run that is still
    // loading a large word book answers once its windows are up.
    static constexpr int defaultAnswerTimeoutMs = 10'000;

    // The run on the word book at wordBookPath; nothing is claimed before claim().
    explicit SingleRun(const QString& wordBookPath, int answerTimeoutMs = defaultAnswerTimeoutMs,
                       QObject* parent = nullptr);
    ~SingleRun() override;

    enum class Outcome {
        // This run holds the word book (or nothing can be claimed: no runtime folder).
        First,
        // A live run holds it and was asked to come to the front.
        HandedOver,
        // A run holds it but did not answer in time (it hangs, or is ending).
        NoAnswer,
    };
    // Claims the word book for this run, or asks the run that holds it to come to the
    // front. Blocks for at most the answer timeout. Once claimed, the claim stays.
    Outcome claim();

    // For the program's start: claims the word book; when another run holds it, gives
    // the exit code this run ends with (0 when the other run came to the front; 1, after
    // saying so on standard error and in a message box, when it did not answer).
    // Gives nothing when this run goes on.
    std::optional<int> claimOrGiveWay();

    // Whether this run holds the word book's claim: no other run of the program works on
    // it (false also where nothing can be claimed).
    bool holdsClaim() const { return m_lock != nullptr; }
    // Where this run's main window stands (the top-left of its frame), for a run on
    // another word book that asks (otherWindowPlaces); without it such a run is told
    // nothing, as it is while place gives nothing.
    void setWindowPlace(std::function<std::optional<QPoint>()> place) { m_windowPlace = std::move(place); }
    // Where the main windows of the runs on other word books stand, as they tell it;
    // a run that does not answer within timeoutMs (hanging, or ending) is left out.
    // Empty when there is no runtime folder.
    QList<QPoint> otherWindowPlaces(int timeoutMs = defaultPlaceTimeoutMs) const;
    // How long a run on another word book is given to say where its window stands.
    static constexpr int defaultPlaceTimeoutMs = 300;

    // From now on a later run is not answered (this run is ending); the claim is kept
    // until this object goes, so the later run takes the word book over then.
    void stopAnswering();

    // The word book's resolved path: links and "." and ".." resolved, also for a
    // file that does not exist yet (where a link to it leads, in its folder resolved).
    static QString resolvedPath(const QString& path);
    // The path of the local socket of the run on the word book at wordBookPath,
    // named after a hash of its resolved path; empty when there is no runtime folder.
    static QString serverPath(const QString& wordBookPath);

signals:
    // A later run on the same word book asks to see this run.
    void activationRequested();

private:
    // Asks the run that listens to come to the front; gives whether it answered that
    // it did within timeoutMs.
    bool askToComeToFront(int timeoutMs);
    void listen();

    QString m_wordBookPath;
    QString m_serverPath;
    QString m_lockPath;
    int m_answerTimeoutMs;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    std::function<std::optional<QPoint>()> m_windowPlace;
};
