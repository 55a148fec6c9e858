// Printing the figures. The window's figures live only as label and cell texts, in the
// forms the program has always printed them: a double in the general notation of
// "%.13g" (17 significant digits rounded half up, then 13, "1e+013" style exponents) and
// a single-precision size in that of "%.6g" after the program's own six-digit rounding.
#pragma once

#include "text/code_page.h"

namespace sweep {

// "%.13g" done by hand: 17 significant digits rounded half up, those rounded half up to
// 13, fixed form for decimal exponents -4 to 12 and "1e+013" style otherwise, trailing
// zeros and a bare point removed.
Text RealToText(double x);

// The size column's form of a single-precision value: rounded to six significant digits
// by the program's own steps, then written like RealToText with six digits ("%.6g").
Text FloatToText(float f);

// The rounding step of FloatToText on its own, for tests: the value it then prints.
double RoundToSixDigits(float f);

}  // namespace sweep
