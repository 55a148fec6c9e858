// Reading the figures back. Every number that is added to a total is first read from the
// text it was last printed as, the way the program has always read it: full-width digits
// and signs count as their ASCII forms, reading stops at the first byte that does not
// fit, and no digits give 0.
#pragma once

#include <cstdint>

#include "text/code_page.h"

namespace sweep {

// Reads a leading decimal number (after MapFullWidth): white space, sign, digits with an
// optional point, optional exponent after e, E, d or D. No digits gives 0.
double TextToReal(std::string_view text, CodePage cp = ProgramCodePage());

// Reads a leading decimal integer (after MapFullWidth), wrapping around at 32 bits.
std::int32_t TextToInteger(std::string_view text, CodePage cp = ProgramCodePage());

// The whole part of a leading decimal number, read as TextToInteger reads it (digits only,
// so "1.04858e+006" reads 1) but without the wrap: a total beyond 32 bits keeps its size.
// Past the 64-bit limit it stays at the limit.
std::int64_t TextToWholeNumber(std::string_view text, CodePage cp = ProgramCodePage());

}  // namespace sweep
