// The Windows program against floors of its own, for --view win32: Win32 alone under the
// same Wine (floor_win32.cpp, built with the windows preset as sweep_bench_floor.exe),
// listing with FindFirstFileExW and deleting with DeleteFileW ("listed"), or opening each
// junk file once relative to the folder to size and delete it ("handle"). They run in the
// same rounds as the program's children; this prints the program's times over them beside
// its times over find.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace sweep::bench {

inline constexpr const char* kWin32Floors[] = {"listed", "handle"};

// The command that runs one Win32 floor (a name of kWin32Floors) over folder under Wine;
// the floor's exe lies beside the program's child.
std::vector<std::string> Win32FloorCommand(const Options& options, const std::string& floor,
                                           const std::filesystem::path& folder);

// One round's times in milliseconds.
struct Win32FloorRound {
  double find = 0, listed = 0, handle = 0, direct = 0, visual = 0;
};

// Every round, then the medians of the ratios taken within each round, and a line for
// scripts: summary_win32 direct_vs_floor=R visual_vs_floor=R direct_vs_find=R ...
void PrintWin32Floors(const std::vector<Win32FloorRound>& rounds);

}  // namespace sweep::bench
