#pragma once

#include <QByteArray>
#include <QStringView>

// An English word or gloss as the dictionaries compare it: compatibility forms
// folded (full-width letters are letters), case folded, every parenthesised part
// left out ("(n)", "(P)", "(uk)", "(alcoholic)"), runs of white space one space,
// trimmed. With dropInfinitive, a leading "to " goes too, so that "to run" and
// "run" are one. UTF-8.
QByteArray glossKey(QStringView text, bool dropInfinitive = true);
