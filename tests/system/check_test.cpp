// Closed and deleted checks, as they reach the card server's ledger.
#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "platform/locale.h"
#include "sim/faults32/control.h"
#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;

constexpr uint8_t kPayment = 1;
constexpr uint8_t kDiscount = 2;
constexpr uint8_t kPaymentVoid = 4;
constexpr uint8_t kDiscountVoid = 5;
constexpr uint8_t kBonus = 7;
constexpr uint8_t kSales = 8;

// An entry of the ledger without what all those of a check share: account, kind, sum.
using Posting = std::tuple<int32_t, int, int64_t>;
using Postings = std::vector<Posting>;

Check CheckOf(std::vector<CheckLine> lines, std::vector<PayLine> pay_lines = {}) {
  return {.station = kTill.ident,
          .properties = {{"CheckNum", 15}},
          .sessions = {{.lines = std::move(lines)}},
          .pay_lines = std::move(pay_lines)};
}

CheckLine AnnsDiscount(int64_t amount) { return LoyaltyLine(5, 1001, 501, amount); }
PayLine AnnPays(int64_t sum, int32_t currency = kCardMoney) {
  return CardPayment(currency, 1001, 501, sum);
}

template <class Line>
Line With(Line line, const std::string& property, Value value) {
  line.properties[property] = std::move(value);
  return line;
}

Check Deleted(Check check) {
  check.deleted = true;
  return check;
}

Properties Vat(int rate, int64_t sum) { return {{"Sifr", 1}, {"TaxRate", rate}, {"Sum", sum}}; }

std::vector<VatSum> VatTable(std::vector<VatSum> used) {
  used.resize(8);
  return used;
}

class Checks : public SystemTest {
 protected:
  Checks() { Open(); }

  // The entries that the check adds.
  std::vector<LedgerEntry> Post(const Check& check) {
    const auto before = std::ssize(server().Entries());
    EXPECT_EQ(instance().CheckTransaction(check), 0);
    const std::vector<LedgerEntry> entries = server().Entries();
    return {entries.begin() + before, entries.end()};
  }

  Postings Posted(const Check& check) {
    Postings postings;
    for (const LedgerEntry& entry : Post(check)) {
      postings.emplace_back(entry.account, entry.kind, entry.sum);
    }
    return postings;
  }

  // Describes what the check raises, and expects that no packet was sent.
  ExceptionDescription Refusal(const Check& check) {
    ExceptionDescription thrown;
    EXPECT_THAT(RequestsOf([&] { thrown = Thrown([&] { instance().CheckTransaction(check); }); }),
                testing::Not(testing::Contains("packet")));
    return thrown;
  }

  // An entry of the typical check.
  LedgerEntry Entry(uint16_t packet, uint8_t kind, int64_t sum, std::vector<VatSum> vat = {}) {
    return {.account = 501,
            .kind = kind,
            .sum = sum,
            .restaurant = 12,
            .date = 45000,
            .unit = 3,
            .check = 15,
            .packet_number = packet,
            .card_code = OnTheWire(1001),
            .vat = std::move(vat)};
  }

  std::optional<int64_t> OnTheWire(int64_t card) const {
    return level() < 29 ? std::nullopt : std::optional(card);
  }

  static std::string Whole(const std::string& units) {
    return units + platform::DecimalSeparator() + "00.";
  }
};
QUIB_AT_EVERY_LEVEL(Checks);

TEST_P(Checks, TheTypicalOneClosedAndDeleted) {
  EXPECT_EQ(RequestsOf([&] { Post(TypicalCheck()); }), (Lines{"card", "packet"}));
  EXPECT_EQ(server().LastCardQuery().unit, 3);
  Post(Deleted(TypicalCheck()));
  EXPECT_EQ(server().Entries(), (std::vector{
                                    Entry(1, kBonus, 342),
                                    Entry(1, kDiscount, -760),
                                    Entry(1, kPayment, -6840),
                                    Entry(1, kSales, 6840, VatTable({{1140, 20}})),
                                    Entry(2, kBonus, -342),
                                    Entry(2, kDiscountVoid, 760),
                                    Entry(2, kPaymentVoid, 6840),
                                    Entry(2, kSales, -6840, VatTable({{-1140, 20}})),
                                }));
}

TEST_P(Checks, TheStationMayPreferTheDateOfItsShift) {
  host().SetSystemParameter("#SYS#CurrentShiftDate", 44999, kTill.ident);
  EXPECT_EQ(Post(TypicalCheck()).at(0).date, 45000);
  host().SetSystemParameter("WBXUseCurrentLogicDate", 1, kTill.ident);
  EXPECT_EQ(Post(TypicalCheck()).at(0).date, 44999);
}

