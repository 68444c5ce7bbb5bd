/*
 * The operators work out a result's value and its partial derivatives, and combined and scaled
 * apply the chain rule with them to the whole gradient. variablesOf seeds the parameters, so a
 * loss computed from them ends up holding its slope along each one. Overloads that take a plain
 * double spare the work on a constant's zero gradient.
 */
#pragma once

// A number that carries its gradient with respect to the memory model's 21
// parameters along every operation (forward-mode differentiation), so that the fit
// gets the exact gradient of its loss from the same formulas the states use.
#include "study/memoryparameters.h"

#include <cmath>

namespace gradientnumber {

struct GradientNumber
{
    double value = 0;
    std::array<double, memoryParameterCount> gradient{};

    GradientNumber() = default;
    GradientNumber(double constant) : value(constant) {}  // NOLINT: constants mix in freely
};

inline double valueOf(const GradientNumber& x)
{
    return x.value;
}

// The parameters as numbers whose gradient is 1 for themselves.
inline std::array<GradientNumber, memoryParameterCount> variablesOf(const MemoryParameters& parameters)
{
    std::array<GradientNumber, memoryParameterCount> variables;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        variables[i].value = parameters[i];
        // The other entries stay 0, as no parameter depends on another.
        variables[i].gradient[i] = 1.0;
    }
    return variables;
}

// a * x + b * y, gradient included: the step every operation reduces to.
inline GradientNumber combined(double value, double a, const GradientNumber& x, double b, const GradientNumber& y)
{
    // The value comes from the caller, since a and b are only the slopes: for 3 * 5 it is 15, with
    // a = 5 and b = 3.
    GradientNumber result(value);
    for (std::size_t i = 0; i < result.gradient.size(); ++i)
        result.gradient[i] = a * x.gradient[i] + b * y.gradient[i];
    return result;
}

inline GradientNumber scaled(double value, double a, const GradientNumber& x)
{
    GradientNumber result(value);
    for (std::size_t i = 0; i < result.gradient.size(); ++i)
        result.gradient[i] = a * x.gradient[i];
    return result;
}

inline GradientNumber operator+(const GradientNumber& x, const GradientNumber& y)
{
    return combined(x.value + y.value, 1.0, x, 1.0, y);
}
inline GradientNumber operator-(const GradientNumber& x, const GradientNumber& y)
{
    return combined(x.value - y.value, 1.0, x, -1.0, y);
}
inline GradientNumber operator*(const GradientNumber& x, const GradientNumber& y)
{
    return combined(x.value * y.value, y.value, x, x.value, y);
}
// The slopes are 1/y and -x/y²: 6 / 2 gives 3, with 0.5 along x and -1.5 along y.
inline GradientNumber operator/(const GradientNumber& x, const GradientNumber& y)
{
    return combined(x.value / y.value, 1.0 / y.value, x, -x.value / (y.value * y.value), y);
}
inline GradientNumber operator-(const GradientNumber& x)
{
    return scaled(-x.value, -1.0, x);
}
// A constant shifts the value and leaves the gradient as it is, so a copy is enough.
inline GradientNumber operator+(const GradientNumber& x, double c)
{
    GradientNumber result = x;
    result.value += c;
    return result;
}
inline GradientNumber operator+(double c, const GradientNumber& x)
{
    return x + c;
}
inline GradientNumber operator-(const GradientNumber& x, double c)
{
    return x + -c;
}
inline GradientNumber operator-(double c, const GradientNumber& x)
{
    return scaled(c - x.value, -1.0, x);
}
inline GradientNumber operator*(const GradientNumber& x, double c)
{
    return scaled(x.value * c, c, x);
}
inline GradientNumber operator*(double c, const GradientNumber& x)
{
    return scaled(x.value * c, c, x);
}
inline GradientNumber operator/(const GradientNumber& x, double c)
{
    return scaled(x.value / c, 1.0 / c, x);
}
// Only the divisor varies: 8 / 2 gives 4 with slope -8/4 = -2.
inline GradientNumber operator/(double c, const GradientNumber& x)
{
    return scaled(c / x.value, -c / (x.value * x.value), x);
}
// The exponential is its own derivative, so one std::exp call serves as value and slope.
inline GradientNumber exp(const GradientNumber& x)
{
    const double value = std::exp(x.value);
    return scaled(value, value, x);
}
// Needs x above 0: at 0 the value is minus infinity and the slope infinite. The fit's itemLoss
// clamps its prediction inside (0, 1) first, and finds this overload by argument-dependent lookup
// beside std::log.
inline GradientNumber log(const GradientNumber& x)
{
    return scaled(std::log(x.value), 1.0 / x.value, x);
}

}

using gradientnumber::GradientNumber;
