#include "quib/check_lines.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "foundation/error_exceptions.h"
#include "host/codes.h"
#include "quib/own_discount.h"
#include "runtime/checked.h"
#include "runtime/number_text.h"
#include "wbx/card_query.h"
#include "wbx/codes.h"
#include "wbx/remote_call.h"
#include "wbx/server_errors.h"

namespace quib {
namespace {

constexpr int64_t kUncountedDiscountState = 3;
constexpr int64_t kNoSeat = -1;
constexpr int64_t kAnySeat = 0;
constexpr int32_t kDefaultKind = 0;
// Below this protocol level a card's code is also its account's ident.
constexpr int32_t kLevelAccountIdents = 16;

bool IsCardPayLineType(int64_t type) { return type == 3 || type == 6; }

// Calls `visit` with each discount of the check's dishes that has an item in the host's
// dictionary, and that item.
template <class Visit>
void ForEachDishDiscount(const Check& check, Visit visit) {
  ForEachLine(check, kMenuItems, [&](iCheckItem& dish) {
    ForEachItem(*dish.GetItemListProperty("Discounts"), [&](iCheckItem& discount) {
      if (const Ref<iReferentItem> item = discount.iGetRefItem()) visit(discount, *item);
    });
  });
}

bool Counts(iCheckItem& dish_discount) {
  return dish_discount.GetIntProperty("State", 0) != kUncountedDiscountState;
}

// The total of the module's own discounts on dishes.
int64_t DishDiscAmount(const Check& check, int32_t discount_id) {
  int64_t total = 0;
  ForEachDishDiscount(check, [&](iCheckItem& discount, iReferentItem& item) {
    if (item.GetIdent() == discount_id && Counts(discount)) {
      total = CheckedAdd(total, discount.GetIntProperty("CalcAmount", 0));
    }
  });
  return total;
}

// Whether the card server has answered that it refuses the card: a server that answers so will
// answer the check's own requests too, without a time-out of the host's thread.
bool IsRefusalOfTheCard(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const eRPCRunCdeclException&) {
    return false;  // Whatever code it carries, the call itself failed.
  } catch (const ProcessErrorException& error) {
    return error.ErrorCode() == err3813.n;
  } catch (...) {
    return false;
  }
}

// Whether a dish discount counts that could be the module's, whichever its ident.
bool HoldsCountedDishDiscount(const Check& check) {
  bool holds = false;
  ForEachDishDiscount(
      check, [&](iCheckItem& discount, iReferentItem&) { holds = holds || Counts(discount); });
  return holds;
}

// The bonus that one discount line earns, over all the check's payments.
int64_t GetBonusSum(const Check& check, int32_t discount_uni) {
  int64_t total = 0;
  ForEachCurrencyLine(check, [&](iCheckCurrLine& line) {
    ForEachPayBinding(line, [&](iPayBinding& binding) {
      ForEachItem(*binding.iDiscParts(), [&](iCheckItem& part) {
        if (part.GetIntProperty("DiscLineUNI", -1) == discount_uni) {
          total = CheckedAdd(total, part.GetIntProperty("BonusSum", 0));
        }
      });
    });
  });
  return total;
}

class LineReader {
 public:
  LineReader(HostCall& call, const Check& check) : call_(call), check_(check) {}

  CardBusiness Read() && {
    const int64_t dishes = DishDiscAmount(check_, LearnDiscountFromFirstCard());
    ForEachLine(check_, kDiscounts, [&](iCheckItem& line) { ReadDiscountLine(line, dishes); });
    ForEachItem(*check_.printed().iPayLines(), [&](iCheckItem& line) { ReadPayLine(line); });
    return std::move(business_);
  }

 private:
  struct Card {
    std::string code;
    int32_t account;
  };

  // An instance that has priced nothing yet may not know which dish discounts are its own. It
  // learns that from the card of the first loyalty line, as a pricing would, and answers the ident.
  //
  // That line's own step makes sure of the card server a moment later, and the check asks the
  // server again, so a failure raises here already: the host's thread waits out one time-out, not
  // two. Only a card that the server refuses, or answers without its figures, teaches nothing and
  // lets the check go on, and then only where that cannot change what it posts.
  int32_t LearnDiscountFromFirstCard() {
    const int32_t known = call_.settings.DiscountID;
    if (known != Settings::kDiscountFromCard) return known;
    std::optional<std::string> card;
    ForEachLine(check_, kDiscounts, [&](iCheckItem& line) {
      if (!card && IsLoyaltyLine(line)) card = TextOf(line, "CardCode");
    });
    if (!card) return known;

    call_.server.CheckInitialized();
    std::exception_ptr failure;
    DiscountLesson lesson;
    try {
      lesson = LearnDiscountID(call_, *card, check_.station_code());
    } catch (...) {
      failure = std::current_exception();
    }
    if (lesson.id) return *lesson.id;
    if (failure && (!IsRefusalOfTheCard(failure) || !MayGoOnUntaught())) {
      std::rethrow_exception(failure);
    }
    // An answer that did not hold the card raises nothing, but it has taught nothing either.
    if (lesson.answer != CardAnswer::kWhole && !MayGoOnUntaught()) {
      RequireWholeCard(call_.server.params(), lesson.answer);
    }
    return call_.settings.DiscountID;
  }

