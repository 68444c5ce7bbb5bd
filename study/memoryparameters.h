#pragma once

#include <QString>

#include <array>
#include <optional>

// The 21 parameters of the FSRS-6 memory model, in the model's own order (w0 to w20):
// w0..w3 the first stability after Again, Hard, Good, Easy; w4, w5 the first
// difficulty; w6, w7 the change of difficulty and its pull back to the start; w8..w10
// the growth of stability after a recall, w11..w14 the stability after a lapse, w15
// and w16 the factors of Hard and Easy; w17..w19 the same-day rule; w20 the decay of
// the forgetting curve.
inline constexpr int memoryParameterCount = 21;
using MemoryParameters = std::array<double, memoryParameterCount>;

// The model's default parameters.
const MemoryParameters& defaultMemoryParameters();

struct ParameterBounds
{
    double low;
    double high;
};
// The range each parameter is kept in, by the model's published bounds.
const std::array<ParameterBounds, memoryParameterCount>& memoryParameterBounds();
// The parameters with each one moved into its range.
MemoryParameters clampedToBounds(MemoryParameters parameters);

// The parameters as the settings file keeps them: 21 numbers joined by ", ".
QString memoryParametersText(const MemoryParameters& parameters);
// The parameters of such a text, clamped to their bounds; nothing unless it holds
// exactly 21 finite numbers separated by commas.
std::optional<MemoryParameters> parseMemoryParameters(const QString& text);
