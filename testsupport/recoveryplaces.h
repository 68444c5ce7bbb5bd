#pragma once

// The places a recovery file is tried in (the user's data, cache, temporary and home
// folders), each a folder of its own inside a temporary folder for as long as the
// object lives; the environment that names them is restored afterwards. A blocked
// place is a file where its folder should be: it takes no file, as a full disk takes
// none, for every user, root included.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <optional>

class RecoveryPlaces
{
public:
    enum Place { Data, Cache, Temp, Home };
    static constexpr int count = 4;

    RecoveryPlaces()
    {
        for (std::size_t place = 0; place < count; ++place) {
            const QByteArray name = variables[place];
            m_saved[place] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
            QDir().mkpath(root(Place(place)));
            qputenv(name, QFile::encodeName(root(Place(place))));
        }
    }
    ~RecoveryPlaces()
    {
        for (std::size_t place = 0; place < count; ++place) {
            if (m_saved[place])
                qputenv(variables[place], *m_saved[place]);
            else
                qunsetenv(variables[place]);
        }
    }
    RecoveryPlaces(const RecoveryPlaces&) = delete;
    RecoveryPlaces& operator=(const RecoveryPlaces&) = delete;

    bool isValid() const { return m_folder.isValid(); }

    // The folder a recovery file goes to in place.
    QString folder(Place place) const
    {
        switch (place) {
        case Data:
            return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        case Cache:
            return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        case Temp:
        case Home:
            break;
        }
        return root(place);
    }

    void block(Place place)
    {
        QDir(root(place)).removeRecursively();
        QFile file(root(place));
        file.open(QIODevice::WriteOnly);
    }
    void unblock(Place place)
    {
        QFile::remove(root(place));
        QDir().mkpath(root(place));
    }

    // The recovery files in place.
    QStringList recoveryFiles(Place place) const
    {
        return QDir(folder(place)).entryList({QStringLiteral("mimi-recovery-*")}, QDir::Files | QDir::Hidden);
    }
    // The recovery files in every place, each with its folder.
    QStringList allRecoveryFiles() const
    {
        QStringList paths;
        for (int place = 0; place < count; ++place) {
            for (const QString& name : recoveryFiles(Place(place)))
                paths.append(QDir(folder(Place(place))).filePath(name));
        }
        return paths;
    }

private:
    // The folder the environment names for place.
    QString root(Place place) const
    {
        static const char* const names[count] = {"data", "cache", "tmp", "home"};
        return m_folder.filePath(QString::fromLatin1(names[place]));
    }

    static constexpr std::array<const char*, count> variables = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR", "HOME"};
    QTemporaryDir m_folder;
    std::array<std::optional<QByteArray>, count> m_saved;
};
