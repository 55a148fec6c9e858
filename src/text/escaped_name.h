// A name as one line of a terminal or a script's input may carry it. A file's name can
// hold anything but "/" and NUL: a newline would forge a second line, an escape sequence
// would retitle or clear the terminal of whoever reads the output. So every character
// that acts on a terminal, and every byte that is not valid text, is printed as an escape
// that reads back to the name:
//
//   \\      a backslash
//   \xHH    a byte that is not valid UTF-8, or a control character (C0, DEL, and in
//           UTF-8 the two bytes of a C1 control each); in a UTF-16 name the character
//           U+00HH
//   \uHHHH  in a UTF-16 name, a surrogate with no partner
//
// Everything else is printed as UTF-8, as it is.
#pragma once

#include <string>
#include <string_view>

namespace sweep {

// A name given as bytes (POSIX), read as UTF-8 where it is valid.
std::string EscapedName(std::string_view bytes);
// A name given in UTF-16 (Windows).
std::string EscapedName(std::u16string_view units);

}  // namespace sweep
