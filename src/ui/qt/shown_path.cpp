/*
 * Turns file-system names, which are bytes, into text the window can show, and turns typed text
 * back into bytes. A name that is valid UTF-8 and does not already end with the note shows as it
 * is; any other name shows escaped and followed by the note. PathFromShown reverses ShownPath one
 * name at a time, and looks at the disk only to decide whether an unmarked name was typed
 * literally or in escapes. HomeFolder supplies the folder that a leading "~" stands for.
 */
#include "ui/qt/shown_path.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QStringList>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "ui/qt/language.h"

namespace sweep {

namespace {

constexpr const char* kNotTextNote = "%1 (名称不是有效的文字)";

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t Utf8Length(const Text& s, std::size_t at) {
  const std::size_t length = CharLength(s, at, CodePage::Utf8);
  // A one-byte length is valid only for ASCII; for a byte at 0x80 or above it means no valid
  // sequence starts there.
  return length == 1 && static_cast<unsigned char>(s[at]) >= 0x80 ? 0 : length;
}

bool IsValidUtf8(const Text& s) {
  for (std::size_t at = 0; at < s.size();) {
    const std::size_t length = Utf8Length(s, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

QString Note(const QString& escaped) { return Tr(kNotTextNote).arg(escaped); }

// Uses lstat, so a symbolic link counts as existing even when what it points to does not.
bool Exists(const Text& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The bytes that an escaped name stands for; nothing when it holds a lone backslash or
// an escape that is not \\ or \xHH.
std::optional<Text> Unescape(const Text& escaped) {
  Text bytes;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      bytes += escaped[i];
      continue;
    }
    if (i + 1 < escaped.size() && escaped[i + 1] == '\\') {
      bytes += '\\';
      ++i;
      continue;
    }
    if (i + 3 < escaped.size() && escaped[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(escaped[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(escaped[i + 3]))) {
      // Takes exactly two hex digits, so \x41 gives the byte 0x41 and any characters after them
      // are kept as they are.
      bytes += static_cast<char>(std::stoi(escaped.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

QString ShownName(const Text& name) {
  const QString plain = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const QString noteAlone = Note(QString());
  // Note(QString()) is the note with nothing in place of %1. A valid name that already ends in it
  // is escaped too, so that it cannot show like an escaped name.
  if (IsValidUtf8(name) && !plain.endsWith(noteAlone)) return plain;
  // Each byte that is not part of a valid sequence, and each backslash, escaped.
  Text escaped;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8Length(name, at);
    if (length == 0) {
      // For example, the byte 0xFF becomes the four characters \xFF, high nibble first.
      static const char hex[] = "0123456789ABCDEF";
      const auto b = static_cast<unsigned char>(name[at]);
      escaped += "\\x";
      escaped += hex[b >> 4];
      escaped += hex[b & 15];
      ++at;
    } else {
      // The backslash is doubled so that a literal \x inside a name cannot read back as an escape.
      if (name[at] == '\\') escaped += '\\';
      escaped.append(name, at, length);
      at += length;
    }
  }
  return Note(QString::fromUtf8(escaped.data(), static_cast<qsizetype>(escaped.size())));
}

QString ShownPath(const Text& path) {
  QString shown;
  std::size_t at = 0;
  // For "/usr" the first name is the empty one before the slash, which shows as nothing, so the
  // leading separator survives; a trailing slash likewise ends with an empty name.
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    shown += ShownName(path.substr(at, end - at));
    if (end == path.size()) break;
    shown += QLatin1Char('/');
    at = end + 1;
  }
  return shown;
}

std::optional<Text> PathFromShown(const QString& typed) {
  QString text = typed.trimmed();
  // The "~" is replaced by the home folder and the rest is kept, so "~/a" becomes home + "/a";
  // without a home folder there is no path.
  if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/"))) {
    const std::optional<Text> home = HomeFolder();
    if (!home) return std::nullopt;
    text = QString::fromUtf8(home->data(), static_cast<qsizetype>(home->size())) + text.mid(1);
  }
  if (!text.startsWith(QLatin1Char('/'))) return std::nullopt;
  const QString noteAlone = Note(QString());
  std::vector<Text> names;
  for (const QString& part : text.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    // Drops the last name by text alone, before any look-up: it never goes above "/" and never
    // follows a symbolic link back.
    if (part == QLatin1String("..")) {
      if (!names.empty()) names.pop_back();
      continue;
    }
    Text here;
    for (const Text& name : names) here += "/" + name;
    std::optional<Text> name;
    // The note must follow something, so a part that is only the note is taken literally.
    if (part.endsWith(noteAlone) && part.size() > noteAlone.size()) {
      name = Unescape(part.left(part.size() - noteAlone.size()).toStdString());
    } else {
      const Text literal = part.toStdString();
      name = literal;
      // The literal name wins whenever something of that name exists. Only otherwise is the
      // escaped reading tried, and it is kept only if that exists.
      if (!Exists(here + "/" + literal))
        if (std::optional<Text> bytes = Unescape(literal); bytes && Exists(here + "/" + *bytes))
          name = bytes;
    }
    if (!name || name->empty()) return std::nullopt;
    names.push_back(*name);
  }
  // A text made only of slashes, "." and ".." names the root.
  if (names.empty()) return Text("/");
  Text path;
  for (const Text& name : names) path += "/" + name;
  return path;
}

std::optional<Text> HomeFolder() {
  Text home;
  // HOME wins when it is set and not empty; otherwise the user's password entry is used.
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
    home = user->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  struct stat st;
  // Gives nothing for a relative path, the root, or anything that is not a directory; stat follows
  // symbolic links.
  if (home.empty() || home == "/" || home[0] != '/' || stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return std::nullopt;
  return home;
}

}  // namespace sweep