TEST_P(Checks, OnlyTheDiscountsOfThisInterfaceAndSeatArePosted) {
  const struct {
    const char* property;
    Value value;
    bool posted;
  } cases[] = {{"ChargeSource", 7, true},  {"ChargeSource", 261, true}, {"ChargeSource", 0, false},
               {"ChargeSource", 6, false}, {"MInterface", 78, false},   {"CardCode", "", false}};
  const Postings posted{{501, kDiscount, -100}, {501, kSales, 0}};
  for (const auto& test : cases) {
    EXPECT_EQ(Posted(CheckOf({With(AnnsDiscount(-100), test.property, test.value)})),
              test.posted ? posted : Postings())
        << test.property;
  }

  const std::optional<int> none;
  const std::tuple<std::optional<int>, std::optional<int>, bool> seats[] = {
      {2, 2, true},       {2, 3, false},    {0, 3, true},    {2, 0, true},
      {none, none, true}, {none, 3, false}, {2, none, false}};
  for (const auto& [of_line, of_check, is_posted] : seats) {
    Check check =
        CheckOf({of_line ? With(AnnsDiscount(-100), "seat", *of_line) : AnnsDiscount(-100)});
    if (of_check) check.properties["seat"] = *of_check;
    EXPECT_EQ(Posted(check), is_posted ? posted : Postings());
  }
}

TEST_P(Checks, OnlyCardPaymentsOfThisInterfaceArePostedAndWithoutASalesRecord) {
  EXPECT_EQ(Posted(CheckOf({}, {AnnPays(1), With(AnnPays(2), "PayLineType", 6), AnnPays(0)})),
            (Postings{{501, kPayment, -1}, {501, kPayment, -2}, {501, kPayment, 0}}));

  // A check that is none of the module's business closes even without a card server.
  server().GoDown();
  const Check foreign = CheckOf(
      {With(AnnsDiscount(-100), "MInterface", 78)},
      {With(AnnPays(1), "PayLineType", 1), With(AnnPays(1), "CardNum", 0), AnnPays(1, kCash)});
  EXPECT_EQ(RequestsOf([&] { Post(foreign); }), Lines());
}

TEST_P(Checks, DishDiscountsEnterEveryDiscountLineWithTheSameSign) {
  const auto on_dish = [](int32_t ident, int64_t amount, int state) {
    return CheckLine{.dictionary = kDiscounts,
                     .ident = ident,
                     .properties = {{"CalcAmount", amount}, {"State", state}}};
  };
  host().SetItem(kDiscounts, {.ident = 35, .properties = {{"TransactionCode", 20}}});
  CheckLine configured = AnnsDiscount(-2000);
  configured.ident = 35;
  Check check = CheckOf({AnnsDiscount(-1000), configured});
  check.sessions.push_back(
      {.lines = {{.discounts = {on_dish(31, -10, 1), on_dish(31, -500, 3), on_dish(32, -700, 1)}},
                 {.discounts = {on_dish(31, -1, 6)}},
                 {.dictionary = kBonusTypes, .discounts = {on_dish(31, -900, 1)}}}});
  EXPECT_EQ(Posted(check), (Postings{{501, kDiscount, -1011}, {501, 20, -2011}, {501, kSales, 0}}));
  EXPECT_EQ(Posted(Deleted(check)),
            (Postings{{501, kDiscountVoid, 989}, {501, 20, -1989}, {501, kSales, 0}}));
}

TEST_P(Checks, BonusesAndPaymentsMayHaveKindsOfTheirOwn) {
  host().SetItem(kBonusTypes, {.ident = 42, .properties = {{"TransactionCode", 21}}});
  host().SetItem(kCurrencies,
                 {.ident = 4, .properties = {{"MInterface", 77}, {"OBPayTransaction", 22}}});
  const auto bonus_line = [](int32_t uni, int32_t type) {
    return With(LoyaltyLine(uni, 1001, 501, 0), "BonusType", type);
  };
  const auto part = [](int32_t uni, int64_t sum) {
    return Properties{{"DiscLineUNI", uni}, {"BonusSum", sum}};
  };
  Check check =
      CheckOf({bonus_line(1, 42), bonus_line(2, 999), bonus_line(3, 42), bonus_line(4, 0)},
              {AnnPays(300, 4)});
  check.currency_lines = {
      {.currency = kCash,
       .bindings = {{.discount_parts = {part(1, 100), part(3, 5), part(4, 9)}},
                    {.discount_parts = {part(1, 20), {{"BonusSum", 7000}}}}}},
      {.currency = 4, .bindings = {{.discount_parts = {part(1, 3), part(2, 8), part(3, -5)}}}}};
  const Posting zero{501, kDiscount, 0};
  EXPECT_EQ(Posted(check), (Postings{{501, 21, 123},
                                     zero,
                                     {501, kBonus, 8},
                                     zero,
                                     zero,
                                     zero,
                                     {501, 22, -300},
                                     {501, kSales, 0}}));
  EXPECT_THAT(Posted(Deleted(check)),
              testing::IsSupersetOf({Posting{501, 21, -123}, Posting{501, 22, 300}}));
}

