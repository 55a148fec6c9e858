// The benchmark's folder: N files planned alike for every contender, about half of them
// junk by the starting choices (.tmp in mixed case, and names without a suffix), the rest
// .txt, .dat and other types that must stay, names of varied length, some in Chinese. It
// is made afresh for each contender, and afterwards checked: exactly the junk went and
// every other file stayed, or the benchmark fails loudly.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sweep::bench {

struct PlannedFile {
  std::string name;
  off_t size;
  bool junk;
};

// The same N files every time: what is made for one contender is made alike for the next.
std::vector<PlannedFile> PlanFiles(int files);

// Lets the kernel finish what the last deletions and the making of the folder left it to
// do (freeing the entries of a hundred thousand files takes it a while), so that it is
// not done on the next contender's time.
void Settle();

// The planned files in a new folder (whatever was there first is removed).
bool MakeFolder(const std::filesystem::path& folder, const std::vector<PlannedFile>& planned);

// Exactly the junk went and every other file stayed; says what did not, and fails.
bool Check(const std::filesystem::path& folder, const std::vector<PlannedFile>& planned, const char* who);

}  // namespace sweep::bench
