// Folder names and paths as the Linux program shows them. A name is bytes; one that is
// not valid UTF-8 shows each byte that is not as \xHH (a backslash as \\) and a note
// that the name is not valid text, so that no two different names ever show alike: a
// name that is not UTF-8 and its look-alike with U+FFFD in its place are told apart.
// What the user types back in that form names the same bytes again.
#pragma once

#include <QString>
#include <optional>

// moc cannot read the control names; it needs nothing from the core.
#ifndef Q_MOC_RUN
#include "text/text.h"
#endif

namespace sweep {

// One name, as the folder tree shows it.
QString ShownName(const Text& name);

// A path, each of its names shown as ShownName shows it, the separators kept.
QString ShownPath(const Text& path);

// The path that a typed or pasted text names, bytes as the file system has them: each
// name shown with the note is read back from its escapes; a name without it is taken as
// typed, or, when nothing of that name exists, read back from its escapes. "~" at the
// start is the home folder; "." and ".." are resolved as written. No path for a text
// that is not an absolute path.
std::optional<Text> PathFromShown(const QString& shown);

// The user's home folder, or nothing when there is none or it is "/".
std::optional<Text> HomeFolder();

}  // namespace sweep
