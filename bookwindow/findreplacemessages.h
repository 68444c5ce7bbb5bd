#pragma once

#include <QString>

// The messages of find and replace. A line break is "\n".
QString notFoundAfterMessage(const QString& findText);
QString notFoundInBookMessage(const QString& findText);
QString replacedMessage(int count, const QString& findText, const QString& replaceText);
