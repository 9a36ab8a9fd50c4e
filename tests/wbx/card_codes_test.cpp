#include <cstdint>
#include <string_view>

#include "gtest/gtest.h"
#include "wbx/card_codes.h"

namespace quib::test {
namespace {

TEST(CardCodes, HaveTheServersValues) {
  struct Code {
    std::string_view name;
    uint8_t value;
    uint8_t expected;
  };
  const Code codes[] = {
      {"CARead", CARead, 0},       {"CACash", CACash, 1},
      {"CAHost", CAHost, 2},       {"CAEdit", CAEdit, 3},
      {"CAUser", CAUser, 3},       {"CASync", CASync, 4},
      {"CKDebet", CKDebet, 0},     {"CKNoLimit", CKNoLimit, 1},
      {"CKDayLimit", CKDayLimit, 2}, {"CKWeekLimit", CKWeekLimit, 3},
      {"CKMonthLimit", CKMonthLimit, 4},
      {"CFDeleted", CFDeleted, 1}, {"CFSeize", CFSeize, 2},
      {"CFManAcc", CFManAcc, 4},   {"CFLocked", CFLocked, 8},
      {"CFWoman", CFWoman, 16},    {"CFPrint", CFPrint, 32},
      {"cAImsg", cAImsg, 1},       {"cAIimg", cAIimg, 2},
      {"cAIgrp", cAIgrp, 4},       {"cAIidv", cAIidv, 8},
      {"cAIrest", cAIrest, 16},    {"cAIdsc", cAIdsc, 32},
  };
  for (const Code& code : codes) EXPECT_EQ(code.value, code.expected) << code.name;
}

}  // namespace
}  // namespace quib::test
