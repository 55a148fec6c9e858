// The rounding arithmetic of the figures: decimal places rounded half away from zero
// (with a nudge of 1e-12 before the cut), division truncated toward zero, and reals cut
// to integers, each as the program has always done it, so the figures come out the same
// on every build.
#pragma once

#include <cstdint>

namespace sweep {

// Rounds half away from zero to n decimal places (with 1e-12 added before the cut).
double RoundPlaces(double x, int n);

// a / b truncated toward zero, as a real.
double IntegerDivide(double a, double b);

// A real truncated toward zero to a 64-bit integer.
std::int64_t Truncate(double x);

// 10 to the power n as the nearest double (exact up to 1e22).
double PowerOfTen(int n);

}  // namespace sweep
