/*
 * Holds the default values and the ranges of the memory model's parameters, and turns a set of
 * them into text and back. The tables match by position, so index i means the same parameter in
 * both. Text that is read back is checked for count and for finite numbers, then clamped.
 */
#include "study/memoryparameters.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

const MemoryParameters& defaultMemoryParameters()
{
    static const MemoryParameters parameters = {
        0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
        1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
    };
    return parameters;
}

const std::array<ParameterBounds, memoryParameterCount>& memoryParameterBounds()
{
    // The last range keeps the decay at 0.1 or more, which matters because the forgetting curve
    // divides by it.
    static const std::array<ParameterBounds, memoryParameterCount> bounds = {{
        {0.001, 100.0}, {0.001, 100.0}, {0.001, 100.0}, {0.001, 100.0},  // first stability
        {1.0, 10.0},    {0.001, 4.0},                                      // first difficulty
        {0.001, 4.0},   {0.001, 0.75},                                     // difficulty change
        {0.0, 4.5},     {0.0, 0.8},     {0.001, 3.5},                      // recall
        {0.001, 5.0},   {0.001, 0.25},  {0.001, 0.9},   {0.0, 4.0},        // lapse
        {0.0, 1.0},     {1.0, 6.0},                                        // Hard, Easy
        {0.0, 2.0},     {0.0, 2.0},     {0.01, 0.8},                       // same day
        {0.1, 0.8},                                                        // decay
    }};
    return bounds;
}

MemoryParameters clampedToBounds(MemoryParameters parameters)
{
    const auto& bounds = memoryParameterBounds();
    for (std::size_t i = 0; i < parameters.size(); ++i)
        parameters[i] = std::clamp(parameters[i], bounds[i].low, bounds[i].high);
    return parameters;
}

QString memoryParametersText(const MemoryParameters& parameters)
{
    QStringList numbers;
    // Six significant digits are kept, so a fitted 0.12345678 is written as 0.123457 and reads
    // back slightly changed.
    for (const double value : parameters)
        numbers << QString::number(value, 'g', 6);
    return numbers.join(QStringLiteral(", "));
}

std::optional<MemoryParameters> parseMemoryParameters(const QString& text)
{
    const QStringList numbers = text.split(QLatin1Char(','));
    // Checked before the loop, which indexes numbers by the parameter's position. An empty text
    // splits into one empty piece and is turned down here.
    if (numbers.size() != memoryParameterCount)
        return std::nullopt;
    MemoryParameters parameters{};
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        bool ok = false;
        parameters[i] = numbers[qsizetype(i)].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(parameters[i]))
            return std::nullopt;
    }
    return clampedToBounds(parameters);
}
