// Negotiation and the registry, with interface classes that differ from test to test.
#include "host/entry_points.h"
#include "host/interface_common.h"
#include "host/registry.h"
#include "host/versions.h"
#include "sim/host/host.h"
#include "sim/host/instance.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Thrown;

// An interface class whose answers are plain fields, so that a test can change them between two
// attaches. Instances keep a reference to it, and so it must outlive them.
struct TestClass final : tInterfaceClass {
  std::unique_ptr<tInterfaceCommon> Create(int32_t number) const override;
  int32_t CurrentProtocolVersion() const override { return protocol; }
  int32_t CurrentDLLVersion() const override { return dll_version; }
  std::string_view MinMidServVersion() const override { return mid_server; }

  int32_t protocol = 20;
  int32_t dll_version = 1;
  std::string mid_server;
  std::function<tInterfaceError(tInterfaceCommon&)> initialize = [](auto&) { return ierOk; };
  // The counters are mutable because Create is const and the instances see their class only as
  // const. The fixture compares them at the end to find instances that leaked or were destroyed
  // twice.
  mutable int created = 0;
  mutable int destroyed = 0;
};

class TestInstance final : public tInterfaceCommon, public OffersServerInterface {
 public:
  TestInstance(const TestClass& its_class, int32_t number)
      : tInterfaceCommon(its_class, number), class_(its_class) {
    ++class_.created;
  }
  ~TestInstance() override {
    // Takes and drops a reference while the object is already being destroyed, as a host might.
    // The count then falls back again, which must not start a second destruction.
    const Ref<iHX9CommonInterface> taken_by_the_host(&face());
    ++class_.destroyed;
  }

  tInterfaceError Initialize() override { return class_.initialize(*this); }
  std::string About() const override { return "about"; }
  std::string LinkInfo() const override { return "link"; }
  uint32_t TimerPeriod() const override { return 250; }
  // Joins its arguments into the text so that a test can check that each arrived, and returns an
  // error code along with it to show that the text is delivered even then.
  tInterfaceError GetCardAddInfo(int32_t cash_id, CardInfoType type, std::string_view card_id,
                                 std::string& add_info) override {
    add_info = std::to_string(cash_id) + ',' + std::to_string(type) + ',' + std::string(card_id);
    return ierCardNotFound;
  }

 private:
  const TestClass& class_;
};

std::unique_ptr<tInterfaceCommon> TestClass::Create(int32_t number) const {
  return std::make_unique<TestInstance>(*this, number);
}

class AttachTest : public testing::Test {
 protected:
  AttachTest() { SetInterfaceClass(class_); }
  // The order matters: the test's own reference goes first, then the frame stops, and only then is
  // the former class put back. The counters can be compared once nothing holds an instance any
  // more.
  ~AttachTest() override {
    if (intf_ != nullptr) intf_->_Release();
    StopHostFrame();
    SetInterfaceClass(common_class_);
    EXPECT_EQ(class_.destroyed, class_.created);
    EXPECT_EQ(host_.LiveReferences(), 0);
  }

  // Both version_ and intf_ are passed by reference, so a call may rewrite them. A pointer already
  // in intf_ is an input as well: its reference is released when another is stored.
  tInterfaceError Get(int32_t number, sim::Host* host = nullptr) {
    void* callback = (host != nullptr ? *host : host_).callback();
    return GetHX9ServerInterface(version_, static_cast<iHX9InterfaceCallBack*>(callback), number,
                                 intf_);
  }

  // Read before the constructor's body installs class_, so it still refers to the class that was
  // registered before the test.
  const tInterfaceClass& common_class_ = InterfaceClass();
  TestClass class_;
  sim::Host host_;
  int32_t version_ = 20;
  iHX9ServerInterface* intf_ = nullptr;
};

// Parts are compared between the points, as numbers where possible: "05" equals 5, and 10 is above
// 9. A missing part sorts below "0", so "7.5" comes before "7.5.0". A part that is text sorts
// below a number, as "x" against "1", and between texts upper case counts as different.
TEST(Versions, CompareByNumbersThenByText) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"7.5.10", "7.5.9", 1}, {"7.5", "7.5.0", -1}, {"2a", "2b", -1}, {"", "", 0},   {"", "0", -1},
      {" 7 .5", "7.05", 0},   {"7. 5", "7.1", -1},  {"2B", "2a", -1}, {"x", "1", -1}};
  for (const auto& [a, b, sign] : cases) {
    EXPECT_EQ(std::clamp(CompareVersions(a, b), -1, 1), sign) << a << " against " << b;
    // Swapping the arguments must flip the sign, otherwise the order would contradict itself.
    EXPECT_EQ(std::clamp(CompareVersions(b, a), -1, 1), -sign) << b << " against " << a;
  }
  EXPECT_EQ(CompareVersions("2147483647", "1"), 1);
  // One above the largest 32-bit integer raises instead of being compared as text.
  EXPECT_THROW(CompareVersions("2147483648", "1"), OverflowError);
}

// A refusal writes the highest supported version back, 21 becoming 20, so that the host can ask
// again. An accepted lower version stays as it was. A class whose protocol is 0 sets no limit, and
// even 99 passes.
TEST_F(AttachTest, AHigherProtocolIsRefusedAndALowerOneAccepted) {
  version_ = 21;
  EXPECT_EQ(Get(1), ierVersionNotSupported);
  EXPECT_EQ(version_, 20);
  EXPECT_EQ(intf_, nullptr);

  version_ = 19;
  EXPECT_EQ(Get(1), ierOk);
  EXPECT_EQ(version_, 19);
  EXPECT_EQ(VersionRequested(), 19);

  class_.protocol = 0;
  version_ = 99;
  EXPECT_EQ(Get(1), ierOk);
}

