/*
 * Checks how the frame reads from its host: parameters, properties of objects, dictionary items,
 * XML commands and the objects of a check. The fixture installs a simulated host as the callback,
 * and each test fills that host with data and reads it back through HostAccess. Text needs the
 * most care, since the host reports a length that the reader must neither trust nor ignore. When a
 * test ends, the callback is removed and the host must have no references or strings left over, so
 * a reader that forgets to free something fails whichever test it ran in.
 */
#include "host/host_access.h"

#include "host/check_items.h"
#include "host/interface_common.h"
#include "sim/host/check_objects.h"
#include "sim/host/host.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using sim::kMenuGroups;
using sim::kMenuItems;

class HostAccessTest : public testing::Test {
 protected:
  HostAccessTest() { SetCallBack(static_cast<iHX9InterfaceCallBack*>(host_.callback())); }
  // The callback itself counts as a reference, so it has to be removed before counting.
  ~HostAccessTest() override {
    SetCallBack(nullptr);
    EXPECT_EQ(host_.LiveReferences(), 0);
    EXPECT_EQ(host_.LiveStrings(), 0);
  }

  HostAccess access() { return instance_.host(); }

  // One text, through each of the three readers.
  std::vector<std::string> ReadEveryWay(const std::string& text) {
    host_.SetSystemParameter("Text", text);
    host_.SetOwnParameter(4, 2, text);
    const HostObject object = host_.SetItem(1, {.properties = {{"Text", text}}});
    return {access().GetStrSysParameter(0, "Text", "default"), access().GetStrOwnParameter(2),
            access().GetStringProperty(object, "Text", "default")};
  }

  sim::Host host_;
  tInterfaceCommon instance_{InterfaceClass(), 4};
};

// Own parameters belong to an instance: index 0 is set for number 5 only, so instance 4 gets 0 or
// an empty text. A system parameter is likewise found only under the 7 it was stored with.
TEST_F(HostAccessTest, AParameterThatTheHostLacksHasItsDefault) {
  host_.SetSystemParameter("Limit", 5, 7);
  host_.SetOwnParameter(4, 3, -6);
  host_.SetOwnParameter(5, 0, 8);
  EXPECT_EQ(access().GetIntSysParameter(7, "Limit", -1), 5);
  EXPECT_EQ(access().GetIntSysParameter(8, "Limit", -1), -1);
  EXPECT_EQ(access().GetStrSysParameter(8, "Limit", "default"), "default");
  EXPECT_EQ(access().GetIntOwnParameter(3), -6);
  EXPECT_EQ(access().GetIntOwnParameter(0), 0);
  EXPECT_EQ(access().GetStrOwnParameter(0), "");
}

TEST_F(HostAccessTest, ALongTextIsAskedForOnceMore) {
  int calls = 0;
  host_.SetLengthReport([&](int32_t length) { return ++calls, length; });
  // Three readers make three calls while their first buffers suffice. At 257 two of them ask
  // again, giving 5, and at 1025 the third does too, giving 6. Two buffers therefore hold 256
  // bytes and one holds 1024.
  const std::pair<size_t, int> cases[] = {{0, 3}, {256, 3}, {257, 5}, {1024, 5}, {1025, 6}};
  for (const auto& [length, expected_calls] : cases) {
    std::string text(length, 'x');
    // A zero byte in the middle shows that the reported length ends the text, not a terminator.
    if (length > 0) text[length / 2] = '\0';
    calls = 0;
    EXPECT_THAT(ReadEveryWay(text), testing::Each(text));
    EXPECT_EQ(calls, expected_calls) << length;
  }
}

// The length reported first sizes the second buffer, and the second report says how much to take.
// With 2000 and then 1,000,000 only 2000 may be taken, and a negative length counts as empty.
TEST_F(HostAccessTest, NoReportedLengthLeadsOutsideTheBuffer) {
  const std::string text(3000, 'x');
  const std::tuple<int32_t, int32_t, size_t> cases[] = {
      {2000, 1'000'000, 2000}, {2000, -1, 0}, {-1, -1, 0}, {2000, 10, 10}};
  for (const auto& [first, second, taken] : cases) {
    host_.SetLengthReport([reports = std::array{first, second}, call = size_t{0}](int32_t) mutable {
      // A report of 2000 exceeds each first buffer, so each reader calls twice and the alternation
      // stays in step from one reader to the next.
      return reports[call++ % 2];
    });
    EXPECT_THAT(ReadEveryWay(text), testing::Each(text.substr(0, taken)));
  }
}

