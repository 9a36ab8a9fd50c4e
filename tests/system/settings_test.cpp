// What the module says about itself, its settings, its log and the files beside it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;
using testing::StartsWith;

// Checks what an instance does with its settings: it refuses bad ones with a result and a text,
// and otherwise shows them in its remote calls, its queries to the host and its log. Tests that
// change a setting open without instances, set the parameter on the host and only then attach,
// because attaching is when settings are judged. RenamedLibrary runs a copy of the module under
// another name, to check the file name that it reports and the dictionary that it finds beside
// itself.
class Settings : public SystemTest {};
QUIB_AT_EVERY_LEVEL(Settings);

TEST_P(Settings, TheModuleDescribesItself) {
  Open();
  tDLLInfo info{};
  int32_t error = 0;
  ASSERT_TRUE(restaurant().module().InitDll(3, info, error));
  // The unary plus compares promoted copies of the fields, not references to them. The 46 has to
  // agree with the interface info below and with the first line of the log.
  EXPECT_EQ(+info.DLLtype, 3);
  EXPECT_EQ(+info.DLLVersion, 46);
  EXPECT_EQ(info.Description.view(), "QUIB interface");
  EXPECT_EQ(restaurant().module().ServerEvents(1), 0x04143000U);
  EXPECT_EQ(instance().GetInterfaceInfo(-1), "46");
  EXPECT_EQ(instance().GetInterfaceInfo(-3), "20");
}

TEST_P(Settings, BadOnesRefuseTheInstanceUntilTheyAreMended) {
  // A missing server name, a discount code that the host does not have, and one whose discount has
  // Status 0.
  const std::pair<int32_t, Value> cases[] = {
      {kServerNameParameter, ""}, {kDiscountCodeParameter, 999}, {kDiscountCodeParameter, 6}};
  Open({.instances = 0});
  host().SetItem(kDiscounts, {.ident = 34, .code = 6, .properties = {{"Status", 0}}});
  for (const auto& [parameter, value] : cases) {
    // Configure restores good parameters, so each round has just one bad setting, and the attach
    // after the loop succeeds.
    restaurant().Configure(1);
    host().SetOwnParameter(1, parameter, value);
    const Module::Attachment attachment = restaurant().module().TryAttach(1);
    EXPECT_EQ(attachment.result, 13) << parameter;
    EXPECT_FALSE(attachment.instance);
  }
  restaurant().Configure(1);
  restaurant().Attach(1);
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
}

