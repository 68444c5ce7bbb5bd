#pragma once

// What the benchmark programs share: the word book they measure, the peak memory, the
// median and worst of timed runs, a key press.
#include "formats/cp932.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace bench {

// Entries like "word123_単語の意味" and "take care of_世話をする", in random order.
inline QStringList makeWordBook(int count)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString japanese = QStringLiteral(
        "単語意味世話理解説明練習問題答正誤英語日本辞書読書会話旅行食事仕事学校先生友達家族"
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモラリルレロンーダ");
    QRandomGenerator random(20261215);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line;
        const int words = random.bounded(10) == 0 ? 2 + random.bounded(2) : 1;
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                line += QLatin1Char(' ');
            const int length = 2 + random.bounded(9);
            for (int c = 0; c < length; ++c)
                line += letters[random.bounded(c == 0 ? letters.size() : 26)];
        }
        if (random.bounded(4) == 0)
            line += QString::number(random.bounded(1000));
        line += QLatin1Char('_');
        const int meaning = 2 + random.bounded(9);
        for (int c = 0; c < meaning; ++c)
            line += japanese[random.bounded(japanese.size())];
        lines.append(line);
    }
    return lines;
}

// A memory figure of this process's status (Linux), in KiB; -1 where unknown.
inline qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The peak resident memory of this process so far (VmHWM), in KiB.
inline qint64 peakMemoryKiB()
{
    return statusKiB("VmHWM");
}

// The resident memory of this process now (VmRSS), in KiB.
inline qint64 residentMemoryKiB()
{
    return statusKiB("VmRSS");
}


// The median and the worst of timed runs, in milliseconds.
struct Figures
{
    double median = 0;
    double worst = 0;
};

inline Figures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// The reference for the sort at close: lines as CP932 text, one a line, in a file.
inline bool writeCp932Lines(const QString& path, const QStringList& lines)
{
    QFile plain(path);
    if (!plain.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        plain.write(Cp932::encode(line));
        plain.write("\n", 1);
    }
    return plain.error() == QFileDevice::NoError;
}

// How long `LC_ALL=C sort` (byte order) takes to sort the file at path into sortedPath, in ms.
inline qint64 byteOrderSortMs(const QString& path, const QString& sortedPath)
{
    QProcess sort;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sort.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    sort.start(QStringLiteral("sort"), {QStringLiteral("-o"), sortedPath, path});
    sort.waitForFinished(-1);
    return timer.elapsed();
}

// A key press and release, as the keyboard sends them.
inline void pressKey(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace bench