// Each name but the last is read as a link to the next object, and the last as a text. The objects
// are made from the end backwards because each stores the handle of the next.
TEST_F(HostAccessTest, ADottedPathLeadsFromObjectToObject) {
  const auto link = [](HostObject object) { return static_cast<int64_t>(object); };
  const HostObject c = host_.SetItem(1, {.ident = 3, .properties = {{"C", "end"}}});
  const HostObject b = host_.SetItem(1, {.ident = 2, .properties = {{"B", link(c)}}});
  const HostObject a = host_.SetItem(1, {.ident = 1, .properties = {{"A", link(b)}, {"Nil", 0}}});
  EXPECT_EQ(access().GetStringProperty(a, "A.B.C", "default"), "end");
  // Breaks the path at its first, middle and last name, and at a link that is nil. Each must give
  // the default rather than an error.
  for (const char* path : {"X.B.C", "A.X.C", "A.B.X", "Nil.C"}) {
    EXPECT_EQ(access().GetStringProperty(a, path, "default"), "default") << path;
  }
  EXPECT_EQ(access().GetStringProperty(HostObject::kNil, "C", "default"), "default");
}

// Three items match code 10 before the fourth: one that offers no interface, one with status 0 and
// one with status 3, which is found. An item without a status counts as active, as number 6 shows.
// Lookup by ident ignores the status, so number 5 is still reached that way.
TEST_F(HostAccessTest, OnlyAnActiveItemIsFoundByItsCode) {
  host_.SetItem(kMenuItems, {.ident = 1, .code = 10}, sim::Offers::kNothing);
  host_.SetItem(kMenuItems, {.ident = 2, .code = 10, .properties = {{"Status", 0}}});
  host_.SetItem(kMenuItems, {.ident = 3, .code = 10, .properties = {{"Status", 3}}});
  host_.SetItem(kMenuItems, {.ident = 4, .code = 10});
  host_.SetItem(kMenuItems, {.ident = 5, .code = 20, .properties = {{"Status", -1}}});
  host_.SetItem(kMenuItems, {.ident = 6, .code = 30});
  EXPECT_EQ(access().FindReferentItemByCode(kMenuItems, 10)->GetIdent(), 3);
  EXPECT_EQ(access().FindReferentItemByCode(kMenuItems, 30)->GetIdent(), 6);
  EXPECT_FALSE(access().FindReferentItemByCode(kMenuItems, 20));
  EXPECT_EQ(GetIntProperty(access().FindReferentItem(kMenuItems, 5), "Status", 9), -1);
  EXPECT_EQ(GetIntProperty(access().FindReferentItem(kMenuItems, 1), "Status", 9), 9);
}

// A parent that exists but is a plain item raises, since the data is of the wrong kind. A parent
// that does not exist, an item without one and a missing item pass as an empty reference down the
// chain and end as code 0.
TEST_F(HostAccessTest, AMainParentMustBeAGroup) {
  host_.SetGroup(kMenuGroups, {.ident = 50, .code = 5});
  host_.SetItem(kMenuGroups, {.ident = 51});
  host_.SetItem(kMenuItems, {.ident = 1, .group = 50});
  host_.SetItem(kMenuItems, {.ident = 2, .group = 51});
  host_.SetItem(kMenuItems, {.ident = 3, .group = 52});
  host_.SetItem(kMenuItems, {.ident = 4});
  const auto group_code = [&](int32_t ident) {
    return RefItemCode(
        access().RefItemMainParent(access().FindReferentItem(kMenuItems, ident), kMenuGroups));
  };
  EXPECT_EQ(group_code(1), 5);
  EXPECT_THROW(group_code(2), InvalidCastError);
  for (const int32_t ident : {3, 4, 5}) EXPECT_EQ(group_code(ident), 0) << ident;
}

