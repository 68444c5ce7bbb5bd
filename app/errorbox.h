#pragma once

#include <QString>
#include <exception>
#include <utility>

// The error box's text: the message with "." appended, unless the message is empty
// or its last character is not greater than "." ("abc." and "abc!" stay as they are).
QString errorBoxText(const QString& message);

// The error box: a modal box with the program's title, the critical icon and one
// OK button, for an error that no handler handled.
void showErrorBox(const QString& message);

// The error box's message for an exception: an Error's own message, otherwise a
// plain Japanese text (a library's English what() never reaches the learner).
QString errorMessageOf(const std::exception& error);

// Runs step; an Error or other standard exception that leaves it is shown in the
// error box and goes no further. Returns whether step ran to its end. The one catch
// for what no handler handled: the application's event dispatch and the shell's
// start and end steps all run through it.
template <typename Step>
bool runReportingErrors(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::exception& error) {
        showErrorBox(errorMessageOf(error));
    }
    return false;
}
