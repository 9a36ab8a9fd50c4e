// The frame as a real library, reached only through its exports.

#include "foundation/self_name.h"
#include "platform/no_destructor.h"
#include "sim/host/module.h"
#include "tests/host/probe/probe.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Thrown;

constexpr const char* kOrder =
    R"(<Order><Session><Dish id="5" quantity="1500"/></Session></Order>)";
// The price comes from the menu item that the fixture gives the host. Quantities are in
// thousandths, so 1500 of a dish at 200 amount to 1500 * 200 / 1000 = 300.
constexpr const char* kCalculated =
    R"(<HX9QueryResult Status="Ok"><Order><Session><Dish id="5" quantity="1500" price="200")"
    R"( amount="300"/></Session></Order></HX9QueryResult>)";

bool IsLoaded(const std::string& name) {
  return platform::FindLoadedLibrary(name) != InstanceHandle::kNone;
}

// Loads the probe library afresh for each test and checks afterwards that it can be unloaded. The
// host is declared before the module because the module calls back into it as long as it is
// loaded.
class ProbeTest : public testing::Test {
 protected:
  ProbeTest() { host_.SetItem(sim::kMenuItems, {.ident = 5, .properties = {{"Price", 200}}}); }
  // The locals of the test body are gone by now, so no instance should hold the library. Resetting
  // the module must unload it, and only then can the host's references and strings be counted, as
  // the library keeps its callback until the end.
  void TearDown() override {
    EXPECT_TRUE(IsLoaded("probe"));
    module_.reset();
    EXPECT_FALSE(IsLoaded("probe"));
    EXPECT_EQ(host_.LiveReferences(), 0);
    EXPECT_EQ(host_.LiveStrings(), 0);
  }

  // The order is both input and output: the call replaces the text in the request with the
  // calculated one.
  static std::string Calculate(const sim::Instance& instance) {
    sim::SimpleTransactionRequest request{.card = "1", .order = kOrder};
    EXPECT_EQ(instance.SimpleTransaction(request), 0);
    return request.order;
  }

  sim::Host host_;
  std::optional<sim::Module> module_{std::in_place, host_, "probe"};
};

// The structure is filled with 0xAA so that a write to a wrong place shows. Six bytes may change,
// from offset 8: the type 3 in four bytes and the version 1 in two, low byte first. Types 0 and 3
// are accepted. Others set the error to 114 and leave the structure alone, while success leaves
// the error at 55.
TEST_F(ProbeTest, InitDllWritesOnlyTheTypeAndTheVersion) {
  const std::string untouched(sizeof(tDLLInfo), '\xAA');
  std::string described = untouched;
  described.replace(8, 6, test::Hex("03 00 00 00 | 01 00"));
  for (const int32_t type : {0, 3, 1, -1}) {
    const bool suits = type == 0 || type == 3;
    std::string bytes = untouched;
    int32_t error = 55;
    EXPECT_EQ(module_->InitDll(type, *reinterpret_cast<tDLLInfo*>(bytes.data()), error), suits);
    EXPECT_EQ(error, suits ? 55 : 114);
    EXPECT_EQ(bytes, suits ? described : untouched);
  }
  EXPECT_EQ(module_->ServerEvents(9), 0x04143000U);
  EXPECT_EQ(module_->ClientEvents(9), 0U);
}

// An instance that overrides nothing must still answer each call. The values set beforehand,
// "held" and 0x55, would reveal a default that writes to an output it has no answer for.
TEST_F(ProbeTest, EveryHostMethodHasItsDefault) {
  const sim::Instance plain = module_->Attach(test::kPlainInstance);
  tInterfaceEventInfo card{};
  std::string add_info = "held";
  Boolean allow;
  // Neither 0 nor 1, so a default that stored either truth value would be noticed.
  allow.byte = 0x55;

  EXPECT_THAT(plain.GetLastErrorParams(), testing::ElementsAre("", "", "", "", ""));
  EXPECT_EQ(plain.TimerPeriod(), 0U);
  plain.TimerProc();
  EXPECT_EQ(plain.GetCardEventInfo(1, "7", card), 2);
  EXPECT_EQ(plain.GetCardAddInfo(1, citImage, "7", add_info), 2);
  EXPECT_EQ(add_info, "held");
  EXPECT_EQ(plain.SetCardAddInfo(1, citImage, "7", "text"), 0);
  EXPECT_EQ(plain.OnDoOperation(1, 420, allow), 0);
  EXPECT_EQ(allow.byte, 0x55);
  plain.OnError({});
  EXPECT_EQ(plain.SetInterfaceInfo(iiAbout, "text"), 2);
  EXPECT_EQ(plain.CloseCashShift({}), 2);
  EXPECT_EQ(plain.CloseCommonShift({}), 2);
  EXPECT_EQ(plain.PayTransaction({}), 2);
  EXPECT_EQ(plain.CheckTransaction({}), 2);
  plain.OnSaveObject(HostObject::kNil);
  EXPECT_EQ(plain.OnPrintDocument({}), 2);
}

