#include <atomic>
#include <stdexcept>

#include "foundation/faults32_contract.h"
#include "foundation/transport_stream.h"
#include "platform/system.h"
#include "sim/tramex/control.h"
#include "sim/tramex/objects.h"
#include "tests/sim/client.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

namespace kernel = sim::tramex;
using kernel::Call;
using kernel::Reply;
using kernel::Value;
using testing::ElementsAre;

Reply Nothing(const Call&) { return {}; }

// Listens for disconnections while it lives.
class Listener {
 public:
  explicit Listener(std::function<void(std::string_view)> on_loss) : on_loss_(std::move(on_loss)) {
    ShortString<> station;
    tramex::entry::ThisServer(&station);
    int32_t handle = 0;
    tramex::entry::ListenEvent(evtDisconnect, station.length_byte(), &handle, {&Handle, this});
  }
  ~Listener() { tramex::entry::StopListenEventsByObject(this); }

 private:
  static void QUIB_REGISTER Handle(void* self, tEventInfo* event) {
    static_cast<Listener*>(self)->on_loss_(event->LoginInfo.OtherServer);
  }

  std::function<void(std::string_view)> on_loss_;
};

void QUIB_REGISTER WriteNumber(void* number, void* struc, void* data, const char* mask) {
  static_cast<ITransportStream*>(struc)->Write(mask, 1);
  static_cast<ITransportStream*>(data)->Write(number, 4);
}

void* QUIB_REGISTER ReadNumber(void* number, void*, void* data) {
  static_cast<ITransportStream*>(data)->Read(number, 4);
  return number;
}

std::vector<int32_t> CodeStack() {
  const tErrorInfo* context = faults32::entry::GetErrorInfoPtr();
  std::vector<int32_t> codes(static_cast<size_t>(context->ErrorStackSize));
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = context->ErrorStack[i];
  return codes;
}

TEST(Kernel, TellsOfEachLostConnectionOnceFromItsOwnThread) {
  const kernel::Server server("Till", Nothing);
  std::vector<std::string> lost;
  const uint32_t test_thread = platform::CurrentThreadId();
  const Listener listener([&](std::string_view name) {
    lost.emplace_back(name);
    EXPECT_NE(platform::CurrentThreadId(), test_thread);
  });
  EXPECT_FALSE(IsConnectedTo("Till"));
  ASSERT_TRUE(CallServer("Till", "Ping"));
  EXPECT_TRUE(IsConnectedTo("Till"));

  kernel::DropConnection("Till");
  kernel::DropConnection("Till");
  EXPECT_FALSE(IsConnectedTo("Till"));
  kernel::WaitForEvents();
  EXPECT_THAT(lost, ElementsAre("Till"));
}

TEST(Kernel, StoppingWaitsForTheRunningHandlerAndCancelsTheRest) {
  const kernel::Server server("Till", Nothing);
  std::atomic<int> begun = 0;
  int ended = 0;
  {
    const Listener listener([&](std::string_view) {
      ++begun;
      while (kernel::SubscriptionCount() > 0) platform::SleepMilliseconds(1);
      platform::SleepMilliseconds(20);
      ++ended;
    });
    for (int i = 0; i < 2; ++i) {
      CallServer("Till", "Ping");
      kernel::DropConnection("Till");
    }
    while (begun == 0) platform::SleepMilliseconds(1);
  }
  EXPECT_EQ(ended, 1);
  kernel::WaitForEvents();
  EXPECT_EQ(begun, 1);
}

TEST(Kernel, CarriesEveryKindOfText) {
  const kernel::Server server("Till", [](const Call&) {
    return Reply{{Value::Char('a'), Value::ShortText("bc"), Value::PChar("de"), Value::Text("fg"),
                  Value::Boxed("hi"), Value::Boxed(std::u16string(u"jk")), Value::Boxed(12)}};
  });
  const TArrayOfConst results = CallServer("Till", "Ping").value();
  std::string all;
  for (const TVarRec& record : VarRecSpan(results)) all += VarRecText(record).value();
  EXPECT_EQ(all, "abcdefghijk12");
}

TEST(Kernel, MarshalsObjectsThroughTheModulesLatestCallbacks) {
  constexpr InstanceHandle kModule{77};
  tramex::entry::SetReadWritePersistentProcs(kModule, nullptr, nullptr, nullptr, nullptr, nullptr);
  tramex::entry::SetReadWritePersistentProcs(kModule, &ReadNumber, &WriteNumber, nullptr, nullptr,
                                             nullptr);
  int32_t number = 0x1234;
  const kernel::MarshalledObject form = kernel::WriteObject(kModule, &number, true, "M");
  EXPECT_EQ(form.structure, "M");
  EXPECT_EQ(ToHex(form.data), "34 12 00 00");
  number = 0;
  EXPECT_EQ(kernel::ReadObject(kModule, form, &number), &number);
  EXPECT_EQ(number, 0x1234);
}

TEST(Kernel, ReportsFailuresToTheCallingThread) {
  const kernel::Server server("Till", [](const Call& call) -> Reply {
    if (call.function == "Throw") throw std::runtime_error("Thrown");
    return {.failure = kernel::Failure::OfServer(500, "Refused", "block"),
            .raises = call.function == "Raise"};
  });
  EXPECT_FALSE(CallServer("Till", "Throw"));
  EXPECT_THAT(CodeStack(), ElementsAre(217));
  EXPECT_EQ(faults32::entry::GetErrorInfoPtr()->FLastErrorMessage, "Thrown");
  EXPECT_EQ(Thrown([] { CallServer("Till", "Raise"); }).message, "Refused");

  EXPECT_FALSE(CallServer("Till", "Fail"));
  OnThreads(1, [](int) { EXPECT_FALSE(CallServer("Nobody", "Ping")); });
  EXPECT_THAT(CodeStack(), ElementsAre(217, 232, 500));
  GlobalHandle block{};
  int32_t size = 0;
  tramex::entry::ReadParamObjMem(&block, &size);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(std::string(static_cast<char*>(platform::LockGlobal(block)), 5), "block");
  platform::UnlockGlobal(block);
  platform::FreeGlobal(block);
}

}  // namespace
}  // namespace quib::test
