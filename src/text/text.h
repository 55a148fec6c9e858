// Texts and numbers as the window holds them: a Text and its characters
// (text/code_page.h), the figures printed (text/printing.h) and read back
// (text/parsing.h), and their rounding arithmetic (text/rounding.h).
//
// The figures of the window live only as label and cell texts, so every number that is
// added to a total is first parsed back from the text it was last printed as.
#pragma once

#include "text/code_page.h"
#include "text/parsing.h"
#include "text/printing.h"
#include "text/rounding.h"
