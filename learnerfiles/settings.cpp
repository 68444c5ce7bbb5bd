/*
 * Keeps the window position, the editor colour and the way of drawing questions as keys of a
 * settings file, reached through ProfileFile. Position and colour travel together in one struct,
 * while the draw is read and written on its own. Reader and writer must use the same section and
 * key names, or a stored value is lost to the next read.
 */
#include "learnerfiles/settings.h"

QColor colourFromComponents(int red, int green, int blue)
{
    // QColor is invalid when a component lies outside 0 to 255; the mask prevents that: 300 gives
    // 44, -1 gives 255.
    return QColor(red & 0xFF, green & 0xFF, blue & 0xFF);
}

StoredSettings readSettings(const QString& path, const StoredSettings& defaults)
{
    const ProfileFile file(path);
    StoredSettings settings;
    settings.position.setY(file.readInteger(QStringLiteral("Form"), QStringLiteral("Top"), defaults.position.y()));
    settings.position.setX(file.readInteger(QStringLiteral("Form"), QStringLiteral("Left"), defaults.position.x()));
    const int red = file.readInteger(QStringLiteral("M1"), QStringLiteral("MR"), defaults.background.red());
    const int green = file.readInteger(QStringLiteral("M1"), QStringLiteral("MG"), defaults.background.green());
    const int blue = file.readInteger(QStringLiteral("M1"), QStringLiteral("MB"), defaults.background.blue());
    settings.background = colourFromComponents(red, green, blue);
    return settings;
}

void writeSettings(const QString& path, const StoredSettings& settings)
{
    ProfileFile file(path);
    file.writeInteger(QStringLiteral("Form"), QStringLiteral("Top"), settings.position.y());
    file.writeInteger(QStringLiteral("Form"), QStringLiteral("Left"), settings.position.x());
    // Alpha is not stored, so a colour always comes back opaque.
    file.writeInteger(QStringLiteral("M1"), QStringLiteral("MR"), settings.background.red());
    file.writeInteger(QStringLiteral("M1"), QStringLiteral("MG"), settings.background.green());
    file.writeInteger(QStringLiteral("M1"), QStringLiteral("MB"), settings.background.blue());
}

QuestionDraw readQuestionDraw(const QString& path)
{
    const QString value = ProfileFile(path).readString(QStringLiteral("Test"), QStringLiteral("Draw"));
    // "Weighted" in a file edited by hand matches too; the writer below uses lower case.
    return value.compare(QLatin1String("weighted"), Qt::CaseInsensitive) == 0 ? QuestionDraw::Weighted
                                                                               : QuestionDraw::Random;
}

void writeQuestionDraw(const QString& path, QuestionDraw draw)
{
    ProfileFile(path).writeString(QStringLiteral("Test"), QStringLiteral("Draw"),
                                  draw == QuestionDraw::Weighted ? QStringLiteral("weighted") : QStringLiteral("random"));
}
