/*
 * Turns the arguments after the program's name into a CommandLine. FindOwn recognises the
 * program's own options, with a value either in the next argument or after "=". FindToolkit
 * recognises the toolkit's options and lets the walk skip their values. ParseTypes and ParseAge
 * turn the --types and --older-than values into check boxes and seconds. ParseCommandLine first
 * scans every argument to learn whether any own option is present, then walks them once, returning
 * at the first error, --help or --version. HelpText is built from the same kFileTypes and
 * kAgeUnits tables the parser reads, so the help lists what is accepted.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <limits>

#include "text/escaped_name.h"
#include "window/file_types.h"

namespace sweep {

namespace {

// One accepted age suffix: its letter, its length in seconds, and the word the help prints for it.
struct AgeUnit {
  char letter;
  std::chrono::seconds length;
  const char* name;
};

// ParseAge matches these by the lower-cased last character, so "7D" is seven days; HelpText lists
// them in this order.
constexpr std::array<AgeUnit, 5> kAgeUnits{{
    {'s', std::chrono::seconds(1), "seconds"},
    {'m', std::chrono::minutes(1), "minutes"},
    {'h', std::chrono::hours(1), "hours"},
    {'d', std::chrono::hours(24), "days"},
    {'w', std::chrono::hours(24 * 7), "weeks"},
}};

// Longer than any file has existed: a bigger age is a typing slip, not a wish.
constexpr std::chrono::seconds kLongestAge = std::chrono::hours(24 * 366 * 1000);

// Only the action and the message are set; every other field keeps its default.
CommandLine Usage(std::string error) {
  CommandLine command;
  command.action = CommandLine::Action::UsageError;
  command.error = std::move(error);
  return command;
}

// An argument as an error line quotes it: whatever its bytes, it stays on that line.
std::string Quoted(std::string_view argument) { return "'" + EscapedName(argument) + "'"; }

// The type names, comma-joined in table order, for error and help lines.
std::string TypeList() {
  std::string list;
  for (const FileType& type : kFileTypes) {
    if (!list.empty()) list += ',';
    list += type.name;
  }
  return list;
}

// ASCII letters only; every other byte, including each byte of a multibyte character, is left
// unchanged.
char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "tmp,LOG" -> its check boxes. A type name is read case-blind, as the types themselves
// are matched; empty items (a trailing comma) are passed over.
std::optional<std::vector<Control>> ParseTypes(std::string_view list, std::string& error) {
  std::vector<Control> boxes;
  // The bound is inclusive so the item after the last comma is read: for "tmp,log", the first pass
  // takes "tmp" and moves at to 4, and the second takes "log" and moves at to 8, past the size 7.
  for (std::size_t at = 0; at <= list.size();) {
    // find gives npos when no comma is left, and min clamps that to the end of the list.
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string_view given = list.substr(at, end - at);
    at = end + 1;
    if (given.empty()) continue;
    std::string name(given);
    // The lowered text is compared with t.name as the table spells it.
    std::transform(name.begin(), name.end(), name.begin(), LowerCase);
    const auto type = std::find_if(kFileTypes.begin(), kFileTypes.end(),
                                   [&](const FileType& t) { return t.name == name; });
    if (type == kFileTypes.end()) {
      // The item is quoted as it was typed, escaped, while the duplicate message below shows it
      // lowered.
      error = "unknown file type " + Quoted(given) + " in --types (known: " + TypeList() + ")";
      return std::nullopt;
    }
    // Duplicates are found by box, so "tmp,TMP" is refused.
    if (std::find(boxes.begin(), boxes.end(), type->box) != boxes.end()) {
      error = "file type '" + name + "' given twice in --types";
      return std::nullopt;
    }
    boxes.push_back(type->box);
  }
  // Reached by "" or by a list of commas only, such as ",,".
  if (boxes.empty()) {
    error = "--types needs at least one file type (" + TypeList() + ")";
    return std::nullopt;
  }
  return boxes;
}

// The program's own options; those marked take a value, given as the next argument or
// after "=".
struct OwnOption {
  std::string_view name;
  bool takesValue;
};
// Only --clean, --types and --older-than take a value; "--dry-run=x" matches no entry and is
// reported as an unknown option.
constexpr std::array<OwnOption, 8> kOwnOptions{{
    {"--clean", true},
    {"--every-file", false},
    {"--types", true},
    {"--older-than", true},
    {"--dry-run", false},
    {"--help", false},
    {"-h", false},
    {"--version", false},
}};

// The option an argument names, and its value when it is given after "=".
const OwnOption* FindOwn(std::string_view argument, std::optional<std::string_view>& inlineValue) {
  // Cleared on every call, so a value found for an earlier argument is never seen for this one.
  inlineValue.reset();
  for (const OwnOption& option : kOwnOptions) {
    if (argument == option.name) return &option;
    // "--types=tmp" matches with the value "tmp"; "--typesX" matches nothing, because the
    // character after the name must be "=".
    if (option.takesValue && argument.size() > option.name.size() && argument.starts_with(option.name) &&
        argument[option.name.size()] == '=') {
      inlineValue = argument.substr(option.name.size() + 1);
      return &option;
    }
  }
  return nullptr;
}

// The toolkit option an argument names; the toolkit takes "-name" and "--name" alike.
// "-style=fusion" carries its value, "-style fusion" takes the next argument.
const ToolkitOption* FindToolkit(std::string_view argument, std::span<const ToolkitOption> toolkit,
                                 bool& valueGiven) {
  // One dash is dropped, so "--style" is compared as "-style".
  if (argument.starts_with("--")) argument.remove_prefix(1);
  for (const ToolkitOption& option : toolkit) {
    // Recomputed for each option, so after a return it belongs to the option returned; when
    // nothing matches it ends false.
    valueGiven = option.joinedValue && argument.starts_with(option.name) &&
                 argument.size() > option.name.size() && argument[option.name.size()] == '=';
    if (argument == option.name || valueGiven) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<std::chrono::seconds> ParseAge(std::string_view text) {
  // At least one digit and the unit letter are needed, so "d" alone is refused.
  if (text.size() < 2) return std::nullopt;
  const auto unit = std::find_if(kAgeUnits.begin(), kAgeUnits.end(),
                                 [&](const AgeUnit& u) { return u.letter == LowerCase(text.back()); });
  if (unit == kAgeUnits.end()) return std::nullopt;
  const std::string_view digits = text.substr(0, text.size() - 1);
  std::int64_t count = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
    // Checked after every digit, so count stays at most 31,622,400,000 (kLongestAge in seconds);
    // count times a week's 604,800 seconds is then about 1.9e16, well inside 64 bits.
    if (count > kLongestAge / std::chrono::seconds(1)) return std::nullopt;
  }
  const std::chrono::seconds age = count * unit->length;
  // "1000000d" is 86,400,000,000 seconds, more than kLongestAge's 31,622,400,000, and gives
  // nothing; "0s" is accepted as an age of zero.
  if (age > kLongestAge) return std::nullopt;
  return age;
}

CommandLine ParseCommandLine(std::span<const std::string> arguments, std::span<const ToolkitOption> toolkit) {
  CommandLine command;
  std::optional<std::string_view> inlineValue;
  // Decided before the walk, so a single own option anywhere makes this a command-line run, even
  // if toolkit options come before it.
  const bool own = std::any_of(arguments.begin(), arguments.end(),
                               [&](const std::string& a) { return FindOwn(a, inlineValue) != nullptr; });
  bool clean = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const OwnOption* option = FindOwn(a, inlineValue);
    if (!option) {
      bool valueGiven = false;
      if (const ToolkitOption* theirs = FindToolkit(a, toolkit, valueGiven)) {
        // The next argument is taken as the value whatever it holds, even if it begins with "-".
        if (theirs->takesValue && !valueGiven) {
          // A toolkit option missing its value is an error in a window run as well.
          if (i + 1 == arguments.size()) return Usage(std::string(theirs->name) + " needs a value");
          ++i;
        }
        continue;
      }
      // Any other argument beginning with "-", including "-" alone.
      if (a.starts_with("-")) return Usage("unknown option " + Quoted(a));
      return Usage("unexpected argument " + Quoted(a));
    }
    // Help and version return at once, so a later bad argument is not reported; an earlier one has
    // already returned its error.
    if (option->name == "--help" || option->name == "-h") {
      command.action = CommandLine::Action::Help;
      return command;
    }
    if (option->name == "--version") {
      command.action = CommandLine::Action::Version;
      return command;
    }
    std::string_view value;
    // Stays at the option's own index when the value came after "=".
    std::size_t valueArgument = i;
    if (option->takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        value = arguments[++i];
        valueArgument = i;
      } else if (option->name == "--clean") {
        return Usage("--clean needs a folder");
      } else {
        return Usage(std::string(option->name) + " needs a value");
      }
    }
    if (option->name == "--clean") {
      if (clean) return Usage("--clean given twice");
      // Reached by "--clean=" or by an empty argument after "--clean".
      if (value.empty()) return Usage("--clean needs a folder");
      clean = true;
      command.folder = value;
      // A folder given after "=" is the argument itself less the option: only the
      // separate form keeps its argument whole for a program that reads it anew.
      command.folderArgument = inlineValue ? arguments.size() : valueArgument;
    } else if (option->name == "--every-file") {
      command.everyFile = true;
    } else if (option->name == "--types") {
      if (command.types) return Usage("--types given twice");
      std::string error;
      command.types = ParseTypes(value, error);
      if (!command.types) return Usage(error);
    } else if (option->name == "--older-than") {
      if (command.olderThan) return Usage("--older-than given twice");
      command.olderThan = ParseAge(value);
      if (!command.olderThan)
        return Usage("--older-than takes a whole number and a unit, as 30m, 12h or 7d, not " + Quoted(value));
    } else if (option->name == "--dry-run") {
      command.dryRun = true;
    }
  }
  // Reached with no argument at all or only toolkit options, and the result is a Window action
  // with every choice at its default.
  if (!own) return command;  // the window, with the toolkit's options if any
  // For example "--dry-run" alone.
  if (!clean) return Usage("--every-file, --types, --older-than and --dry-run go with --clean FOLDER");
  if (command.everyFile && command.types) return Usage("--every-file and --types exclude each other");
  command.action = CommandLine::Action::Clean;
  return command;
}

// The no-suffix type is left out of the list of suffix types and named on its own; the default
// list holds the types whose checked flag is set.
std::string HelpText() {
  std::string types;
  for (const FileType& type : kFileTypes) {
    if (type.noSuffix) continue;
    types += std::string(type.name) + ", ";
  }
  std::string starting;
  for (const FileType& type : kFileTypes)
    if (type.checked) starting += (starting.empty() ? "" : ",") + std::string(type.name);
  std::string units;
  for (const AgeUnit& unit : kAgeUnits)
    units += (units.empty() ? "" : ", ") + std::string(1, unit.letter) + " " + unit.name;
  const std::string noSuffix(std::find_if(kFileTypes.begin(), kFileTypes.end(),
                                          [](const FileType& t) { return t.noSuffix; })->name);
  // The text ends with a newline, which RunCommandLine drops before printing.
  return "Usage: foldersweep [OPTION]...\n"
         "       foldersweep --clean FOLDER [--every-file | --types LIST] [--older-than AGE] [--dry-run]\n"
         "Remove junk files from one folder.\n"
         "\n"
         "With no option, open the window.\n"
         "\n"
         "  --clean FOLDER     delete the junk files in FOLDER (not in its subfolders),\n"
         "                     with no window, and print the count and the freed size\n"
         "  --every-file       delete every file in FOLDER, whatever its type\n"
         "  --types LIST       delete only files of the types in LIST, separated by commas:\n"
         "                     " + types + "and " + noSuffix + " for files\n"
         "                     without a suffix (default: " + starting + ", as the window starts)\n"
         "  --older-than AGE   keep every file modified less than AGE ago: a whole number\n"
         "                     and a unit, as 30m, 12h or 7d (" + units + ")\n"
         "  --dry-run          list the files that would be deleted, and delete nothing\n"
         "  --help             display this help and exit\n"
         "  --version          output version information and exit\n"
         "\n"
         "Names are printed one to a line: a backslash as \\\\, a control character or a\n"
         "byte that is not valid UTF-8 as \\xHH, half of a UTF-16 pair as \\uHHHH.\n"
         "\n"
         "Exit status: 0 when every chosen file was deleted, 1 when some file could not\n"
         "be deleted (each is printed) or the folder could not be opened, 2 for a wrong\n"
         "option or a folder that does not exist.\n";
}

}  // namespace sweep