// Host idents are signed, so a discount found by its code may have any ident, -1 included.
TEST_P(Settings, ADiscountCodeNamingANegativeIdentIsGood) {
  for (const int32_t ident : {-1, -7}) {
    SCOPED_TRACE(ident);
    Open({.instances = 0});
    host().SetItem(kDiscounts, {.ident = ident, .code = 61, .properties = {{"Status", 1}}});
    restaurant().Configure(1);
    host().SetOwnParameter(1, kDiscountCodeParameter, 61);
    // A module that used -1 as its mark for "not found" would refuse the first ident here. The
    // general text for 13 means that no setting is blamed.
    ASSERT_EQ(restaurant().module().TryAttach(1).result, 0);
    restaurant().Attach(1);
    EXPECT_EQ(instance().GetErrorMessageFormat(13), "Bad parameters");
    EXPECT_EQ(Price(TypicalOrder()), Replaced(AnnsPricedOrder(), R"(<Discount id="31")",
                                              R"(<Discount id=")" + std::to_string(ident) + '"'));
  }
}

// A refused instance is never handed out. To ask it for the reason, the host must have kept the
// pointer that came with its questions.
TEST_P(Settings, TheErrorTextNamesTheFirstBadOne) {
  const struct {
    const char* server;
    int32_t discount_code;
    // With both settings bad, the server name is named. A code of 0 is not an error, as the
    // discount can then be learnt from a card. When nothing is wrong, the text is the general one.
    const char* text;
  } cases[] = {{"", 999, R"("Ombrix netname" is not specified)"},
               {"", 9, R"("Ombrix netname" is not specified)"},
               {"CARDS", 999, R"("DiscountCode" is incorrect)"},
               {"CARDS", 0, "Bad parameters"},
               {"CARDS", 9, "Bad parameters"}};
  Open({.instances = 0});
  for (const auto& test : cases) {
    host().SetOwnParameter(1, kServerNameParameter, test.server);
    host().SetOwnParameter(1, kDiscountCodeParameter, test.discount_code);
    Ref<IUnknown> kept;
    // The counted reference keeps the instance alive after its refusal. The watcher is taken away
    // before the round ends, because it writes to a local variable of that round.
    host().WatchOwnParameters([&](IUnknown* asking) { kept = Ref<IUnknown>(asking); });
    restaurant().module().TryAttach(1);
    host().WatchOwnParameters(nullptr);
    EXPECT_EQ(Instance(host(), kept).GetErrorMessageFormat(13), test.text);
  }
  // The last case left good settings, so this attach succeeds. The 3 limits the length of the
  // text.
  restaurant().Attach(1);
  EXPECT_EQ(instance().GetErrorMessageFormat(13, 3), "Bad");
  EXPECT_EQ(instance().GetErrorMessageFormat(5), R"(Exception "%s")");
  EXPECT_EQ(instance().GetErrorMessageFormat(12), "");
}

TEST_P(Settings, TheTimeOutGoesWithEveryRemoteCall) {
  // A setting of 0 stands for the default of 60000; 1500 is passed on unchanged.
  for (const auto& [setting, expected] : {std::pair(0, 60000U), std::pair(1500, 1500U)}) {
    Open({.instances = 0});
    restaurant().Configure(1);
    host().SetOwnParameter(1, kTimeoutParameter, setting);
    station().PutOrder(AnnsPricedOrder());
    const auto calls = CallsOf([&] {
      Boolean allow = false;
      restaurant().Attach(1).OnDoOperation(kTill.ident, 420, allow);
    });
    // The count comes first, since the loop below would pass without checking anything if no call
    // was recorded.
    EXPECT_EQ(calls.size(), 6U);
    for (const sim::tramex::Call& call : calls)
      EXPECT_EQ(call.timeout_ms, expected) << call.function;
  }
}

TEST_P(Settings, OnlyALowByteOfOneMeansDiscountsByDishAndOnlyZeroAsksTheHost) {
  const struct {
    int32_t mode;
    bool by_dish;
    int queries;
  } cases[] = {{0, false, 1}, {1, true, 0}, {2, false, 0}, {256, false, 1}, {257, true, 0}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.mode);
    Open({.instances = 0});
    restaurant().Configure(1);
    host().SetOwnParameter(1, kModeParameter, test.mode);
    restaurant().Attach(1);
    int queries = 0;
    host().SetXmlHandler([&](std::string_view) {
      ++queries;
      // An empty answer changes no price, so the result differs from AnnsPricedOrder only when the
      // discounts go by dish.
      return "";
    });
    EXPECT_EQ(Price(TypicalOrder()) != AnnsPricedOrder(), test.by_dish);
    EXPECT_EQ(queries, test.queries);
  }
}

TEST_P(Settings, TheLogHoldsTheStartAndEveryDocumentOfAPricing) {
  const TempFolder folder;
  const std::string path = folder.Path("logs/quib.log");
  Open({.log_path = path});
  const std::string start = ReadWholeFile(path);
  EXPECT_THAT(start, StartsWith("QUIB initialized ver 46, "));
  // The first line break is also the end of the file, so the start writes exactly one line.
  EXPECT_EQ(start.find("\r\n"), start.size() - 2);

  server().PrepareAnswer("<HX9CMD></HX9CMD>");
  Price("<Order></Order>");
  // In order: the order, the row document, the answer and the priced order, each followed by a
  // line break. The module's own documents also begin with one, and empty elements are shortened
  // in them; the answer is logged as it came.
  EXPECT_EQ(ReadWholeFile(path),
            start + "\r\n<Order/>\r\n\r\n<HX9CMD/>\r\n<HX9CMD></HX9CMD>\r\n\r\n<Order/>\r\n");
}

TEST_P(Settings, TheTimerPutsALogOfTenMegabytesAside) {
  const TempFolder folder;
  const std::string path = folder.Path("quib.log");
  Open({.log_path = path});
  EXPECT_EQ(instance().TimerPeriod(), 300000U);
  // Ten megabytes are 10 * 1024 * 1024 = 10485760 bytes. The smaller size must come first: the
  // second round moves the log away, and there would be no file left to resize.
  for (const uintmax_t size : {10485759U, 10485760U}) {
    std::filesystem::resize_file(path, size);
    instance().TimerProc();
    EXPECT_EQ(std::filesystem::exists(folder.Path("quib.tx1")), size == 10485760);
    EXPECT_EQ(std::filesystem::exists(path), size != 10485760);
  }
}

