// What a 32-bit host does to a module that a 64-bit test cannot: it gives it little stack, badly
// aligned, and it faults.
#include <windows.h>

#include <algorithm>
#include <tuple>

#include "sim/host/check_objects.h"
#include "sim/restaurant/restaurant.h"
#include "sim/tasker32/control.h"
#include "tests/support/support.h"

// Calls a stdcall method of one argument with the stack `shift` bytes off a multiple of 16.
extern "C" int32_t CallShifted(uint32_t shift, void* object, size_t slot, void* argument);

asm(R"(
    .text
_CallShifted:
    pushl %ebp
    movl %esp, %ebp
    andl $-16, %esp
    subl 8(%ebp), %esp
    pushl 20(%ebp)
    movl 12(%ebp), %eax
    pushl %eax
    movl (%eax), %eax
    movl 16(%ebp), %ecx
    call *(%eax, %ecx, 4)
    leave
    ret
)");

namespace quib::sim {
namespace {

using testing::HasSubstr;

constexpr const char* kAnnsDiscount = R"(amount="-760")";

// How far below this function `work` writes to the stack.
[[gnu::noinline]] size_t StackUsedBy(const std::function<void()>& work) {
  constexpr size_t kWatched = 256 * 1024;
  constexpr uint8_t kPaint = 0xA5;
  const auto paint = [&]() __attribute__((noinline)) {
    volatile uint8_t area[kWatched];
    std::fill(std::begin(area), std::end(area), kPaint);
    return reinterpret_cast<uintptr_t>(area);
  };
  const auto* bottom = reinterpret_cast<const volatile uint8_t*>(paint());
  work();
  size_t untouched = 0;
  while (untouched < kWatched && bottom[untouched] == kPaint) ++untouched;
  return kWatched - untouched;
}

// On a trusted thread the remote calls are made in place, so this is more than any task needs; and
// it counts the frames of the stand-ins too.
TEST(HostConditions, WholeRoadsFitTheStackThatATaskAsksFor) {
  const test::TempFolder folder;
  Restaurant restaurant({.offer = {.level = 23}, .log_path = folder.Path("log.txt")});
  const auto close_check = [&] { restaurant.instance().CheckTransaction(TypicalCheck()); };
  restaurant.server().DropConnection();
  size_t used = 0;
  tasker32::RunOnTrustedThread([&] {
    used = StackUsedBy([&] {
      EXPECT_THAT(restaurant.Price(TypicalOrder(), kAnnsCard), HasSubstr(kAnnsDiscount));
      restaurant.server().JudgeNextPacket({.statuses = {0, 5}});
      test::Thrown(close_check);
      for (const Fault& fault : {Fault::CallFails(), Fault::KernelRaises()}) {
        restaurant.server().FailCall(1, fault);
        test::Thrown(close_check);
      }
    });
  });
  RecordProperty("bytes", std::to_string(used));
  EXPECT_GT(used, 1024U);
  EXPECT_LT(used, 32 * 1024U);
}

TEST(HostConditions, TheStackNeedOnlyBeAlignedToFourBytes) {
  const test::TempFolder folder;
  Restaurant restaurant({.log_path = folder.Path("log.txt")});
  const Instance& instance = restaurant.instance();
  const Ref<IUnknown> simple = instance.Query("AFAE1E53-2431-4447-9C85-0866A28E2563");
  for (const uint32_t shift : {0U, 4U, 8U, 12U}) {
    LentString card(restaurant.host().meter(), std::to_string(kAnnsCard));
    LentString order(restaurant.host().meter(), TypicalOrder());
    TSimpleTransactionInfo info{.CardCode = card.variable(), .XMLInfo = order.variable()};
    EXPECT_EQ(CallForeign([&] { return CallShifted(shift, simple.get(), 3, &info); }), 0);
    order.variable() = info.XMLInfo;
    EXPECT_THAT(order.text(), HasSubstr(kAnnsDiscount));

    CheckObjects check(restaurant.host(), TypicalCheck());
    const auto close = [&] {
      CallForeign([&] { return CallShifted(shift, instance.intf(), 17, &check.info()); });
    };
    close();
    restaurant.server().JudgeNextPacket({.statuses = {0, 5}});
    EXPECT_EQ(test::Thrown(close).code, 3813);
  }
}

int32_t WriteToBadAddress() {
  const volatile uintptr_t address = 0x24;
  *reinterpret_cast<volatile int32_t*>(address) = 0;
  return 0;
}

// Under an emulator the real fault may arrive with another code, and without its arguments.
int32_t RaiseAccessViolation() {
  platform::RaiseStructured({EXCEPTION_ACCESS_VIOLATION, 2, {1, 0x24}});
}

auto RecordOf(const std::function<void()>& action) {
  platform::StructuredException record{};
  try {
    action();
    ADD_FAILURE() << "Nothing was raised";
  } catch (const ForeignException& exception) {
    record = exception.record();
  }
  return std::tuple(record.code, record.argument_count, record.arguments);
}

TEST(HostConditions, AnAccessViolationInTheHostComesBackAsItself) {
  for (const auto fault : {WriteToBadAddress, RaiseAccessViolation}) {
    Restaurant restaurant;
    const auto close_check = [&] { return restaurant.instance().CheckTransaction(TypicalCheck()); };

    restaurant.host().SetLengthReport([&](int32_t) { return fault(); });
    EXPECT_EQ(RecordOf(close_check), RecordOf([&] { CallForeign(fault); }));
    restaurant.host().SetLengthReport(nullptr);
    EXPECT_EQ(restaurant.host().LiveReferences(), 1);
    EXPECT_THAT(restaurant.server().Entries(), testing::IsEmpty());
    test::OnThreads(1, [&](int) { EXPECT_EQ(close_check(), 0); });

    // The host's calculation is optional, however it fails; and it fails under the pricing lock.
    restaurant.host().SetXmlHandler([&](std::string_view) { return std::to_string(fault()); });
    test::OnThreads(2, [&](int) {
      EXPECT_THAT(restaurant.Price(TypicalOrder(), kAnnsCard), HasSubstr(kAnnsDiscount));
    });
  }
}

}  // namespace
}  // namespace quib::sim
