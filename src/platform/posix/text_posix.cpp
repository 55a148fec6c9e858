#include "platform/platform.h"
#include "text/escaped_name.h"

namespace sweep::platform {

// The Linux program's code page is UTF-8, the code page of the sources.
Text TextFromUtf8(std::string_view utf8) { return Text(utf8); }

Text TextFromNative(const NativeName& name) { return name; }

std::string EscapedNative(const NativeName& name) { return EscapedName(name); }

bool NativeIsText(const NativeName& name, const Text& text) { return name == text; }

}  // namespace sweep::platform