// The command holds a format mark, a bare ampersand and a byte that is not valid UTF-8. They must
// come back as they were, so the envelope is joined on without formatting, escaping or conversion.
TEST_F(HostAccessTest, AnXmlCommandTravelsUnchangedInItsEnvelope) {
  host_.SetXmlHandler([](std::string_view query) { return std::string(query); });
  EXPECT_EQ(access().ExecuteXML("<A b='%s'>&\xFF</A>"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><HX9Query><A b='%s'>&\xFF</A></HX9Query>");
  host_.SetXmlHandler([](std::string_view) { return ""; });
  EXPECT_EQ(access().ExecuteXML("<A/>"), "");
  host_.SetXmlHandler(nullptr);
  EXPECT_EQ(access().ExecuteXML("<A/>"), "");
}

TEST_F(HostAccessTest, AClosedCheckIsReachedFromItsTwoHandles) {
  // Does not fit 32 bits, so it reveals any step that narrows a value or a default on its way.
  constexpr int64_t kWide = -5'000'000'000;
  host_.SetItem(sim::kDiscounts, {.ident = 3});
  host_.SetItem(sim::kCurrencies, {.ident = 2, .code = 20});
  sim::CheckObjects objects(
      host_,
      {.deleted = true,
       .properties = {{"CheckNum", 15}},
       .sessions = {{.is_printed_check = true},
                    {.lines = {{.ident = 99,
                                .uni = 8,
                                .discounts = {{.dictionary = sim::kDiscounts, .ident = 3}}}}}},
       .pay_lines = {{.currency = 2, .properties = {{"CardNum", "0501"}}}},
       .currency_lines = {{},
                          {.bindings = {{.discount_parts = {{{"BonusSum", 70}}},
                                         .taxes = {{}, {{"Sum", kWide}}}}}}}});
  EXPECT_TRUE(objects.info().ToDelete);
  // Asking an object for an interface it lacks gives an empty reference, not an error. Required is
  // used below where an empty one would make the test pointless.
  EXPECT_FALSE(access().GetObjInterface<iPrintCheckItem>(objects.info().Sessions));

  const auto sessions = Required(access().GetObjInterface<iCheckItemList>(objects.info().Sessions));
  ASSERT_EQ(sessions->iCount(), 2);
  EXPECT_TRUE(Query<iPrintCheckItem>(sessions->iGetItem(0).get()));
  EXPECT_TRUE(Query<iCheckItem>(sessions->iGetItem(1).get()));
  const auto dish = sessions->iGetItem(1)->GetItemListProperty("Lines")->iGetItem(0);
  EXPECT_EQ(dish->iGetRC(), 10);
  EXPECT_EQ(dish->iGetUNI(), 8);
  // The line refers to ident 99, which is in no dictionary, so the reference is empty although the
  // line itself can be read. Its discount, with ident 3, resolves.
  EXPECT_FALSE(dish->iGetRefItem());
  EXPECT_EQ(dish->GetItemListProperty("Discounts")->iGetItem(0)->iGetRefItem()->GetIdent(), 3);
  EXPECT_THROW(dish->GetItemListProperty("Lines"), InvalidCastError);

  const auto check = Required(access().GetObjInterface<iPrintCheckItem>(objects.info().PrintCheck));
  EXPECT_EQ(check->GetIntProperty("CheckNum", 0), 15);
  // The check has no property of this name, so the default returns with its full 64 bits.
  EXPECT_EQ(check->GetIntProperty("seat", kWide), kWide);
  const auto payment = check->iPayLines()->iGetItem(0);
  EXPECT_EQ(payment->iGetRefItem()->GetUserCode(), 20);
  // Read as a number the text "0501" loses its leading zero, while the text reader keeps it. Card
  // numbers must therefore be read as text.
  EXPECT_EQ(payment->GetIntProperty("CardNum", 0), 501);
  EXPECT_EQ(access().GetStringProperty(payment->CheckItemObject(), "CardNum", ""), "0501");

  ASSERT_EQ(check->iCurrLinesCount(), 2);
  // The first currency line was left empty, so this index also shows that the lines keep their
  // order.
  const auto line = Required(Query<iCheckCurrLine>(check->iGetCheckCurrLine(1).get()));
  ASSERT_EQ(line->GetPayBindingCount(), 1);
  EXPECT_EQ(line->iGetPayBinding(0)->iDiscParts()->iGetItem(0)->GetIntProperty("BonusSum", 0), 70);
  EXPECT_EQ(line->iGetPayBinding(0)->iTaxes()->iGetItem(1)->GetIntProperty("Sum", 0), kWide);
}

}  // namespace
}  // namespace quib
