// The installed dictionaries (edict, dict-freedict-eng-jpn): the time from the start of
// their read to ready, a look-up's time, the memory they take, and the share of 200
// common English words that get at least one meaning; and the search of a word book
// of 100,000 lines for the typed English half, made at each Enter in the English box.
// `dictionary_bench --list` also prints each word's meanings.
#include "bench/benchsupport.h"
#include "dictionary/dictionaryloader.h"
#include "wordbook/duplicates.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {
// 200 common English words: nouns, verbs, adjectives and a few others of everyday use.
const char* const commonWords[] = {
    "apple", "book", "water", "house", "school", "friend", "family", "time", "day", "year",
    "week", "morning", "night", "food", "money", "car", "train", "city", "country", "world",
    "child", "man", "woman", "mother", "father", "teacher", "student", "doctor", "dog", "cat",
    "bird", "fish", "tree", "flower", "river", "mountain", "sea", "sky", "sun", "moon",
    "rain", "snow", "wind", "door", "window", "table", "chair", "bed", "room", "kitchen",
    "bread", "rice", "milk", "egg", "meat", "tea", "coffee", "letter", "paper", "pen",
    "picture", "music", "song", "game", "sport", "language", "word", "question", "answer", "story",
    "news", "shop", "hospital", "station", "road", "bridge", "library", "park", "garden", "office",
    "job", "work", "problem", "idea", "reason", "way", "place", "hand", "eye", "head",
    "heart", "face", "body", "voice", "name", "number", "color", "history", "science", "nature",
    "go", "come", "eat", "drink", "see", "look", "watch", "hear", "listen", "speak",
    "say", "tell", "talk", "read", "write", "run", "walk", "swim", "fly", "sleep",
    "buy", "sell", "give", "take", "make", "do", "know", "think", "understand", "remember",
    "forget", "learn", "study", "teach", "help", "open", "close", "begin", "finish", "wait",
    "play", "sing", "dance", "cook", "wash", "clean", "live", "die", "love", "like",
    "want", "need", "use", "find", "lose", "win", "choose", "decide", "build", "break",
    "big", "small", "long", "short", "high", "low", "new", "old", "young", "good",
    "bad", "hot", "cold", "warm", "cool", "fast", "slow", "easy", "difficult", "happy",
    "sad", "beautiful", "kind", "strong", "weak", "rich", "poor", "busy", "free", "important",
    "interesting", "famous", "quiet", "dangerous", "safe", "early", "late", "always", "often", "today",
};

// The system's load average over the last minute (Linux), to read the times by.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readLine().split(' ').value(0)) : QStringLiteral("?");
}

