/*
 * Words an error for the learner and shows it in a modal box.
 */
#include "app/errorbox.h"

#include "formats/error.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"

QString errorBoxText(const QString& message)
{
    // The empty test must come first: back() needs a character.
    if (message.isEmpty() || message.back() <= QLatin1Char('.'))
        return message;
    return message + QLatin1Char('.');
}

void showErrorBox(const QString& message)
{
    showMessageBox(nullptr, programTitle, errorBoxText(message), QMessageBox::Critical);
}

QString errorMessageOf(const std::exception& error)
{
    return messageOf(error);
}