TEST_P(Checks, ADeletedCheckKeepsItsDiscountWhileAnotherClosedCheckStands) {
  // A discount of a kind of its own is taken back all the same, and keeps its sign.
  host().SetItem(kDiscounts, {.ident = 35, .properties = {{"TransactionCode", 20}}});
  CheckLine configured = LoyaltyLine(6, 1001, 501, -100);
  configured.ident = 35;
  const struct {
    int state;
    int number;
    bool is_check;
    bool keeps_discount;
  } cases[] = {
      {6, 14, true, true}, {6, 15, true, false}, {7, 14, true, false}, {6, 14, false, false}};
  for (const auto& test : cases) {
    Check check = Deleted(TypicalCheck());
    check.sessions[0].lines.push_back(configured);
    check.sessions.push_back({.properties = {{"State", test.state}, {"CheckNum", test.number}},
                              .is_printed_check = test.is_check});
    Postings expected{
        {501, kBonus, -342}, {501, 20, -100}, {501, kPaymentVoid, 6840}, {501, kSales, -6840}};
    if (!test.keeps_discount) expected.insert(expected.begin() + 1, {501, kDiscountVoid, 760});
    EXPECT_EQ(Posted(check), expected);
  }
}

TEST_P(Checks, PaymentsAreHeldAgainstTheLimitOfTheirSubAccount) {
  for (const int sub_account : {1, 8, 9, 256}) {
    host().SetItem(kCurrencies,
                   {.ident = 100 + sub_account,
                    .properties = {{"MInterface", 77}, {"OBSubAccount", sub_account}}});
  }
  Card ann = KnownCard(kAnnsCard);
  ann.sub_sums[6] = 800;
  server().PutCard(ann);
  const Check at_the_limits =
      CheckOf({AnnsDiscount(-1000)},
              {AnnPays(10000), AnnPays(2000, kCardGifts), AnnPays(5000, 101), AnnPays(800, 108)});
  EXPECT_EQ(RequestsOf([&] { Post(at_the_limits); }), (Lines{"card", "packet"}));

  const std::pair<int32_t, const char*> limits[] = {
      {kCardMoney, "150"}, {101, "150"}, {kCardGifts, "20"}, {108, "8"}, {109, "0"}};
  for (const auto& [currency, limit] : limits) {
    Check above = at_the_limits;
    above.pay_lines.push_back(AnnPays(1, currency));
    const ExceptionDescription refusal = Refusal(above);
    EXPECT_EQ(refusal.code, 2142);
    EXPECT_EQ(refusal.message, R"(TVNERR(2142):Personal limit for "Ann" = )" + Whole(limit));
    EXPECT_EQ(Post(Deleted(above)).size(), 7U);
  }
  EXPECT_EQ(Refusal(CheckOf({}, {AnnPays(1, 356)})).class_name, "RangeError");

  host().SetSystemParameter("OBDefaultSubAccount", 2, kTill.ident);
  EXPECT_THAT(Refusal(CheckOf({}, {AnnPays(1000), AnnPays(1001, kCardGifts)})).message,
              testing::EndsWith("= " + Whole("20")));
}

TEST_P(Checks, EachCardsDiscountsAreHeldAgainstItsOwnLimit) {
  const auto with_bobs = [](int64_t second) {
    return CheckOf({LoyaltyLine(1, 1002, 502, -3000), AnnsDiscount(-9000000),
                    LoyaltyLine(2, 1002, 502, second)});
  };
  EXPECT_EQ(RequestsOf([&] { Post(with_bobs(-1000)); }), (Lines{"card", "card", "packet"}));
  const ExceptionDescription refusal = Refusal(with_bobs(-1001));
  EXPECT_EQ(refusal.code, 2074);
  EXPECT_EQ(refusal.message, R"(TVNERR(2074):Personal discount limit for "Bob" = )" + Whole("40"));
  Post(Deleted(with_bobs(-1001)));
  EXPECT_EQ(RequestsOf([&] { Post(CheckOf({AnnsDiscount(0)})); }), Lines{"packet"});
}

TEST_P(Checks, ALimitHoldsEvenWhenTheErrorLibraryDoesNotAskToRaise) {
  sim::faults32::LoseRaiseMarks(true);
  EXPECT_EQ(Refusal(CheckOf({}, {AnnPays(15001)})).code, 2142);
  sim::faults32::LoseRaiseMarks(false);
}

