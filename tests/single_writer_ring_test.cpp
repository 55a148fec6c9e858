#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "cleaning/single_writer_ring.h"

namespace sweep {
namespace {

// Full at exactly its room, and room again once taken, the items in the order written.
TEST(SingleWriterRing, HoldsExactlyItsRoomAndGivesItBackWhenTaken) {
  SingleWriterRing<int, 4> ring;
  std::vector<int> taken;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ring.TryPush(round * 10 + i)) << round << " " << i;
    EXPECT_FALSE(ring.TryPush(99)) << "a full ring took one more";
    ring.TakeAll(taken);
    ring.TakeAll(taken);  // nothing new: nothing added
  }
  EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
}

// One thread writes far more than the ring holds while another takes, so the counters
// wrap hundreds of times: every item arrives once, in order.
TEST(SingleWriterRing, AWriterAndATakerOnTwoThreadsLoseAndRepeatNothing) {
  constexpr std::size_t kItems = 100000;
  SingleWriterRing<std::size_t, 256> ring;
  std::thread writer([&] {
    for (std::size_t i = 0; i < kItems; ++i)
      while (!ring.TryPush(i)) std::this_thread::yield();
  });
  std::vector<std::size_t> taken;
  taken.reserve(kItems);
  for (std::size_t before = 0; taken.size() < kItems; before = taken.size()) {
    ring.TakeAll(taken);
    if (taken.size() == before) std::this_thread::yield();
  }
  writer.join();
  ASSERT_EQ(taken.size(), kItems);
  for (std::size_t i = 0; i < kItems; ++i)
    if (taken[i] != i) FAIL() << "item " << i << " came as " << taken[i];
}

}  // namespace
}  // namespace sweep
