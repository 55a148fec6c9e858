/*
 * Tests the figure texts of a run. AddFreedSize is fed kilobytes step by step from a starting size
 * and unit, and each step's size and unit texts are checked as the total moves from Kb through Mb
 * to Gb. CountDeletion must add one to the count as read back in 32 bits, leaving size and unit
 * alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cleaning/cleaning.h"

namespace sweep {
namespace {

// One call of AddFreedSize and the size and unit texts expected after it.
struct Step {
  std::int64_t kilobytes;
  const char* size;
  const char* unit;
};

// A starting size and unit, and the steps applied to them in order.
struct Sequence {
  const char* what;
  const char* startSize;
  const char* startUnit;
  std::vector<Step> steps;
};

TEST(AddFreedSize, FollowsTheTotalThroughItsUnits) {
  // E.g. from 0 Kb, adding 500 then 524 reaches 1024 Kb, which stays in Kb; adding 1 more gives
  // 1025 Kb, shown as 1025 / 1024 = 1.0009765625, rounded to 1.00098 Mb.
  const Sequence sequences[] = {
      {"up to 1024 Kb stays in Kb, 1025 moves to Mb", "0", "Kb",
       {{500, "500", "Kb"}, {524, "1024", "Kb"}, {1, "1.00098", "Mb"}, {1, "1.00196", "Mb"}}},
      {"one large file moves through Mb to Gb in one call", "0", "Kb",
       {{2000000, "1.90735", "Gb"}}},
      {"Mb adds kilobytes / 1024", "1.5", "Mb", {{512, "2", "Mb"}}},
      {"Gb drops what rounds below 5 places", "1.5", "Gb", {{5, "1.5", "Gb"}, {6, "1.50001", "Gb"}}},
      {"Mb moves to Gb past 1024", "1024", "Mb", {{1024, "1.00098", "Gb"}}},
      {"the whole part decides: 1024.5 stays", "1024.5", "Kb", {{0, "1024.5", "Kb"}}},
      {"no unit above Gb", "1024", "Gb", {{1048576, "1025", "Gb"}}},
      {"a unit it does not know changes nothing", "7", "KB", {{100, "7", "KB"}}},
      {"files under 1 Kb add nothing", "3", "Kb", {{0, "3", "Kb"}}},
      // Totals beyond 2^31 kilobytes move up like any other.
      {"a 3 TiB file moves through Mb to Gb in one call", "0", "Kb", {{3221225472, "3072", "Gb"}}},
      {"a total past 2^31 Kb moves up", "2147483000", "Kb", {{1000, "2048.00034", "Gb"}}},
      {"a total past 2^31 Mb moves up", "2147483648", "Mb", {{0, "2097152", "Gb"}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    // The count starts at "0", and each step adds to the figures the previous step left.
    FigureTexts figures{"0", sequence.startSize, sequence.startUnit};
    for (const Step& step : sequence.steps) {
      AddFreedSize(figures, step.kilobytes);
      EXPECT_EQ(figures.size, step.size) << "after adding " << step.kilobytes;
      EXPECT_EQ(figures.unit, step.unit) << "after adding " << step.kilobytes;
    }
  }
}

TEST(CountDeletion, CountsOnFromWhatTheLabelShows) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"0", "1"},   {"41", "42"}, {"", "1"}, {"abc", "1"}, {"999999", "1000000"},
               // The count is read back in 32 bits, as the window's always has been: one
               // past the largest prints, and is read back as the smallest.
               {"2147483647", "2147483648"}, {"2147483648", "-2147483647"}};
  for (const auto& c : cases) {
    // Size and unit are given fixed texts so the checks below can show that CountDeletion leaves
    // them unchanged.
    FigureTexts figures{c.before, "0", "Kb"};
    CountDeletion(figures);
    EXPECT_EQ(figures.count, c.after) << "from \"" << c.before << "\"";
    EXPECT_EQ(figures.size, "0");
    EXPECT_EQ(figures.unit, "Kb");
  }
}

}  // namespace
}  // namespace sweep