// A copy of the library under a name of its own, so that no other test meets its dictionary.
class RenamedLibrary : public SystemTest {
 protected:
  ~RenamedLibrary() override {
    // With an error code, remove reports a failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove(LibraryCopy::Beside(name_ + ".ENG"), ignored);
  }

  // Writes the dictionary beside the copy, from each text to its translation.
  void WriteDictionary(const std::vector<std::pair<std::string, std::string>>& items) const {
    std::string dictionary = R"(<?xml version="1.0" encoding="utf-8"?>
<Data langName="German" layoutID="00000407" fromCharset="204" toCharset="204">
)";
    for (const auto& [from, to] : items) {
      // The texts go into the attributes unescaped, so they must not contain quotes, ampersands or
      // angle brackets.
      dictionary += "  <Item from=\"" + from + "\" to=\"" + to + "\"/>\n";
    }
    WriteWholeFile(LibraryCopy::Beside(name_ + ".ENG"), dictionary + "</Data>");
  }

  // This must stay the first member: name_ and file_ are initialised from it, and name_ refers to
  // it.
  const LibraryCopy copy_;
  const std::string& name_ = copy_.name();
  const std::string file_ = copy_.file();
};
QUIB_AT_EVERY_LEVEL(RenamedLibrary);

TEST_P(RenamedLibrary, GivesTheCardServerItsFileName) {
  const auto calls = CallsOf([&] {
    Open({.module_name = name_});
    Price(TypicalOrder());
    instance().CheckTransaction(TypicalCheck());
  });
  EXPECT_EQ(calls.size(), 6U);
  for (const sim::tramex::Call& call : calls) {
    // The file name is the last argument of each recorded call, whatever the call is for.
    EXPECT_EQ(call.arguments.back(), sim::tramex::Value::ShortText(file_)) << RequestOf(call);
  }
}

TEST_P(RenamedLibrary, TranslatesErrorsWithTheDictionaryBesideIt) {
  // The second entry is there to show that it is not used: the text of a lock must come out in
  // English although a translation exists.
  WriteDictionary(
      {{"Card was not found", "Karte unbekannt"}, {"Card is temporary locked", "Karte gesperrt"}});
  tInterfaceEventInfo info{};
  const auto error_text = [&] {
    return Thrown([&] { instance().GetCardEventInfo(kTill.ident, "4", info); }).message;
  };
  Open();
  // The module under its usual name does not see this dictionary, so the same error stays in
  // English.
  EXPECT_EQ(error_text(), R"(TVNERR(3813):: Server error "Card was not found"(12))");
  Open({.module_name = name_});
  EXPECT_EQ(error_text(), R"(TVNERR(3813):: Server error "Karte unbekannt"(12))");

  // The text of a lock is the one that is never translated.
  server().PutCard({.code = 4, .lock = 18});
  EXPECT_EQ(instance().GetCardEventInfo(kTill.ident, "4", info), 12);
  EXPECT_EQ(info.ServerErrorText.view(), "Card is temporary locked");
}

// So is what a refusal says of the transactions that got no status.
TEST_P(RenamedLibrary, TranslatesWhatARefusalSaysOfMissingStatuses) {
  WriteDictionary({{"Another chanel already have CAHost access", "Kanal belegt"},
                   {"The card server gave no status. It may have posted: %s", "Ohne Status: %s"}});
  Open({.module_name = name_});
  // The second transaction is refused with 5, and the answer ends after two statuses, so the third
  // and the fourth have none.
  server().JudgeNextPacket({.statuses = {0, 5, 0, 0}});
  for (size_t n = 1; n <= 4; ++n) server().FailCall(n, PacketAnswerEndsAfter(2));
  EXPECT_EQ(Thrown([&] { instance().CheckTransaction(sim::TypicalCheck()); }).message,
            level() < 22 ? R"(TVNERR(3813):: Server error "Kanal belegt"(5))"
                         : "TVNERR(3813):: Server error \"Kanal belegt\r\nOhne Status: kind=1, "
                           "account=501, Sum=-68.40; kind=8, account=501, Sum=68.40\"(5)");
}

}  // namespace
}  // namespace quib::test