TEST_P(Checks, TheSalesRecordAddsUpVatByRoundedRate) {
  host().SetItem(kCurrencies, {.ident = 4, .properties = {{"IgnoreInWBXSales", 1}}});
  Check check = CheckOf({AnnsDiscount(0)});
  check.currency_lines = {
      {.currency = kCash,
       .properties = {{"BasicSum", 1000}},
       .bindings = {{.taxes = {Vat(1800, 100), Vat(1049, 20)}},
                    {.taxes = {Vat(1750, 3), {{"Sifr", 2}, {"TaxRate", 1800}, {"Sum", 7000}}}}}},
      {.currency = kCardMoney, .properties = {{"BasicSum", 200}}},
      {.currency = 4,
       .properties = {{"BasicSum", 30}},
       .bindings = {{.taxes = {Vat(0, 1), Vat(200, 2), Vat(300, 3), Vat(400, 4), Vat(500, 5),
                               Vat(600, 6), Vat(700, 7), Vat(1000, 9)}}}}};
  const LedgerEntry sales = Post(check).at(1);
  EXPECT_EQ(sales.sum, 1200);
  EXPECT_EQ(sales.vat,
            VatTable({{103, 18}, {29, 10}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
}

TEST_P(Checks, EveryAccountGetsASalesRecordWithTheCardThatBroughtIt) {
  Check check = CheckOf(
      {LoyaltyLine(1, 1002, 502, 0), LoyaltyLine(2, 1001, 501, 0), LoyaltyLine(3, 1001, 601, 0),
       LoyaltyLine(4, 1002, 502, 0), LoyaltyLine(5, 1009, 0, 0)},
      {CardPayment(kCardMoney, 1002, 602, 0)});
  check.currency_lines = {{.currency = kCash, .properties = {{"BasicSum", 900}}}};
  using Sale = std::tuple<int32_t, int64_t, std::optional<int64_t>, size_t>;
  const auto sales_of = [&](const Check& closed) {
    std::vector<Sale> sales;
    for (const LedgerEntry& entry : Post(closed)) {
      if (entry.kind != kSales) continue;
      sales.emplace_back(entry.account, entry.sum, entry.card_code, entry.vat.size());
    }
    return sales;
  };
  EXPECT_EQ(sales_of(check), (std::vector<Sale>{{502, 900, OnTheWire(1002), 8},
                                                {501, 900, OnTheWire(1001), 0},
                                                {601, 900, OnTheWire(1001), 0},
                                                {0, 900, OnTheWire(1009), 0}}));

  // Of the cards that came with an account, paying ones too, the record names the lowest code.
  EXPECT_EQ(sales_of(CheckOf({LoyaltyLine(1, 1002, 501, 0), LoyaltyLine(2, 1009, 0, 0),
                              LoyaltyLine(3, 1008, 0, 0)},
                             {CardPayment(kCardMoney, 1001, 501, 0)})),
            (std::vector<Sale>{{501, 0, OnTheWire(1001), 8}, {0, 0, OnTheWire(1008), 0}}));
}

TEST_P(Checks, APacketThatFailsInPartIsTakenBack) {
  server().JudgeNextPacket({.statuses = {0, 0, 18, 0}});
  EXPECT_EQ(Thrown([&] { Post(TypicalCheck()); }).message,
            R"(TVNERR(3813):: Server error "Card is temporary locked"(18))");
  const std::vector taken_back{Entry(1, kBonus, 342),
                               Entry(1, kDiscount, -760),
                               Entry(1, kSales, 6840, VatTable({{1140, 20}})),
                               Entry(1, kSales, -6840, VatTable({{-1140, 20}})),
                               Entry(1, kDiscount, 760),
                               Entry(1, kBonus, -342)};
  EXPECT_EQ(server().Entries(), level() < 22 ? std::vector<LedgerEntry>() : taken_back);

  const uint8_t status = level() < 29 ? 1 : 12;
  server().JudgeNextPacket({.statuses = {status, 0, status, 0}});
  EXPECT_THAT(Thrown([&] { Post(TypicalCheck()); }).message,
              testing::HasSubstr(level() < 22 ? "\"Protocol version not supported\"(1)"
                                              : "\"\r\nExternal transaction execution error "
                                                "(kind=7, account=501, Sum=3.42; "
                                                "kind=1, account=501, Sum=-68.40)\""));
  EXPECT_EQ(server().CurrentBalances(), Balances());
  EXPECT_EQ(Post(TypicalCheck()).size(), 4U);
}

// A rollback that the card server refuses in part leaves that part posted, and the operator is
// told which: closing the check again would post it twice.
TEST_P(Checks, ACheckThatFailsInPartWithItsRollbackRefused) {
  server().JudgeNextPacket({.statuses = {0, 0, 18, 0}});
  server().JudgeTransactions([](const LedgerEntry& entry) -> uint8_t {
    return entry.kind == kDiscount && entry.sum > 0 ? 19 : 0;
  });
  sim::faults32::StartRecording();
  const ExceptionDescription refusal = Thrown([&] { Post(TypicalCheck()); });
  std::vector<std::string> logged;
  for (const sim::faults32::Report& report : sim::faults32::StopRecording()) {
    if (report.info.Code == 3820) logged.push_back(report.text);
  }
  server().JudgeTransactions(nullptr);
  Post(TypicalCheck());

  // The rollback took a packet number of its own.
  const uint16_t again = level() < 22 ? 2 : 3;
  const std::vector posted_again{Entry(again, kBonus, 342), Entry(again, kDiscount, -760),
                                 Entry(again, kPayment, -6840),
                                 Entry(again, kSales, 6840, VatTable({{1140, 20}}))};
  EXPECT_EQ(refusal.code, 3813);
  if (level() < 22) {
    EXPECT_EQ(refusal.message, R"(TVNERR(3813):: Server error "Card is temporary locked"(18))");
    EXPECT_THAT(logged, testing::IsEmpty());
    EXPECT_EQ(server().Entries(), posted_again);
    return;
  }
  EXPECT_EQ(refusal.message,
            "TVNERR(3813):: Server error \"Card is temporary locked\r\n"
            "The rollback did not go through. Still posted: kind=2, account=501, Sum=-7.60\"(18)");
  EXPECT_THAT(logged, testing::ElementsAre("WBX: The rollback did not go through. Still posted: "
                                           "kind=2, account=501, Sum=-7.60, check=15"));
  std::vector ledger{Entry(1, kBonus, 342), Entry(1, kDiscount, -760),
                     Entry(1, kSales, 6840, VatTable({{1140, 20}})),
                     Entry(1, kSales, -6840, VatTable({{-1140, 20}})), Entry(1, kBonus, -342)};
  ledger.insert(ledger.end(), posted_again.begin(), posted_again.end());
  EXPECT_EQ(server().Entries(), ledger);
}

// Transactions that the answer gives no status are not taken back, as the protocol counts them as
// posted. The refusal names them, so that the cashier does not close the check again over them.
TEST_P(Checks, ARefusalNamesWhatTheServerMayHavePosted) {
  server().JudgeNextPacket({.statuses = {0, 5, 0, 0}});
  for (size_t n = 1; n <= 4; ++n) server().FailCall(n, PacketAnswerEndsAfter(2));
  const std::string refusal = Thrown([&] { instance().CheckTransaction(TypicalCheck()); }).message;
  if (level() < 22) {
    // The packet is posted whole or not at all.
    EXPECT_EQ(refusal,
              R"(TVNERR(3813):: Server error "Another chanel already have CAHost access"(5))");
    EXPECT_TRUE(server().Entries().empty());
    return;
  }
  EXPECT_EQ(refusal,
            "TVNERR(3813):: Server error \"Another chanel already have CAHost access\r\n"
            "The card server gave no status. It may have posted: kind=1, account=501, Sum=-68.40; "
            "kind=8, account=501, Sum=68.40\"(5)");
  EXPECT_EQ(server().Entries(),
            (std::vector{Entry(1, kBonus, 342), Entry(1, kPayment, -6840),
                         Entry(1, kSales, 6840, VatTable({{1140, 20}})), Entry(1, kBonus, -342)}));
}

// The 3813 text is the host's only word of what stays posted, and the error library keeps 255
// characters of it. What a failed rollback surely left posted comes before what got no status.
TEST_P(Checks, ARefusalNamesWhatAFailedRollbackLeftPostedBeforeWhatGotNoStatus) {
  server().JudgeNextPacket({.statuses = {0, 5}});
  server().JudgeTransactions([](const LedgerEntry& entry) -> uint8_t {
    return entry.kind == kBonus && entry.sum < 0 ? 19 : 0;
  });
  for (size_t n = 1; n <= 4; ++n) server().FailCall(n, PacketAnswerEndsAfter(2));
  // Three more payments, so that the list of those without a status is too long to keep whole.
  Check check = TypicalCheck();
  for (int i = 0; i < 3; ++i) check.pay_lines.push_back(AnnPays(1, kCardGifts));
  const ExceptionDescription refusal = Thrown([&] { instance().CheckTransaction(check); });
  server().JudgeTransactions(nullptr);
  EXPECT_EQ(refusal.code, 3813);
  if (level() < 22) {
    EXPECT_EQ(refusal.message,
              R"(TVNERR(3813):: Server error "Another chanel already have CAHost access"(5))");
    return;
  }
  EXPECT_EQ(server().Entries().at(0), Entry(1, kBonus, 342));
  EXPECT_THAT(
      refusal.message,
      testing::StartsWith("TVNERR(3813):: Server error \"Another chanel already have "
                          "CAHost access\r\nThe rollback did not go through. Still "
                          "posted: kind=7, account=501, Sum=3.42\r\nThe card server gave "
                          "no status. It may have posted: kind=1, account=501, Sum=-68.40; "));
}

// The dish discounts of the module enter a check's discount the same before the instance has
// learnt its discount from a pricing and after: it learns it from the check's card.
TEST_P(Checks, ACheckClosedBeforeAndAfterTheFirstPricing) {
  Open({.discount_code = 0});
  Check check = TypicalCheck();
  check.sessions[0].lines[1].discounts = {{.dictionary = kDiscounts,
                                           .ident = kLoyaltyDiscount.ident,
                                           .properties = {{"CalcAmount", -100}, {"State", 1}}}};
  EXPECT_EQ(RequestsOf([&] { Post(check); }), (Lines{"card", "card", "packet"}));
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  EXPECT_EQ(RequestsOf([&] { Post(check); }), (Lines{"card", "packet"}));
  EXPECT_EQ(server().Entries(), (std::vector{
                                    Entry(1, kBonus, 342),
                                    Entry(1, kDiscount, -860),
                                    Entry(1, kPayment, -6840),
                                    Entry(1, kSales, 6840, VatTable({{1140, 20}})),
                                    Entry(2, kBonus, 342),
                                    Entry(2, kDiscount, -860),
                                    Entry(2, kPayment, -6840),
                                    Entry(2, kSales, 6840, VatTable({{1140, 20}})),
                                }));

  // A card whose discount code names no discount teaches nothing, and the check is posted all the
  // same.
  Open({.discount_code = 0});
  Card ann = KnownCard(kAnnsCard);
  ann.discount = -4;
  server().PutCard(ann);
  Post(check);
  EXPECT_EQ(server().Entries().at(1), Entry(1, kDiscount, -760));
}

// Learning the discount is no step of a check: a card that the server refuses teaches nothing, and
// the check goes as it would with the discount known. The limits still ask every card they need.
TEST_P(Checks, ACardThatCannotTeachTheDiscountStopsACheckOnlyWhereItsLimitsNeedIt) {
  for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
    SCOPED_TRACE(code);
    Open({.discount_code = code});
    FailCardQueries(server(), CardServer::AnswerCode(18));
    EXPECT_EQ(Posted(CheckOf({AnnsDiscount(0)})),
              (Postings{{501, kDiscount, 0}, {501, kSales, 0}}));
    EXPECT_EQ(Refusal(TypicalCheck()).message,
              R"(TVNERR(3813):: Server error "Card is temporary locked"(18))");
    EXPECT_EQ(server().Entries().size(), 2U);
  }
}

// The check with one more steak, which has one of the module's own discounts.
Check WithOwnDishDiscount(Check check, int state = 1) {
  check.sessions[0].lines.push_back(
      {.ident = kSteak.ident,
       .discounts = {{.dictionary = kDiscounts,
                      .ident = kLoyaltyDiscount.ident,
                      .properties = {{"CalcAmount", -100}, {"State", state}}}}});
  return check;
}

// Without its discount, an instance cannot tell its own dish discounts from others: a check that
// holds one that counts raises what the learning raised, with nothing sent, as it does with the
// discount known when the same query fails.
TEST_P(Checks, ACheckWhoseDishDiscountsCountIsNotPostedWithoutItsDiscount) {
  const std::string locked = R"(TVNERR(3813):: Server error "Card is temporary locked"(18))";
  for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
    SCOPED_TRACE(code);
    Open({.discount_code = code});
    FailFirstCardQuery(server(), Fault::CallFails());
    EXPECT_THAT(Refusal(WithOwnDishDiscount(TypicalCheck())).message,
                testing::HasSubstr("Server fault"));

    FailCardQueries(server(), CardServer::AnswerCode(18));
    EXPECT_EQ(Refusal(WithOwnDishDiscount(CheckOf({AnnsDiscount(0)}))).message, locked);
    EXPECT_TRUE(server().Entries().empty());
  }

  // One whose dish discounts do not count goes on after a refused card, and posts what it would
  // with the discount known.
  FailFirstCardQuery(server(), CardServer::AnswerCode(18));
  EXPECT_EQ(Posted(WithOwnDishDiscount(TypicalCheck(), 3)).at(1), Posting(501, kDiscount, -760));
}

// A card whose answer raises nothing but does not hold it teaches no discount and tests no limit:
// without the discount known, a check whose dish discounts count raises the answer as a failure
// with nothing sent, and so does any check whose limits ask for such a card, whose zeros would read
// as no discount limit. A check that needs neither goes on.
TEST_P(Checks, ACardThatIsNotShownWholeIsACheckFailureWhereItIsNeeded) {
  const Check bob_beyond_his_limit = CheckOf({LoyaltyLine(5, kBobsCard, kBobsAccount, -5000)});
  for (const UnseenCard& unseen : UnseenCards()) {
    SCOPED_TRACE(unseen.fault.name);
    for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
      SCOPED_TRACE(code);
      Open({.discount_code = code});
      FailFirstCardQuery(server(), unseen.fault);
      EXPECT_EQ(Refusal(WithOwnDishDiscount(TypicalCheck())).message, unseen.refusal);
      FailCardQueries(server(), unseen.fault);
      EXPECT_EQ(Refusal(WithOwnDishDiscount(CheckOf({AnnsDiscount(-760)}))).message,
                unseen.refusal);
      server().FaultsFired();  // Calls off those that are left.
      EXPECT_EQ(Refusal(bob_beyond_his_limit).code, 2074);
      FailCardQueries(server(), unseen.fault);
      EXPECT_EQ(Refusal(bob_beyond_his_limit).message, unseen.refusal);
      EXPECT_TRUE(server().Entries().empty());
    }

    // One whose dish discounts do not count is posted, once its limits have their card.
    Open({.discount_code = 0});
    FailFirstCardQuery(server(), unseen.fault);
    EXPECT_EQ(Posted(WithOwnDishDiscount(TypicalCheck(), 3)).at(1), Posting(501, kDiscount, -760));
  }
}

