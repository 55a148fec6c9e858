// Opening an address in the desktop's browser.
#pragma once

#include "text/text.h"

namespace sweep {

void OpenInBrowser(const Text& address);

}  // namespace sweep
