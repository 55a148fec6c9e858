// Each contender runs in a process of its own: find, the floor loops, and the program in
// its window (the Qt child of this same executable, or the Windows program's child under
// Wine). A child reports what it measured as key=value lines on its standard output
// (bench_child.h is the child's side of that protocol); the benchmark starts it, collects
// those lines, and times it from start to end.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_child.h"

namespace sweep::bench {

struct Outcome {
  double wallMs = 0;
  long peakKb = 0;
  std::map<std::string, double> said;  // what the child reported
  std::string output;                  // all it printed
  Clock::time_point spawned;
};

// Runs a command, collecting the key=value lines it prints. False, with a message, when
// it cannot start or does not end with status 0.
bool Spawn(const std::vector<std::string>& command, Outcome& outcome);

struct Options {
  int files = 100000;
  int runs = 5;  // rounds, every contender once in each on a fresh copy
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  bool win32 = false;
  std::string win32Child;
};

// The command that runs the program's window over folder in mode (empty, direct, visual):
// this executable's Qt child, or the Windows program's child under Wine.
std::vector<std::string> ChildCommand(const Options& options, const std::string& mode,
                                      const std::filesystem::path& folder);

// The command that runs one of this executable's own children that need no window.
std::vector<std::string> SelfCommand(const std::string& mode, const std::filesystem::path& folder);

}  // namespace sweep::bench
