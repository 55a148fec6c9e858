// Opening an address in the user's browser, through the shell.
#pragma once

#include "text/text.h"

namespace sweep::win32 {

void OpenInBrowser(const Text& address);

}  // namespace sweep::win32
