/*
 * Turns a gloss or a typed word into the key by which the two are compared. glossKey() sends pure
 * ASCII through a byte loop and other text through Unicode normalisation first. Both loops keep
 * the same rules for parentheses and spaces, so a change to one belongs in the other.
 */
#include "dictionary/glosskey.h"

#include <QString>

namespace {
// The key of plain ASCII, built straight into its bytes: almost every gloss is ASCII,
// and an index of a whole dictionary makes hundreds of thousands of keys.
QByteArray asciiKey(QStringView text)
{
    QByteArray key;
    key.reserve(text.size());
    int depth = 0;
    bool pendingSpace = false;
    for (const QChar qc : text) {
        const char c = char(qc.unicode());
        if (c == '(' || c == ')') {
            // Depth never falls below 0, so a stray ')' acts as a space. An unclosed '(' drops the
            // rest: "run (fast" gives "run".
            depth += c == '(' ? 1 : (depth > 0 ? -1 : 0);
            pendingSpace = true;
            continue;
        }
        if (depth > 0)
            continue;
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            pendingSpace = true;
            continue;
        }
        // Written only before a further character, which trims both ends: "(n) run (x) fast" gives
        // "run fast".
        if (pendingSpace && !key.isEmpty())
            key += ' ';
        pendingSpace = false;
        key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return key;
}

QByteArray foldedKey(QStringView text)
{
    // Normalised before the scan, so that full-width parentheses count as plain ones.
    const QString folded = text.toString().normalized(QString::NormalizationForm_KC);
    QString key;
    key.reserve(folded.size());
    int depth = 0;
    bool pendingSpace = false;
    for (const QChar c : folded) {
        if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : (depth > 0 ? -1 : 0);
            pendingSpace = true;
            continue;
        }
        if (depth > 0)
            continue;
        if (c.isSpace()) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !key.isEmpty())
            key += u' ';
        pendingSpace = false;
        key += c.toCaseFolded();
    }
    return key.toUtf8();
}
}

QByteArray glossKey(QStringView text, bool dropInfinitive)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    QByteArray key = ascii ? asciiKey(text) : foldedKey(text);
    // A lone "to " has already been trimmed to "to" and stays.
    if (dropInfinitive && key.startsWith("to "))
        key.remove(0, 3);
    return key;
}
