#pragma once

#include "formats/linetexts.h"
#include "tasks/backgroundtask.h"

#include <QThreadPool>

#include <exception>
#include <functional>
#include <optional>

// A word book's lines read in the background (a BackgroundTask) and taken as they come,
// piece by piece, so that a window can show the first lines of a large word book while
// the rest is read.
class BackgroundLoad
{
public:
    // Reads the lines, handing them to take piece by piece; gives whether the file
    // saves as it was read (LoadedWordBook::savesAsRead).
    using Reader = std::function<bool(const std::function<void(LineTexts&&)>& take)>;

    // Starts read in the background. arrived is called on this thread, from its event
    // loop, each time lines have come, and once when reading has ended.
    BackgroundLoad(Reader read, std::function<void()> arrived);
    // Cancels a reading still going on, which stops at its next piece.
    ~BackgroundLoad() = default;
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    // Waits until lines have come or reading has ended.
    void waitForLines();
    // The lines that came and were not taken yet, a text a piece; never waits.
    LineTexts takeArrivedPieces();
    // Whether reading has ended.
    bool isDone() const;
    // Waits for the end of reading; gives the lines not taken yet.
    LineTexts takeRest();
    // Once takeRest has returned: whether the file saves as it was read, and what
    // reading threw (null when it ended well; the lines taken are then what it read).
    bool savesAsRead() const { return m_savesAsRead; }
    std::exception_ptr failure() const { return m_failure; }

private:
    // What the reading hands over: a piece of lines, or, last, how it ended.
    struct Arrival
    {
        LineTexts lines;
        bool end = false;
        bool savesAsRead = false;
        std::exception_ptr failure;
    };
    // Takes the arrivals not taken yet, which are all there are once reading has ended.
    LineTexts takeArrivals();

    // A thread of its own, begun at once: a wait for the first lines must never find
    // the reading still queued, where Qt would run all of it on the waiting thread.
    QThreadPool m_thread;
    BackgroundTask<Arrival> m_reading;
    int m_taken = 0;
    bool m_ended = false;
    bool m_savesAsRead = false;
    std::exception_ptr m_failure;
};