// The processor time this thread has used, in ms: on a busy machine the wall-clock
// time of a read also counts the time other programs had the processor.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double millisecondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const bool list = application.arguments().contains(QStringLiteral("--list"));
    const DictionaryFiles files = installedDictionaryFiles();
    std::printf("edict:    %s\nfreedict: %s %s\n", qUtf8Printable(files.edict.isEmpty() ? QStringLiteral("(not installed)") : files.edict),
                qUtf8Printable(files.dictdIndex.isEmpty() ? QStringLiteral("(not installed)") : files.dictdIndex),
                qUtf8Printable(files.dictdData));

    if (!files.any())
        return 1;

    const qint64 residentBefore = bench::residentMemoryKiB();
    // As at the program's start: the read on the thread pool, ready reported to this
    // thread's event loop.
    std::shared_ptr<const Dictionaries> dictionaries;
    QElapsedTimer timer;
    timer.start();
    DictionaryLoader loader;
    QEventLoop loop;
    QObject::connect(&loader, &DictionaryLoader::ready, &loop, [&](std::shared_ptr<const Dictionaries> read) {
        dictionaries = std::move(read);
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loader.start(files);
    loop.exec();
    const double ready = millisecondsSince(timer);
    if (!dictionaries) {
        std::printf("the dictionaries could not be read\n");
        return 1;
    }
    const qint64 residentAfter = bench::residentMemoryKiB();
    std::printf("ready after the start of the read: %.0f ms (off the window thread)\n", ready);
    std::printf("memory: %.1f MB resident more after the read (the index itself %.1f MB); peak of the process so far %.1f MB\n",
                double(residentAfter - residentBefore) / 1024, double(dictionaries->memoryUsed()) / 1048576,
                double(bench::peakMemoryKiB()) / 1024);

    // The first look-up of a run also sets up what look-ups share (the folding tables).
    timer.restart();
    dictionaries->candidates(u"first");
    std::printf("first look-up of the run: %.3f ms\n", millisecondsSince(timer));
    std::vector<double> times;
    int withMeaning = 0;
    QStringList missing;
    for (const char* word : commonWords) {
        const QString english = QString::fromLatin1(word);
        timer.restart();
        const std::vector<Candidate> candidates = dictionaries->candidates(english);
        times.push_back(millisecondsSince(timer));
        if (candidates.empty())
            missing << english;
        else
            ++withMeaning;
        if (list) {
            QStringList texts;
            for (const Candidate& c : candidates)
                texts << (c.detail.isEmpty() ? c.text : c.text + u'（' + c.detail + u'）');
            std::printf("  %-12s %s\n", word, qUtf8Printable(texts.join(QStringLiteral("、"))));
        }
    }
    const auto slowest = std::max_element(times.begin(), times.end()) - times.begin();
    const bench::Figures lookUp = bench::figuresOf(times);
    std::printf("look-up (200 words, both dictionaries): median %.3f ms, worst %.3f ms (%s)\n", lookUp.median, lookUp.worst,
                commonWords[slowest]);
    std::printf("words with at least one meaning: %d of %zu (%.1f %%)\n", withMeaning, std::size(commonWords),
                100.0 * withMeaning / double(std::size(commonWords)));
    if (!missing.isEmpty())
        std::printf("without: %s\n", qUtf8Printable(missing.join(QStringLiteral(", "))));

    // Each dictionary read on its own, in this thread.
    {
        QElapsedTimer part;
        part.start();
        double cpu = threadCpuMs();
        EdictDictionary edict;
        const bool edictRead = !files.edict.isEmpty() && edict.load(files.edict);
        const double edictTime = millisecondsSince(part);
        const double edictCpu = threadCpuMs() - cpu;
        part.restart();
        cpu = threadCpuMs();
        DictdDictionary dictd;
        const bool dictdRead = !files.dictdIndex.isEmpty() && dictd.load(files.dictdIndex, files.dictdData);
        const double dictdTime = millisecondsSince(part);
        const double dictdCpu = threadCpuMs() - cpu;
        std::printf("read alone: EDICT %.0f ms, of it %.0f ms processor time (%lld entries%s); FreeDict %.0f ms, "
                    "%.0f ms processor time (%lld headwords%s); load average %s\n",
                    edictTime, edictCpu, static_cast<long long>(edict.entryCount()), edictRead ? "" : ", not read",
                    dictdTime, dictdCpu, static_cast<long long>(dictd.headwordCount()), dictdRead ? "" : ", not read",
                    qPrintable(loadAverage()));
    }
    // The search for the line that has the English half already: one pass.
    {
        const LineTexts book(bench::makeWordBook(100000), 4096);
        std::vector<double> searches;
        for (const char* english : {"zzzz", "apple", "take care of", "ＡＢＣ"}) {
            QElapsedTimer search;
            search.start();
            findLineOfEnglish(book, QString::fromUtf8(english));
            searches.push_back(millisecondsSince(search));
        }
        const bench::Figures figures = bench::figuresOf(searches);
        std::printf("the word book (100,000 lines) searched for the typed English: median %.1f ms, worst %.1f ms\n",
                    figures.median, figures.worst);
    }
    return 0;
}