// A deleted check gives its cards back what they were charged, so no limit can stop it, and it
// needs none of their figures: it is posted while the server does not show its card whole, by an
// instance that knows the discount and by a new one that has still to learn it. Closing a check
// still needs the card, and its limits, and so does a deleted check whose discount of a kind of its
// own keeps its sign.
TEST_P(Checks, ADeletedCheckIsNotStoppedByACardThatItsLimitsDoNotNeed) {
  CheckLine discount_of_its_own_kind = AnnsDiscount(-100);
  discount_of_its_own_kind.ident = 35;
  const Postings voids{{501, kBonus, -342},
                       {501, kDiscountVoid, 760},
                       {501, kPaymentVoid, 6840},
                       {501, kSales, -6840}};
  for (const UnseenCard& unseen : UnseenCards()) {
    SCOPED_TRACE(unseen.fault.name);
    for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
      SCOPED_TRACE(code);
      Open({.discount_code = code});
      host().SetItem(kDiscounts, {.ident = 35, .properties = {{"TransactionCode", 20}}});
      Post(TypicalCheck());
      restaurant().Detach(1);
      restaurant().Attach(1);
      FailCardQueries(server(), unseen.fault, 8);
      EXPECT_EQ(Posted(Deleted(TypicalCheck())), voids);
      server().FaultsFired();

      FailCardQueries(server(), unseen.fault, 8);
      EXPECT_EQ(Refusal(TypicalCheck()).message, unseen.refusal);
      EXPECT_EQ(Refusal(Deleted(CheckOf({discount_of_its_own_kind}))).message, unseen.refusal);
      server().FaultsFired();
      EXPECT_EQ(Refusal(CheckOf({}, {AnnPays(15001)})).code, 2142);
      EXPECT_EQ(server().Entries().size(), 8U);
    }
  }
}