  // Whether the check may go on after a card that was to teach the discount and did not. On a
  // connection that still stands, where the ident cannot change its sums: when another road has
  // learnt it meanwhile, or when no dish discount counts.
  bool MayGoOnUntaught() const {
    return call_.server.Connected() && (call_.settings.DiscountID != Settings::kDiscountFromCard ||
                                        !HoldsCountedDishDiscount(check_));
  }

  bool IsLoyaltyLine(iCheckItem& line) const {
    return IsOwnDiscount(line) && !TextOf(line, "CardCode").empty() && !IsForAnotherSeat(line);
  }

  void ReadDiscountLine(iCheckItem& line, int64_t dishes) {
    const std::string code = TextOf(line, "CardCode");
    if (!IsOwnDiscount(line) || code.empty() || IsForAnotherSeat(line)) return;

    call_.server.CheckInitialized();
    const Card card{code, AccountOf(line, code)};
    business_.sales.NoteDiscount(card.code, card.account);
    AddBonus(line, card);
    AddDiscount(line, card, dishes);
  }

  bool IsOwnDiscount(iCheckItem& line) const {
    const auto source = LowBits<uint8_t>(line.GetIntProperty("ChargeSource", 0));
    return (source == chsInterface || source == chsFiscDeposit) &&
           line.GetIntProperty("MInterface", 0) == call_.settings.IntfID;
  }

  bool IsForAnotherSeat(iCheckItem& line) const {
    const int64_t seat = line.GetIntProperty("seat", kNoSeat);
    const int64_t check_seat = check_.printed().GetIntProperty("seat", kNoSeat);
    return seat != kAnySeat && check_seat != kAnySeat && seat != check_seat;
  }

  void AddBonus(iCheckItem& line, const Card& card) {
    const int64_t type = line.GetIntProperty("BonusType", 0);
    if (type == 0) return;
    const int64_t bonus = check_.CalcSum(GetBonusSum(check_, line.iGetUNI()));
    if (bonus == 0) return;

    const int32_t kind = GetIntProperty(
        call_.host.FindReferentItem(kBonusTypes, Narrow<int32_t>(type)), "TransactionCode", 0);
    Add(card, kind == kDefaultKind ? CTBonus : kind, bonus);
  }

  void AddDiscount(iCheckItem& line, const Card& card, int64_t dishes) {
    int32_t kind = GetIntProperty(line.iGetRefItem(), "TransactionCode", 0);
    int64_t value = CheckedAdd(check_.CalcSum(line.GetIntProperty("CalcAmount", 0)), dishes);
    if (kind != kDefaultKind) {
      value = check_.CalcSum(value);
    } else if (!check_.deleted()) {
      kind = CTDisc;
    } else if (!check_.OtherClosedCheckExists()) {
      kind = CTDVoid;
    } else {
      return;  // The order's discount stands as long as one of its checks does.
    }
    if (value != 0) business_.totals.AddCardToCheck(card.code, std::nullopt, 0, value);
    Add(card, kind, value);
  }

  void ReadPayLine(iCheckItem& line) {
    if (!IsCardPayLineType(line.GetIntProperty("PayLineType", 0))) return;
    const Ref<iReferentItem> currency = line.iGetRefItem();
    if (GetIntProperty(currency, "MInterface", 0) != call_.settings.IntfID ||
        line.GetIntProperty("CardNum", 0) == 0) {
      return;
    }

    call_.server.CheckInitialized();
    const std::string code = TextOf(line, "CardNum");
    const Card card{code, AccountOf(line, code)};
    business_.sales.NotePayment(card.code, card.account);

    int32_t kind = GetIntProperty(currency, "OBPayTransaction", 0);
    if (kind == kDefaultKind) kind = check_.deleted() ? CTCVoid : CTCSum;
    const int64_t sum = line.GetIntProperty("OriginalSum", 0);
    const int64_t value = check_.deleted() ? sum : CheckedNegate(sum);
    business_.totals.AddCardToCheck(card.code, check_.SubAccountOf(currency), value, 0);
    Add(card, kind, value);
  }

  std::string TextOf(iCheckItem& line, std::string_view property) const {
    return call_.host.GetStringProperty(line.CheckItemObject(), property, "");
  }

  int32_t AccountOf(iCheckItem& line, std::string_view card_code) const {
    const auto account = Narrow<int32_t>(line.GetIntProperty("AccountIdent", 0));
    const bool code_is_account = call_.server.params().ProtocolRequested < kLevelAccountIdents;
    return account == 0 && code_is_account ? StrToInt(card_code) : account;
  }

  void Add(const Card& card, int32_t kind, int64_t sum) {
    WBXTransaction(business_.packet, check_.Transaction(card.account, kind, sum, card.code));
  }

  HostCall& call_;
  const Check& check_;
  CardBusiness business_;
};

}  // namespace

CardBusiness ReadCardBusiness(HostCall& call, const Check& check) {
  return LineReader(call, check).Read();
}

}  // namespace quib