TEST_F(AttachTest, AnOldHostIsRefusedWithItsVariableUntouched) {
  ASSERT_EQ(Get(1), ierOk);
  const iHX9ServerInterface* first = intf_;
  class_.mid_server = "7.5.9";
  host_.SetSystemParameter("#SYS#CheckDBVersion", 88);
  // The host has no server version yet and its database version is also too low, so this result
  // shows which check comes first. The limit for the second lies between 88 and 89.
  EXPECT_EQ(Get(2), ierMidServVersionTooLow);
  host_.SetSystemParameter("#SYS#MidServVersion", "7.5.9");
  EXPECT_EQ(Get(2), ierCheckDBVersionTooLow);
  EXPECT_EQ(intf_, first);
  host_.SetSystemParameter("#SYS#CheckDBVersion", 89);
  EXPECT_EQ(Get(2), ierOk);
}

TEST_F(AttachTest, ANumberHasOneInstanceWhileItLives) {
  static int emptied;
  emptied = 0;
  SetAllInterfacesDestroied([]() noexcept { ++emptied; });
  ASSERT_EQ(Get(1), ierOk);
  Ref<iHX9ServerInterface> first(intf_);
  // From here on Initialize would fail for number 1. Since the later Get(1) succeeds, it must have
  // found the living instance without initializing it again.
  class_.initialize = [](tInterfaceCommon& instance) {
    return instance.Number() == 1 ? ierException : ierOk;
  };
  ASSERT_EQ(Get(2), ierOk);
  EXPECT_NE(intf_, first.get());
  ASSERT_EQ(Get(1), ierOk);  // Overwrites the only reference to the second.
  EXPECT_EQ(intf_, first.get());
  EXPECT_EQ(class_.destroyed, 1);
  EXPECT_EQ(emptied, 0);

  first = nullptr;
  // The exchange clears intf_, so the fixture does not release it a second time. With this last
  // reference gone the callback fires, once.
  std::exchange(intf_, nullptr)->_Release();
  EXPECT_EQ(emptied, 1);
  SetAllInterfacesDestroied(nullptr);
}

TEST_F(AttachTest, AnInstanceWhoseInitializeFailsOrRaisesIsNeverHandedOut) {
  Ref<iHX9CommonInterface> kept_by_the_host;
  class_.initialize = [](auto&) { return ierBadInterfaceParameters; };
  EXPECT_EQ(Get(1), ierBadInterfaceParameters);
  EXPECT_EQ(intf_, nullptr);
  EXPECT_EQ(class_.destroyed, 1);

  // The host keeps a reference to an instance whose Initialize then raises. That object stays
  // alive, yet the next Get(1) must build a third one instead of finding it by its number.
  class_.initialize = [&](tInterfaceCommon& instance) -> tInterfaceError {
    kept_by_the_host = Ref<iHX9CommonInterface>(&instance.face());
    throw Exception("Half set up");
  };
  EXPECT_EQ(Thrown([&] { CallForeign([&] { Get(1); }); }).message, "Half set up");
  EXPECT_EQ(intf_, nullptr);

  class_.initialize = [](auto&) { return ierOk; };
  EXPECT_EQ(Get(1), ierOk);
  EXPECT_EQ(class_.created, 3);
}

TEST_F(AttachTest, AClassWithoutTheServerInterfaceRaises) {
  SetInterfaceClass(common_class_);
  EXPECT_THROW(CallForeign([&] { Get(1); }), InvalidCastError);
  EXPECT_EQ(intf_, nullptr);
  // Zero shows that the failed attach left nothing behind in the registry.
  EXPECT_EQ(ForgetInstances(), 0U);
}

TEST_F(AttachTest, ADllVersionMustFitSixteenBits) {
  tDLLInfo info{};
  // The largest unsigned 16-bit value is 65535, so this is the first that would be cut, and it
  // would be cut to 0.
  class_.dll_version = 65536;
  EXPECT_THROW(class_.FillDLLInfo(info), RangeError);
}

// A second attach under the same number replaces the callback for the whole frame, and the first
// host's reference must be gone at once.
TEST_F(AttachTest, OverridesAnswerThroughTheLatestCallback) {
  sim::Host later;
  ASSERT_EQ(Get(1), ierOk);
  ASSERT_EQ(Get(1, &later), ierOk);
  EXPECT_EQ(host_.LiveReferences(), 0);

  const sim::Instance instance(later, Ref<IUnknown>(intf_));
  std::string add_info = "held";
  EXPECT_EQ(instance.GetCardAddInfo(3, 14, "501", add_info), 18);
  EXPECT_EQ(add_info, "3,14,501");
  EXPECT_EQ(instance.TimerPeriod(), 250U);
  EXPECT_EQ(instance.GetInterfaceInfo(-2), "about");
  EXPECT_EQ(instance.GetInterfaceInfo(-6), "link");
  EXPECT_EQ(later.LiveStrings(), 0);
  // The second host is a local of this test and dies before the fixture does, so the frame has to
  // let go of its callback here.
  SetCallBack(nullptr);
}

}  // namespace
}  // namespace quib