// The discount code of a card that its answer did not hold is no card's: it teaches nothing, even
// where the host has an active discount of code 0, so a later pricing writes the module's discount
// under the ident that the next card shown teaches.
TEST_P(Checks, ACardThatIsNotShownWholeTeachesNoDiscount) {
  for (const UnseenCard& unseen : UnseenCards()) {
    SCOPED_TRACE(unseen.fault.name);
    Open({.discount_code = 0});
    host().SetItem(kDiscounts, DiscountOfCodeZero());
    FailFirstCardQuery(server(), unseen.fault);
    EXPECT_EQ(Posted(TypicalCheck()).at(1), Posting(501, kDiscount, -760));
    EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
    EXPECT_EQ(Posted(WithOwnDishDiscount(TypicalCheck())).at(1), Posting(501, kDiscount, -860));
  }
}

// A card that cannot teach the discount leaves the check the discount that another road has learnt
// meanwhile.
TEST_P(Checks, AFailedLearningTakesTheDiscountLearntMeanwhile) {
  Open({.discount_code = 0});
  FailFirstCardQuery(
      server(),
      {"a pricing learns first", [&](const sim::tramex::Call& call, const sim::tramex::Handler&) {
         std::async(std::launch::async, [&] { Price(TypicalOrder()); }).get();
         return CardServer::AnswerCode(18).intercept(call, {});
       }});
  EXPECT_EQ(Posted(WithOwnDishDiscount(TypicalCheck())).at(1), Posting(501, kDiscount, -860));
}

