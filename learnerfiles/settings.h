#pragma once

#include "formats/profilefile.h"
#include "learnerfiles/windowposition.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

// The editor colour from stored components: the low byte of each.
QColor colourFromComponents(int red, int green, int blue);

// The window position and editor colour of a settings file.
struct StoredSettings
{
    QPoint position;
    QColor background;
};
// Reads Top, Left, MR, MG, MB with the given defaults (never fails, never writes).
StoredSettings readSettings(const QString& path, const StoredSettings& defaults);
// Writes Top, Left, MR, MG, MB: the bytes that writing them one by one in this order
// gives, in one atomic replace of the file. Throws Error CannotWrite
// when it fails, the file then as it was: never a file with only some of the keys.
void writeSettings(const QString& path, const StoredSettings& settings);

// How the ordinary test draws its questions: the settings file's [Test] Draw,
// "random" (the uniform draw) or "weighted"; absent, or anything else, is random.
enum class QuestionDraw { Random, Weighted };
QuestionDraw readQuestionDraw(const QString& path);
// Writes [Test] Draw, every other line of the file staying as it is; throws as
// ProfileFile::writeString.
void writeQuestionDraw(const QString& path, QuestionDraw draw);