// The size limits what is copied, so 8 cuts the pattern inside its first word. A negative size
// raises for code 5, which has a pattern, but code 13 gives an empty text with the same size.
TEST_F(ProbeTest, AnErrorPatternIsCutToItsBuffer) {
  const sim::Instance plain = module_->Attach(test::kPlainInstance);
  EXPECT_EQ(plain.GetErrorMessageFormat(5), "Exception \"%s\"");
  EXPECT_EQ(plain.GetErrorMessageFormat(5, 8), "Exceptio");
  EXPECT_EQ(plain.GetErrorMessageFormat(5, 0), "");
  EXPECT_EQ(plain.GetErrorMessageFormat(13, -1), "");
  EXPECT_EQ(Thrown([&] { plain.GetErrorMessageFormat(5, -1); }).class_name, "RangeError");
}

// An answer of "held" means that the module wrote nothing and the caller's text survived. The
// negative number -12 must come back as it was given at the attach.
TEST_F(ProbeTest, TellsAboutItselfAndNamesItsOwnFile) {
  const sim::Instance plain = module_->Attach(-12);
  const std::pair<int32_t, std::string> answers[] = {
      {-1, "1"},    {-2, "held"}, {-3, "20"},   {-4, platform::kIsWin32 ? "probe.dll" : "probe.so"},
      {-6, "held"}, {-7, "-12"},  {-8, "held"}, {1, "held"}};
  for (const auto& [type, answer] : answers) {
    EXPECT_EQ(plain.GetInterfaceInfo(type, "held"), answer) << type;
  }
  // The same code, linked into this program, names the program.
  EXPECT_EQ(GetModuleSelfName(), platform::kIsWin32 ? "host_test.exe" : "host_test");
  EXPECT_THAT(GetModuleSelfPathName(),
              testing::EndsWith(platform::kIsWin32 ? "\\bin\\host_test.exe" : "/bin/host_test"));
}

TEST_F(ProbeTest, AnInstanceAnswersOnlyTheInterfacesOfItsClass) {
  const sim::Instance plain = module_->Attach(test::kPlainInstance);
  const sim::Instance working = module_->Attach(test::kWorkingInstance);
  for (const char* identity :
       {"00000000-0000-0000-C000-000000000046", "5933B90E-9456-4043-B2A9-AF8A99304CBA",
        "F19A906B-DD03-46EB-9913-CB2F931F746F"}) {
    EXPECT_TRUE(plain.Query(identity)) << identity;
  }
  EXPECT_FALSE(plain.Query("AFAE1E53-2431-4447-9C85-0866A28E2563"));
  // Differs from the supported identity in its last digit only, so the whole identity has to be
  // compared.
  EXPECT_FALSE(working.Query("AFAE1E53-2431-4447-9C85-0866A28E2564"));
  const Ref<IUnknown> simple = working.Query("AFAE1E53-2431-4447-9C85-0866A28E2563");
  // COM requires that asking for IUnknown gives the same pointer through any interface of an
  // object, as hosts compare objects that way.
  EXPECT_EQ(Query<IUnknown>(simple.get()), Query<IUnknown>(working.intf()));
}

// The request names no card, so the module raises. The code and the text must survive the way
// across the library's boundary, and the same instance must still calculate a proper order
// afterwards.
TEST_F(ProbeTest, AnExceptionReachesTheHostWithItsCodeAndText) {
  const sim::Instance working = module_->Attach(test::kWorkingInstance);
  sim::SimpleTransactionRequest request{.order = kOrder};
  const ExceptionDescription thrown = Thrown([&] { working.SimpleTransaction(request); });
  EXPECT_EQ(thrown.code, test::kNoCardCode);
  EXPECT_EQ(thrown.class_name, "ProcessErrorException");
  EXPECT_EQ(thrown.message, "TVNERR(4002):No card");
  EXPECT_EQ(Calculate(working), kCalculated);
}

