#pragma once

// A real speech-dispatcher for a test or a benchmark: started on a private socket in a
// folder of its own, with its own configuration: its dummy output module as the default
// and a generic module with an American, a British and a Japanese voice that run no
// synthesizer (a real espeak-ng lists over a thousand voices, which takes the service
// seconds), the sound going to ALSA's null device (nothing is played), every text it
// receives logged; stopped at the end.
// Also a frozen service: a socket that takes connections and never answers.

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>

// Where a client of the speech service finds it.
inline void pointSpeechClientsAt(const QString& address)
{
    qputenv("SPEECHD_ADDRESS", address.toUtf8());
}

class PrivateSpeechService
{
public:
    // Whether speech-dispatcher and its dummy output module are installed.
    static bool isInstalled()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher")).isEmpty()
            && QFile::exists(QStringLiteral("/etc/speech-dispatcher/speechd.conf"));
    }

    // Starts the service and waits (up to 10 s) until its socket takes connections;
    // isRunning says whether it did.
    PrivateSpeechService()
    {
        if (!m_folder.isValid() || !isInstalled())
            return;
        const QString root = m_folder.path();
        QDir(root).mkpath(QStringLiteral("logs"));
        QDir(root).mkpath(QStringLiteral("home"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("/etc/speech-dispatcher"),
                                                 root + QStringLiteral("/config")});
        QFile config(root + QStringLiteral("/config/speechd.conf"));
        if (!config.open(QIODevice::ReadOnly))
            return;
        QByteArray text = config.readAll();
        config.close();
        text += "\nLogLevel 5\nLogDir \"" + QFile::encodeName(root) + "/logs\"\n"
                "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                "AddModule \"voices\" \"sd_generic\" \"voices.conf\"\n"
                "DefaultModule dummy\nAudioOutputMethod \"alsa\"\n";
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) || config.write(text) != text.size())
            return;
        config.close();
        // Voices that make no sound: American and British English, and Japanese.
        QFile voices(root + QStringLiteral("/config/modules/voices.conf"));
        const QByteArray voiceLines = "GenericExecuteSynth \"true\"\n"
                                      "GenericLanguage \"en\" \"en-us\" \"utf-8\"\n"
                                      "GenericLanguage \"en-gb\" \"en-gb\" \"utf-8\"\n"
                                      "GenericLanguage \"ja\" \"ja\" \"utf-8\"\n"
                                      "AddVoice \"en\" \"MALE1\" \"us-voice\"\n"
                                      "AddVoice \"en-gb\" \"FEMALE1\" \"gb-voice\"\n"
                                      "AddVoice \"ja\" \"MALE1\" \"ja-voice\"\n";
        if (!voices.open(QIODevice::WriteOnly) || voices.write(voiceLines) != voiceLines.size())
            return;
        voices.close();
        // The dummy module opens the sound output: ALSA's null device takes it.
        QFile asoundrc(root + QStringLiteral("/home/.asoundrc"));
        if (!asoundrc.open(QIODevice::WriteOnly) || asoundrc.write("pcm.!default { type null }\n") < 0)
            return;
        asoundrc.close();

        m_socket = root + QStringLiteral("/speechd.sock");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(root + QStringLiteral("/logs/out.txt"));
        // A test killed in the middle leaves no service behind.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(QStringLiteral("speech-dispatcher"),
                        {QStringLiteral("-s"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-C"),
                         root + QStringLiteral("/config"), QStringLiteral("-l"), QStringLiteral("5"),
                         QStringLiteral("-L"), root + QStringLiteral("/logs"), QStringLiteral("-c"),
                         QStringLiteral("unix_socket"), QStringLiteral("-S"), m_socket});
        if (!m_process.waitForStarted(5000))
            return;
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (QFile::exists(m_socket) && logText().contains("Speech Dispatcher started"))
                break;
            QThread::msleep(20);
        }
        m_running = m_process.state() == QProcess::Running && QFile::exists(m_socket);
    }

    ~PrivateSpeechService()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool isRunning() const { return m_running; }
    // The address a client is pointed at (SPEECHD_ADDRESS).
    QString address() const { return QStringLiteral("unix_socket:") + m_socket; }
    QString folder() const { return m_folder.path(); }

    QByteArray logText() const
    {
        QFile log(m_folder.path() + QStringLiteral("/logs/speech-dispatcher.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // A text the service received, with the time its log gives.
    struct Received
    {
        QString text;
        QDateTime time;
    };
    // Every text the service received, in order.
    std::vector<Received> received() const
    {
        // The log shows each line a client sends as DATA; a text to speak is the lines
        // between the switch to data mode and the switch back.
        std::vector<Received> texts;
        std::size_t complete = 0;  // texts whose end the log shows
        bool inData = false;
        for (const QByteArray& line : logText().split('\n')) {
            if (line.contains("Switching to data mode")) {
                inData = true;
                texts.push_back({});
                continue;
            }
            if (line.contains("Switching back to command mode")) {
                inData = false;
                complete = texts.size();
                continue;
            }
            const qsizetype data = line.indexOf(":DATA:|");
            if (!inData || data < 0)
                continue;
            QByteArray text = line.mid(data + 7);
            if (text.endsWith('\r'))
                text.chop(1);
            if (text == ".")
                continue;
            Received& received = texts.back();
            if (received.time.isNull()) {
                received.time = logTime(line);
            } else {
                received.text += QLatin1Char('\n');
            }
            received.text += QString::fromUtf8(text);
        }
        // A text still arriving (the log being written) is not received yet.
        texts.resize(complete);
        return texts;
    }
    QStringList receivedTexts() const
    {
        QStringList texts;
        for (const Received& text : received())
            texts.append(text.text);
        return texts;
    }
    // Waits (running the event loop of the caller through pump) until the service has
    // received count texts, or timeout has passed; gives the texts then received.
    template <typename Pump>
    QStringList waitForTexts(qsizetype count, std::chrono::milliseconds timeout, Pump pump) const
    {
        const QDeadlineTimer deadline(timeout.count());
        QStringList texts = receivedTexts();
        while (texts.size() < count && !deadline.hasExpired()) {
            pump();
            texts = receivedTexts();
        }
        return texts;
    }

private:
    // "[Fri Dec 18 10:24:26 2026 : 655385] ...": local time and microseconds.
    static QDateTime logTime(const QByteArray& line)
    {
        const qsizetype close = line.indexOf(']');
        const qsizetype colon = line.lastIndexOf(" : ", close);
        if (!line.startsWith('[') || close < 0 || colon < 0)
            return {};
        QDateTime time = QDateTime::fromString(QString::fromLatin1(line.mid(1, colon - 1)).simplified(),
                                               QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
        return time.addMSecs(line.mid(colon + 3, close - colon - 3).toLongLong() / 1000);
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_socket;
    bool m_running = false;
};

// A speech service that is frozen: its socket takes connections (the system queues
// them) and never answers.
class FrozenSpeechService
{
public:
    FrozenSpeechService()
    {
        m_path = m_folder.path() + QStringLiteral("/frozen.sock");
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_path);
        std::strncpy(address.sun_path, path.constData(), sizeof(address.sun_path) - 1);
        m_listening = m_socket >= 0
                   && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
                   && ::listen(m_socket, 16) == 0;
    }
    ~FrozenSpeechService()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    bool isListening() const { return m_listening; }
    QString address() const { return QStringLiteral("unix_socket:") + m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
    int m_socket = -1;
    bool m_listening = false;
};
