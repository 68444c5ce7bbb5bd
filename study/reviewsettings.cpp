/*
 * Reads the review's settings key by key over a struct that starts with the defaults, so a bad
 * value costs only its own key. Writing touches just the fitted parameters, in the text form that
 * the reader parses.
 */
#include "study/reviewsettings.h"

#include "formats/profilefile.h"

namespace {
const QString reviewSection = QStringLiteral("Review");
}

ReviewSettings readReviewSettings(const QString& path)
{
    const ProfileFile file(path);
    ReviewSettings settings;
    bool ok = false;
    const double retention = file.readString(reviewSection, QStringLiteral("Retention")).toDouble(&ok);
    // A NaN fails both comparisons and so leaves the default, as a number out of range does.
    if (ok && retention >= lowestRetention && retention <= highestRetention)
        settings.retention = retention;
    const int newPerDay = file.readString(reviewSection, QStringLiteral("NewPerDay")).toInt(&ok);
    if (ok && newPerDay >= 0 && newPerDay <= mostNewPerDay)
        settings.newPerDay = newPerDay;
    if (const auto parameters = parseMemoryParameters(file.readString(reviewSection, QStringLiteral("Parameters")))) {
        settings.parameters = *parameters;
        // Set only when the whole text parsed, so it is never true beside the default-filled
        // parameters of a bad entry.
        settings.fitted = true;
    }
    return settings;
}

void writeFittedParameters(const QString& path, const MemoryParameters& parameters)
{
    ProfileFile(path).writeString(reviewSection, QStringLiteral("Parameters"), memoryParametersText(parameters));
}