// Lets the first host call fail, then the second, and so on, until a run completes without
// reaching the failing call. Each place where the module calls the host is thereby tried once as a
// point of failure.
TEST_F(ProbeTest, WhatTheHostRaisesInAnyCallComesBackAsItselfAndLeavesNothingHeld) {
  int64_t failing = 1;
  for (;; ++failing) {
    SCOPED_TRACE(failing);
    sim::SimpleTransactionRequest request{.card = "1", .order = kOrder};
    std::optional<sim::Instance> working;
    host_.RaiseOnCall(failing);
    try {
      working = module_->Attach(test::kWorkingInstance);
      working->SimpleTransaction(request);
      ASSERT_FALSE(host_.FaultFired());
      break;
    } catch (const sim::HostFault&) {
      EXPECT_TRUE(host_.FaultFired());
    }
    // A failed transaction must not leave a half-written order in the request. The calculation
    // that follows shows that the module still works.
    EXPECT_EQ(request.order, kOrder);
    EXPECT_EQ(Calculate(module_->Attach(test::kWorkingInstance)), kCalculated);
    // The one reference left is the callback, which the module keeps between calls.
    EXPECT_EQ(host_.LiveReferences(), 1);
    EXPECT_EQ(host_.LiveStrings(), 0);
  }
  // Guards the loop itself: had it ended early, hardly any failure would have been tried. At least
  // eight calls must have failed.
  EXPECT_GT(failing, 8);
}

// Each round replaces the callback, and may meet an instance that another thread is destroying.
TEST_F(ProbeTest, EightThreadsAttachWorkAndRelease) {
  // The plain instance has the same number in all threads, so they compete for one registry entry,
  // while each thread has its own number for the working one.
  test::OnThreads(8, [&](int thread) {
    for (int round = 0; round < 200; ++round) {
      const sim::Instance shared = module_->Attach(test::kPlainInstance);
      EXPECT_EQ(shared.GetInterfaceInfo(iiNumber), "1");
      EXPECT_EQ(Calculate(module_->Attach(test::kWorkingInstance + thread)), kCalculated);
    }
  });
}

TEST(Library, ALiveInstanceKeepsItLoadedAfterDoneDll) {
  static NoDestructor<sim::Host> host;  // The library never lets go of its callback.
  // The module object is a temporary and is gone at the end of this statement, so from here on
  // only the instance keeps the library loaded. A library of another name is used because it stays
  // loaded, which would upset the checks on "probe".
  const sim::Instance survivor = sim::Module(*host, "probe_twin").Attach(test::kPlainInstance);
  ASSERT_TRUE(IsLoaded("probe_twin"));
  EXPECT_EQ(survivor.GetInterfaceInfo(iiNumber), "1");
  // The registry has forgotten it.
  EXPECT_NE(sim::Module(*host, "probe_twin").Attach(test::kPlainInstance).intf(), survivor.intf());
}

// The card server is nowhere to be found, which must not keep the module from attaching.
TEST(Library, QuibLoadsAttachesAnswersWhatItInheritsAndUnloads) {
  sim::Host host;
  host.SetOwnParameter(1, 0, "NOWHERE");
  std::optional<sim::Module> module(host);
  EXPECT_TRUE(IsLoaded("QUIB"));
  EXPECT_EQ(module->TryAttach(1, 21).result, 3);
  {
    // The inner block ends the instance before the module is reset. An instance still alive would
    // keep the library loaded and fail the check below.
    const sim::Instance quib = module->Attach(1);
    EXPECT_EQ(quib.GetInterfaceInfo(iiProtocolVersion), "20");
    EXPECT_EQ(quib.GetInterfaceInfo(iiDLLName), platform::kIsWin32 ? "QUIB.dll" : "QUIB.so");
    EXPECT_EQ(quib.GetInterfaceInfo(iiNumber), "1");
    EXPECT_EQ(quib.GetInterfaceInfo(iiReceiptXMLFormat, "held"), "held");
    EXPECT_EQ(quib.GetErrorMessageFormat(ierException), "Exception \"%s\"");
    EXPECT_THAT(quib.GetLastErrorParams(), testing::ElementsAre("", "", "", "", ""));
    quib.OnError({});
    EXPECT_EQ(quib.SetInterfaceInfo(iiAbout, "text"), 2);
    EXPECT_EQ(quib.CloseCashShift({}), 2);
    EXPECT_EQ(quib.CloseCommonShift({}), 2);
    EXPECT_EQ(quib.PayTransaction({}), 2);
    quib.OnSaveObject(HostObject::kNil);
    EXPECT_EQ(quib.OnPrintDocument({}), 2);
    EXPECT_TRUE(quib.Query("AFAE1E53-2431-4447-9C85-0866A28E2563"));
  }
  module.reset();
  EXPECT_FALSE(IsLoaded("QUIB"));
  EXPECT_EQ(host.LiveReferences(), 0);
}

}  // namespace
}  // namespace quib
