// The 64-bit tick count that QUIB.dll makes of the 32-bit one on Windows before Vista.
#include "cmake/win32/tick_count.h"

#include "tests/support/support.h"

namespace quib::xp {
namespace {

TEST(TickCount, GoesOnPastAWrapAndNeverBack) {
  const struct {
    uint64_t last;
    uint32_t now;
    uint64_t next;
  } cases[] = {
      {0, 5000, 5000},                              // The first reading.
      {5000, 7000, 7000},                           // On.
      {0xFFFF'FF00, 0x100, 0x1'0000'0100},          // Past a wrap.
      {0x3'0000'0010, 0x20, 0x3'0000'0020},         // Some wraps on.
      {0x3'0000'0020, 0x10, 0x3'0000'0020},         // Another thread's older reading.
      {0x2'FFFF'FFF0, 0x10, 0x3'0000'0010},         // Just past the fourth wrap.
      {0x1'0000'0064, 0x8000'0063, 0x1'8000'0063},  // As far ahead as it can see.
  };
  for (const auto& test : cases)
    EXPECT_EQ(NextTickCount(test.last, test.now), test.next) << test.last;
}

}  // namespace
}  // namespace quib::xp
