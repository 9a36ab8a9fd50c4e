/*
 * Plays a scripted visit in five numbered steps: a card is presented, an order is priced, its
 * check is closed, a second check is refused for the limit, and a third fails in part and is
 * rolled back. The steps work the module through the restaurant, print what came of it, and check
 * the result with Expect, so a wrong outcome ends the visit with an exception. They share the
 * account found with the card, the first bill and the card server's ledger.
 */
#include "sim/hx9sim/visit.h"

#include <ostream>
#include <string>
#include <vector>

#include "runtime/format.h"
#include "sim/hx9sim/bill.h"
#include "sim/hx9sim/table.h"
#include "wbx/codes.h"

namespace quib::sim {
namespace {

constexpr int32_t kPaidCheck = 15;
constexpr int32_t kLargeCheck = 16;
constexpr int32_t kFailingCheck = 17;

constexpr int32_t kPersonalLimitError = 2142;
constexpr int32_t kServerError = 3813;

// Four pieces, since quantities are in thousandths; their total has to exceed the card's limit for
// ExceedLimit to succeed.
constexpr char kLargeOrder[] =
    R"(<Order><Session><Dish id="102" uni="1" code="2" quantity="4000"/></Session></Order>)";

void Expect(bool holds, const std::string& what) {
  if (!holds) throw Exception("the visit went wrong: expected " + what);
}

std::string KindName(uint8_t kind) {
  switch (kind) {
    case CTCSum: return "payment";
    case CTDisc: return "discount";
    case CTBonus: return "bonus";
    case CTPay: return "sales";
    default: return std::to_string(kind);
  }
}

std::string VatText(const LedgerEntry& entry) {
  std::string text;
  for (const VatSum& vat : entry.vat) {
    // A rate with a zero sum is left out, so an entry without VAT gives an empty text.
    if (vat.sum != 0) text += Format("with %s VAT at %d%% ", {Money(vat.sum), vat.rate});
  }
  return text;
}

class Visit {
 public:
  Visit(Restaurant& restaurant, std::ostream& out) : restaurant_(restaurant), out_(out) {}

  // The order matters: PresentCard finds the account that CloseCheck looks up, and the bill from
  // PriceOrder is paid in CloseCheck and tried again in FailInPart.
  void Play() {
    Introduce();
    PresentCard();
    const Bill bill = PriceOrder();
    CloseCheck(bill);
    ExceedLimit();
    FailInPart(bill);
  }

 private:
  void Introduce() {
    tDLLInfo info{};
    int32_t error = 0;
    Expect(restaurant_.module().InitDll(InterfaceDLLType, info, error), "the module to start");
    out_ << Format("\"%s\" version %d serves a simulated host and card server (protocol %d).\n",
                   {info.Description.view(), int32_t{info.DLLVersion}, server().Level()});
  }

  void PresentCard() {
    const std::string code = std::to_string(kAnnsCard);
    Step("A guest presents card " + code + ".");
    tInterfaceEventInfo card{};
    Expect(module().GetCardEventInfo(kTill.ident, code, card) == ierOk, "the card to be accepted");
    std::string message;
    Expect(module().GetCardAddInfo(kTill.ident, citMessage, code, message) == ierOk, "a message");
    account_ = static_cast<int32_t>(card.AccountIdent);

    Table table("ll", {"Holder", Format("%s, account %d", {card.Holder.view(), account_})});
    table.Add({"Limit", Money(card.MaxSum)});
    table.Add({"Message", message});
    out_ << table;
  }

  Bill PriceOrder() {
    Step("Her order is priced by the discount service.");
    Bill bill = ReadBill(restaurant_.Price(TypicalOrder(), kAnnsCard));
    Table table("lrr", {"Dish", "Pieces", "Sum"});
    for (const Bill::Line& dish : bill.dishes) {
      table.Add({dish.name, std::to_string(dish.pieces), Money(dish.amount)});
    }
    table.Add({"Discount", "", Money(bill.discount)});
    table.Add({"Total", "", Money(bill.total)});
    out_ << table;
    Expect(bill.discount < 0, "a discount");
    return bill;
  }

