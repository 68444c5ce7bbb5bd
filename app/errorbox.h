#pragma once

#include <QString>
#include <functional>

// The error box's text: the message with "." appended, unless the message is empty
// or its last character is not greater than "." ("abc." and "abc!" stay as they are).
QString errorBoxText(const QString& message);

// The error box: a modal box with the program's title, the critical icon and one
// OK button, for an error that no handler handled.
void showErrorBox(const QString& message);

// Runs step and reports an Error or other exception that leaves it in the error
// box. Returns whether step ran to its end.
bool runReportingErrors(const std::function<void()>& step);
