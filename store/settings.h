#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringView>
#include <optional>

// An INI file read and written by the rules of the Windows profile functions.
// Every call reads the file anew; nothing is cached.
class ProfileFile
{
public:
    explicit ProfileFile(QString path);
    const QString& path() const { return m_path; }

    // The value of section/key ("" when the file, section or key is missing).
    QString readString(const QString& section, const QString& key) const;
    // The value parsed by parseProfileInteger, or defaultValue.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Sets one key, keeping every other line of the file. Throws Error("<path> に書き込めません").
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    QString m_path;
};

// Decimal (-2147483648..2147483647) or hexadecimal ("$", "x", "X", "0x", "0X";
// at most 8 significant digits as a 32-bit pattern) after optional leading spaces
// and sign; std::nullopt for anything else.
std::optional<int> parseProfileInteger(QStringView text);

// Top-left that centres window in display; division truncates toward zero, no clamping.
QPoint centredPosition(QSize display, QSize window);

// The editor colour from stored components: the low byte of each.
QColor colourFromComponents(int red, int green, int blue);
// The text colour for a background: each component v becomes 255 - v.
QColor textColourFor(const QColor& background);

// The window position and editor colour of a settings file.
struct StoredSettings
{
    QPoint position;
    QColor background;
};
// Reads Top, Left, MR, MG, MB with the given defaults (never fails, never writes).
StoredSettings readSettings(const QString& path, const StoredSettings& defaults);
// Writes Top, Left, MR, MG, MB in this order; throws Error at the first key that fails.
void writeSettings(const QString& path, const StoredSettings& settings);
