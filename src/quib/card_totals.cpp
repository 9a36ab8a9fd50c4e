/*
 * Adds up what one check moves on each card and sub-account, then holds the sums against the
 * limits that the card server reports. Lines have to be added before CheckLimits runs, since it
 * judges totals and not single lines. It walks the entries in the order they were made and raises
 * at the first limit exceeded, so later cards are then not asked for.
 */
#include "quib/card_totals.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/money_text.h"
#include "runtime/checked.h"
#include "wbx/card_query.h"

namespace quib {
namespace {

constinit tPERec err2142{.n = 2142, .e = 1, .i = 1, .s = "Personal limit for \"%s\" = %s."};
constinit tPERec err2074{
    .n = 2074, .e = 1, .i = 1, .s = "Personal discount limit for \"%s\" = %s."};

constexpr size_t kFirstSubAccount = 2;  // 0 and 1 are the main account.

// Sub-account 2 reads SubSum[0], 3 reads SubSum[1]. One beyond the array has a limit of 0, so a
// payment from it is refused.
int64_t MaxSumFromCIBySubAccount(uint8_t sub_account, const tWBXCardInfo& card) {
  if (sub_account < kFirstSubAccount) return card.MaxSum;
  const size_t index = sub_account - kFirstSubAccount;
  return index < card.SubSum.size() ? card.SubSum[index] : 0;
}

[[noreturn]] void RaiseLimitExceeded(tPERec& error, const tWBXCardInfo& card, int64_t limit) {
  RaiseError(error, {card.Holder, MoneyToStr(limit, rr1Cent, /*use_thousand_separator=*/false)});
}

}  // namespace

void CardTotals::AddCardToCheck(std::string_view card_code, std::optional<int32_t> sub_account,
                                int64_t paid, int64_t discount) {
  // An entry that holds only discounts has no sub-account yet, and the card's first payment takes
  // it over. A payment from a second sub-account finds no match and gets its own entry, because
  // each sub-account has its own limit.
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.card_code == card_code && (!entry.sub_account || entry.sub_account == sub_account);
  });
  Entry& entry =
      found != entries_.end() ? *found : entries_.emplace_back(Entry{std::string(card_code)});
  entry.sub_account = sub_account;
  entry.paid = CheckedAdd(entry.paid, paid);
  entry.discount = CheckedAdd(entry.discount, discount);
}

void CardTotals::CheckLimits(CardServer& server, int32_t station_code) const {
  std::optional<std::string_view> requested;
  CardServer::QueriedCard queried;
  for (const Entry& entry : entries_) {
    server.CheckInitialized();
    // Neighbouring entries of one card share a single query.
    if (requested != entry.card_code) {
      queried = server.QueryCard(entry.card_code, station_code);
      requested = entry.card_code;
    }
    // An entry that no limit can stop needs none of the card's figures, such as the payments of a
    // deleted check, which give back what the card was charged: it goes whether the server shows
    // the card or not.
    if (MayBeStopped(entry)) RequireWholeCard(server.params(), queried.answer);
    CheckLimitsOf(entry, queried.card);
  }
}

bool CardTotals::MayBeStopped(const Entry& entry) {
  return (entry.sub_account && entry.paid < 0) || entry.discount < 0;
}

void CardTotals::CheckLimitsOf(const Entry& entry, const tWBXCardInfo& card) {
  if (entry.sub_account) {
    const int64_t limit = MaxSumFromCIBySubAccount(Narrow<uint8_t>(*entry.sub_account), card);
    // A limit of 5000 with paid at -5000 leaves 0 and passes; -5001 leaves -1 and raises.
    if (entry.paid < 0 && CheckedAdd(limit, entry.paid) < 0) {
      RaiseLimitExceeded(err2142, card, limit);
    }
  }
  if (entry.discount < 0 && card.MaxDisc != 0 && CheckedAbs(entry.discount) > card.MaxDisc) {
    RaiseLimitExceeded(err2074, card, card.MaxDisc);
  }
}

}  // namespace quib