  void CloseCheck(const Bill& bill) {
    Step("She pays with the card. The check is closed and posted to the card server's ledger.");
    Expect(Close(kPaidCheck, bill) == ierOk, "the check to be closed");
    ShowLedgerFrom(0);
    Balances balances = server().CurrentBalances();
    // The signs differ by kind. For dishes of 100.00 with a discount of -10.00 the total is 9000:
    // the discount balance is -1000, the payment -9000 and the sales 9000. These balances must
    // have been zero before the check.
    Expect(balances[{account_, CTDisc}].sum == bill.discount &&
               balances[{account_, CTCSum}].sum == -bill.total &&
               balances[{account_, CTPay}].sum == bill.total,
           "the ledger to agree with the bill");
  }

  void ExceedLimit() {
    // Priced before the step is announced, because the title quotes the total.
    const Bill bill = ReadBill(restaurant_.Price(kLargeOrder, kAnnsCard));
    Step("She tries to pay " + Money(bill.total) + " for a second order, above her limit.");
    const std::vector<LedgerEntry> before = server().Entries();
    ShowRefusal(kLargeCheck, bill, kPersonalLimitError);
    Expect(server().Entries() == before, "nothing to be posted");
    out_ << kIndent << "Nothing is posted.\n";
  }

  void FailInPart(const Bill& bill) {
    Step("She orders the first meal again. The card server takes all of it but the payment.");
    const size_t posted = server().Entries().size();
    const Balances before = server().CurrentBalances();
    // Only payments are refused; the rest gets through, so the module has something to undo.
    // Nothing here takes the judge off again, which a step added later must reckon with.
    server().JudgeTransactions(
        [](const LedgerEntry& entry) { return entry.kind == CTCSum ? CELocked : CErrOk; });
    ShowRefusal(kFailingCheck, bill, kServerError);
    ShowLedgerFrom(posted);
    // Equal balances alone would also fit a packet of which nothing was posted, so the growth of
    // the ledger is checked too.
    Expect(server().Entries().size() > posted, "a part of the packet to be posted");
    Expect(server().CurrentBalances() == before, "the packet to be rolled back");
    Expect(server().Violations().empty(), "the module to keep the protocol");
    out_ << kIndent << "The module has rolled the packet back: every balance is as it was.\n";
  }

  void Step(const std::string& title) { out_ << '\n' << ++step_ << ". " << title << '\n'; }

  int32_t Close(int32_t check, const Bill& bill) {
    return module().CheckTransaction(AnnsCheck(check, bill.discount, bill.total));
  }

  void ShowRefusal(int32_t check, const Bill& bill, int32_t error_code) {
    // Stays 0 when the check is closed after all, so the Expect below fails then as well as on
    // another error code.
    int32_t raised = 0;
    try {
      Close(check, bill);
    } catch (const ForeignException& refusal) {
      out_ << kIndent << "Refused: " << refusal.Message() << '\n';
      raised = refusal.GetErrorCode();
    }
    Expect(raised == error_code, Format("the check to be refused with error %d", {error_code}));
  }

  void ShowLedgerFrom(size_t first) {
    Table table("rrlrl", {"Check", "Account", "Kind", "Sum"});
    const std::vector<LedgerEntry> entries = server().Entries();
    // Starting at the count taken before a step shows just the entries that the step added.
    for (size_t i = first; i < entries.size(); ++i) {
      const LedgerEntry& entry = entries[i];
      table.Add({std::to_string(entry.check), std::to_string(entry.account), KindName(entry.kind),
                 Money(entry.sum), VatText(entry)});
    }
    out_ << table;
  }

  const Instance& module() const { return restaurant_.instance(); }
  CardServer& server() const { return restaurant_.server(); }

  Restaurant& restaurant_;
  std::ostream& out_;
  int step_ = 0;
  int32_t account_ = 0;
};

}  // namespace

void PlayVisit(Restaurant& restaurant, std::ostream& out) { Visit(restaurant, out).Play(); }

}  // namespace quib::sim
