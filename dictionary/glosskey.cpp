#include "dictionary/glosskey.h"

#include <QString>

QByteArray glossKey(QStringView text, bool dropInfinitive)
{
    // Plain ASCII needs no compatibility folding; anything else is folded once.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    const QString folded = ascii ? text.toString() : text.toString().normalized(QString::NormalizationForm_KC);
    QString key;
    key.reserve(folded.size());
    int depth = 0;
    bool pendingSpace = false;
    for (const QChar c : folded) {
        if (c == u'(') {
            ++depth;
            pendingSpace = true;
            continue;
        }
        if (c == u')') {
            if (depth > 0)
                --depth;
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
    if (dropInfinitive && key.startsWith(QLatin1String("to ")))
        key.remove(0, 3);
    return key.toUtf8();
}
