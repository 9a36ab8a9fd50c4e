#include "wbx/card_codes.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"

namespace quib::test {
namespace {

TEST(CardCodes, HaveTheServersValues) {
  struct Family {
    std::string_view name;
    std::vector<uint8_t> values;
    std::vector<uint8_t> expected;
  };
  const Family families[] = {
      {"access levels", {CARead, CACash, CAHost, CAEdit, CAUser, CASync}, {0, 1, 2, 3, 3, 4}},
      {"card kinds", {CKDebet, CKNoLimit, CKDayLimit, CKWeekLimit, CKMonthLimit}, {0, 1, 2, 3, 4}},
      {"card flags",
       {CFDeleted, CFSeize, CFManAcc, CFLocked, CFWoman, CFPrint},
       {1, 2, 4, 8, 16, 32}},
      {"additional information",
       {cAImsg, cAIimg, cAIgrp, cAIidv, cAIrest, cAIdsc},
       {1, 2, 4, 8, 16, 32}},
  };
  for (const Family& family : families) EXPECT_EQ(family.values, family.expected) << family.name;
}

}  // namespace
}  // namespace quib::test
