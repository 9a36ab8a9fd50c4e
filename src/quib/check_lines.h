// Reading the card business out of a check's lines. The card server's books rely on these kinds and
// signs; a kind configured in the host replaces the default one.
//
//   Source                  Default kind        Closed check          Deleted check
//   bonus                   CTBonus             bonus                 -bonus
//   discount, default kind  CTDisc, CTDVoid     amount + dishes       -amount + dishes
//   discount, own kind                          amount + dishes       amount - dishes
//   payment                 CTCSum, CTCVoid     -sum                  sum
//
// "dishes" is the total of the module's dish discounts, which enters every discount line whole.
#pragma once

#include "quib/card_totals.h"
#include "quib/check.h"
#include "quib/host_call.h"
#include "quib/sales_record.h"
#include "wbx/packet.h"

namespace quib {

struct CardBusiness {
  tPacket packet = StartTransactionPacket();  // Bonuses and discounts, then payments.
  CardTotals totals;
  SalesRecord sales;
};

// Takes up the discount and pay lines of this interface. It posts nothing, but makes sure of the
// card server at each such line.
CardBusiness ReadCardBusiness(HostCall& call, const Check& check);

}  // namespace quib
