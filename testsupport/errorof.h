#pragma once

#include "formats/error.h"

#include <QString>

// Runs action and gives the message of the Error it throws ("" when it throws none).
template <typename Action>
QString errorOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}