// A card server that is gone is tried once for the check's first card, whether the discount is
// still to be learnt or not: the host's thread waits out one time-out. So is one that goes during
// that card's query, and one that lets it time out.
TEST_P(Checks, AGoneServerIsTriedOnceByACheck) {
  const auto requests_of_the_typical_check = [&] {
    return RequestsOf([&] { Thrown([&] { instance().CheckTransaction(TypicalCheck()); }); });
  };
  for (const int32_t code : {kLoyaltyDiscount.code, 0}) {
    SCOPED_TRACE(code);
    Open({.discount_code = code});
    server().GoDown();
    const Lines requests = requests_of_the_typical_check();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "handshake"), 1);

    for (const Fault& fault : {Fault::DropsBefore(), Fault::DropsAfter()}) {
      SCOPED_TRACE(fault.name);
      Open({.discount_code = code});
      FailFirstCardQuery(server(), fault, Fault::DropsBefore());
      EXPECT_EQ(requests_of_the_typical_check(), Lines{"card"});
    }
    Open({.discount_code = code});
    // Any code but the server's own: the connection stands, and every call waits in vain.
    const auto time_out = Fault::CallFails(sim::tramex::Failure{{4}, "Timeout occurred"});
    FailFirstCardQuery(server(), time_out, time_out);
    EXPECT_EQ(requests_of_the_typical_check(), Lines{"card"});
  }
}

