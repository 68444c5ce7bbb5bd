#pragma once

#include "formats/linetexts.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// A word book's lines read on a thread of their own and taken as they come, piece by
// piece, so that a window can show the first lines of a large word book while the rest
// is read.
class BackgroundLoad
{
public:
    // Reads the lines, handing them to take piece by piece; gives whether the file
    // saves as it was read (LoadedWordBook::savesAsRead).
    using Reader = std::function<bool(const std::function<void(LineTexts&&)>& take)>;

    // Starts read on a thread of its own. arrived is called on that thread each time
    // lines have come, and once when reading has ended.
    BackgroundLoad(Reader read, std::function<void()> arrived);
    // Waits for the reading to end.
    ~BackgroundLoad();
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
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    LineTexts m_arrived;
    bool m_done = false;
    bool m_savesAsRead = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};
