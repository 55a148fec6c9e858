#include "ui/win32/command_line_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "app/command_run.h"
#include "platform/win32/text_win32.h"

namespace sweep::win32 {

namespace {

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

// One of the two output streams. A console is written in UTF-16, so it shows every
// character whatever its code page; anything else (a file, a pipe) gets UTF-8, which can
// carry every name Windows allows, where the console's code page cannot.
class Stream {
 public:
  explicit Stream(HANDLE handle) : handle_(handle) {
    DWORD mode;
    console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetFileType(handle_) == FILE_TYPE_CHAR &&
               GetConsoleMode(handle_, &mode);
  }

  bool Usable() const { return handle_ && handle_ != INVALID_HANDLE_VALUE; }

  void WriteLines(std::string_view lines) {
    if (!Usable()) return;  // no console and no redirection: a scheduled task
    std::string text(lines);
    text += console_ ? "\n" : "\r\n";
    if (console_) {
      const std::wstring wide = WideFromUtf8(text);
      DWORD written;
      WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
      for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        if (!WriteFile(handle_, text.data() + at, static_cast<DWORD>(text.size() - at), &written, nullptr) ||
            written == 0)
          return;  // a closed pipe: the reader has gone
        at += written;
      }
    }
  }

 private:
  HANDLE handle_;
  bool console_ = false;
};

class StandardHandles : public CommandOutput {
 public:
  explicit StandardHandles(bool attachConsole)
      : out_(GetStdHandle(STD_OUTPUT_HANDLE)), err_(GetStdHandle(STD_ERROR_HANDLE)) {
    // A window program started from a console gets no handles to it; redirected
    // handles, when there are any, are used as they are.
    if (attachConsole && (!out_.Usable() || !err_.Usable()) && AttachConsole(ATTACH_PARENT_PROCESS)) {
      const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
      if (console != INVALID_HANDLE_VALUE) {
        if (!out_.Usable()) out_ = Stream(console);
        if (!err_.Usable()) err_ = Stream(console);
      }
    }
  }
  void Out(std::string_view lines) override { out_.WriteLines(lines); }
  void Err(std::string_view lines) override { err_.WriteLines(lines); }

 private:
  Stream out_, err_;
};

}  // namespace

std::vector<std::wstring> ProgramArguments() {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  if (!argv) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
  LocalFree(argv);
  return arguments;
}

CommandLine ParseProgramArguments(const std::vector<std::wstring>& arguments) {
  std::vector<std::string> utf8;
  for (const std::wstring& argument : arguments) utf8.push_back(Utf8FromWide(argument));
  return ParseCommandLine(utf8);
}

int RunCommandLine(const CommandLine& command, const std::vector<std::wstring>& arguments, bool attachConsole) {
  StandardHandles output(attachConsole);
  // The folder given after "=" has the option before it; either way the path is read
  // from the UTF-16 argument, never from its UTF-8 reading.
  std::wstring folder;
  if (command.action == CommandLine::Action::Clean) {
    if (command.folderArgument < arguments.size()) {
      folder = arguments[command.folderArgument];
    } else {
      for (const std::wstring& argument : arguments)
        if (argument.rfind(L"--clean=", 0) == 0) folder = argument.substr(8);
    }
  }
  return sweep::RunCommandLine(command, folder, output, FOLDERSWEEP_VERSION);
}

}  // namespace sweep::win32