// A pricing and a check that both learn the discount, from cards whose codes name two discounts:
// the first learning wins for good, and the pricing writes its discount under the ident that it
// took the module's own out with.
TEST_P(Checks, TheDiscountIsLearntOnceOnWhicheverRoadFirst) {
  const Check bobs_check = CheckOf({LoyaltyLine(5, kBobsCard, kBobsAccount, 0)});
  const auto open = [&] {
    Open({.discount_code = 0});
    Card bob = KnownCard(kBobsCard);
    bob.discount = kStaffDiscount.code;
    server().PutCard(bob);
  };
  const auto before_each_request = [&](std::function<void(const std::string&)> before) {
    const auto intercept = [before](const sim::tramex::Call& call,
                                    const sim::tramex::Handler& serve) {
      before(RequestOf(call));
      return serve(call);
    };
    for (size_t n = 1; n <= 10; ++n) server().FailCall(n, {"the other road learns", intercept});
  };
  const std::string priced_with_staff_discount =
      Replaced(AnnsPricedOrder(), R"(<Discount id="31")", R"(<Discount id="32")");

  // The check learns while the pricing asks for its card.
  open();
  int cards = 0;
  before_each_request([&](const std::string& request) {
    if (request == "card" && ++cards == 1) {
      std::async(std::launch::async, [&] { Post(bobs_check); }).get();
    }
  });
  EXPECT_EQ(Price(TypicalOrder()), priced_with_staff_discount);
  EXPECT_EQ(Price(TypicalOrder()), priced_with_staff_discount);

  // The check learns after the pricing, which has taken its own discounts out by then.
  open();
  cards = 0;
  std::promise<void> asking;
  std::promise<void> answer;
  std::future<void> check;
  before_each_request([&](const std::string& request) {
    if (request == "card" && ++cards == 1) {
      asking.set_value();
      answer.get_future().wait();
    }
    if (request == "receipt" && check.valid()) {
      answer.set_value();
      check.get();
    }
  });
  check = std::async(std::launch::async, [&] { Post(bobs_check); });
  asking.get_future().wait();
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  EXPECT_EQ(Price(TypicalOrder()), AnnsPricedOrder());
  if (check.valid()) {  // The pricing never sent its document.
    answer.set_value();
    check.get();
  }
}

TEST_P(Checks, ABadOneRaisesWithNothingSent) {
  host().SetItem(kCurrencies,
                 {.ident = 4, .properties = {{"MInterface", 77}, {"OBPayTransaction", 257}}});
  const auto after_a_good_line = [](const PayLine& line) {
    return CheckOf({AnnsDiscount(-100)}, {line});
  };
  const std::pair<Check, const char*> cases[] = {
      {With(TypicalCheck(), "CheckNum", int64_t{1} << 31), "RangeError"},
      {after_a_good_line(With(AnnPays(1), "AccountIdent", int64_t{1} << 31)), "RangeError"},
      {after_a_good_line(AnnPays(1, 4)), "RangeError"},
      {after_a_good_line(AnnPays(INT64_MIN)), "OverflowError"},
      {CheckOf({With(AnnsDiscount(0), "CardCode", "Ann")}), "ConversionError"},
      {after_a_good_line(CardPayment(kCardMoney, 4, 504, 1)), "ProcessErrorException"}};
  for (const auto& [check, error] : cases) EXPECT_EQ(Refusal(check).class_name, error);

  Check check = TypicalCheck();
  check.offers_session_list = false;
  EXPECT_THAT(Refusal(check).message, testing::HasSubstr("iCheckItemList"));
  check = TypicalCheck();
  check.offers_printed_check = false;
  EXPECT_THAT(Refusal(check).message, testing::HasSubstr("iPrintCheckItem"));
  EXPECT_EQ(Post(TypicalCheck()).size(), 4U);
}

TEST_P(Checks, ARestaurantCodeBeyond16BitsIsNotCut) {
  host().SetSystemParameter("#SYS#RestautantCode", 65548);
  restaurant().Detach(1);
  restaurant().Attach(1);
  EXPECT_EQ(Refusal(TypicalCheck()).class_name, "RangeError");
}

}  // namespace
}  // namespace quib::test
