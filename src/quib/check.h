// A check that the host is closing or deleting. Sums are in hundredths.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/check_items.h"
#include "host/host_access.h"
#include "host/records.h"
#include "quib/dictionaries.h"
#include "wbx/packet.h"

namespace quib {

// Valid during the host's call.
class Check {
 public:
  // Raises InvalidCastError when the host's objects are not a printed check and a list of sessions.
  Check(const HostAccess& host, const tInterfaceCheckInfo& info, int32_t rest_code);

  iPrintCheckItem& printed() const { return *printed_; }
  iCheckItemList& sessions() const { return *sessions_; }
  bool deleted() const { return deleted_; }
  int32_t station_code() const { return station_code_; }

  // The sum, negated for a deleted check.
  int64_t CalcSum(int64_t sum) const;
  // The sub-account of a card that payments in this currency are taken from.
  int32_t SubAccountOf(const Ref<iReferentItem>& currency) const;
  // Whether the order has another closed check beside this one.
  bool OtherClosedCheckExists() const;

  // A transaction with this check's date, station and number. Raises RangeError for a kind or a
  // restaurant code that does not fit, and ConversionError for a card code that is no number.
  CardTransaction Transaction(int32_t account, int32_t kind, int64_t sum,
                              std::string_view card_code) const;

 private:
  Ref<iPrintCheckItem> printed_;
  int32_t number_;
  Ref<iCheckItemList> sessions_;
  int32_t station_code_;
  int32_t date_;  // In days.
  int32_t default_sub_account_;
  int32_t rest_code_;
  bool deleted_;
};

// Walks over the host's objects. Each takes its count once, at the start.

template <class Visit>
void ForEachItem(iCheckItemList& list, Visit visit) {
  for (int32_t index = 0, count = list.iCount(); index < count; ++index) {
    visit(*list.iGetItem(index));
  }
}

// The lines, in all sessions, whose items are in that dictionary.
template <class Visit>
void ForEachLine(const Check& check, HostDictionary dictionary, Visit visit) {
  ForEachItem(check.sessions(), [&](iCheckItem& session) {
    ForEachItem(*session.GetItemListProperty("Lines"), [&](iCheckItem& line) {
      if (line.iGetRC() == dictionary) visit(line);
    });
  });
}

template <class Visit>
void ForEachCurrencyLine(const Check& check, Visit visit) {
  for (int32_t index = 0, count = check.printed().iCurrLinesCount(); index < count; ++index) {
    visit(*check.printed().iGetCheckCurrLine(index));
  }
}

template <class Visit>
void ForEachPayBinding(iCheckCurrLine& line, Visit visit) {
  for (int32_t index = 0, count = line.GetPayBindingCount(); index < count; ++index) {
    visit(*line.iGetPayBinding(index));
  }
}

}  // namespace quib
