/*
 * Plans the benchmark's files from a fixed seed, makes them at their planned sizes, and checks a
 * folder against the plan afterwards. Each planned file carries a junk flag set by the same rule
 * the check expects, so Check needs no rule of its own. MakeFolder settles the kernel before it
 * returns, and callers settle again after removing a folder.
 */
#include "planned_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace sweep::bench {

namespace {

// Whether the starting choices take the name, by the rule itself: a suffix of tmp in any
// case, or no "." at all.
bool Junk(const std::string& name) {
  // The last dot decides: "x-3.tmp.bak" is judged by "bak" and stays, and "x-3." has an empty
  // suffix and stays; upper-casing lets ".tMp" match.
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return true;
  std::string suffix = name.substr(dot + 1);
  for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return suffix == "TMP";
}

}  // namespace

std::vector<PlannedFile> PlanFiles(int files) {
  static const char* const kStems[] = {"report", "draft", "cache", "session", "a", "backup-copy-of-the-old-version",
                                       "临时文件", "报告", "缓存数据", "IMG", "notes", "x"};
  static const char* const kTmp[] = {".tmp", ".TMP", ".Tmp", ".tMp"};
  static const char* const kKept[] = {".txt", ".dat", ".log", ".bak", ".jpg", ".tmp.bak", ".", ".docx"};
  // A fixed seed, so each call with the same count yields the same names, sizes and kinds.
  std::mt19937 random(20261212);
  std::vector<PlannedFile> planned;
  planned.reserve(static_cast<std::size_t>(files));
  for (int i = 0; i < files; ++i) {
    std::string stem = kStems[random() % std::size(kStems)];
    // The stem is doubled with an underscore up to twice while under 40 bytes: "x" becomes "x_x",
    // then "x_x_x_x".
    for (int repeat = static_cast<int>(random() % 3); repeat > 0; --repeat) stem += stem.size() < 40 ? "_" + stem : "";
    // The index keeps each name unique, which the O_EXCL open in MakeFolder needs.
    std::string name = stem + "-" + std::to_string(i);
    // Kind 0 to 29 takes a tmp suffix, 30 to 49 none (no stem holds a dot), 50 to 99 a kept one:
    // about half junk.
    const unsigned kind = random() % 100;
    if (kind < 30) name += kTmp[random() % std::size(kTmp)];   // junk
    else if (kind < 50) name += "";                             // junk: no suffix
    else name += kKept[random() % std::size(kKept)];            // stays
    planned.push_back({name, static_cast<off_t>(random() % 8192), Junk(name)});
  }
  return planned;
}

void Settle() {
  sync();
  usleep(1500 * 1000);
}

bool MakeFolder(const fs::path& folder, const std::vector<PlannedFile>& planned) {
  fs::remove_all(folder);
  if (!fs::create_directories(folder)) return false;
  for (const PlannedFile& file : planned) {
    const int fd = open((folder / file.name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    // ftruncate gives the file its planned size of 0 to 8191 bytes without writing data.
    if (fd < 0 || ftruncate(fd, file.size) != 0) return false;
    close(fd);
  }
  Settle();
  return true;
}

bool Check(const fs::path& folder, const std::vector<PlannedFile>& planned, const char* who) {
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  std::size_t wrong = 0;
  for (const PlannedFile& file : planned) {
    // Each planned name found is erased, so what is left in the set at the end was never planned.
    const bool there = left.erase(file.name) > 0;
    if (there == !file.junk) continue;
    // The count is shared by both loops, so at most five files are named, then the total.
    if (++wrong <= 5)
      std::fprintf(stderr, "FAILED: %s %s %s\n", who, file.junk ? "left the junk file" : "deleted", file.name.c_str());
  }
  for (const std::string& name : left) {
    if (++wrong <= 5) std::fprintf(stderr, "FAILED: %s: %s appeared\n", who, name.c_str());
  }
  if (wrong) std::fprintf(stderr, "FAILED: %s: %zu files wrong\n", who, wrong);
  return wrong == 0;
}

}  // namespace sweep::bench
