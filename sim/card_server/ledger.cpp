/*
 * Adds posted transactions up to one balance for each pair of account and kind, with the VAT kept
 * apart by rate, and prints entries, keys and balances. Totals of 0 are dropped while adding, so
 * equal books compare equal however they came about.
 */
#include "sim/card_server/ledger.h"

#include <ostream>

#include "runtime/checked.h"

namespace quib::sim {

Balances BalancesOf(const std::vector<LedgerEntry>& entries) {
  Balances balances;
  for (const LedgerEntry& entry : entries) {
    const AccountAndKind key{entry.account, entry.kind};
    Balance& balance = balances[key];
    balance.sum = CheckedAdd(balance.sum, entry.sum);
    for (const VatSum& vat : entry.vat) {
      int64_t& total = balance.vat_by_rate[vat.rate];
      total = CheckedAdd(total, vat.sum);
      // Balances compare their maps too, so a rate left at 0 would keep the balance from being
      // dropped below.
      if (total == 0) balance.vat_by_rate.erase(vat.rate);
    }
    // Sums of -150 and 150 without VAT end here; a later entry for the key starts afresh.
    if (balance == Balance()) balances.erase(key);
  }
  return balances;
}

std::ostream& operator<<(std::ostream& out, const LedgerEntry& entry) {
  out << AccountAndKind{entry.account, entry.kind} << " sum " << entry.sum << " restaurant "
      << entry.restaurant << " date " << entry.date << " unit " << +entry.unit << " check "
      << entry.check << " packet " << entry.packet_number;
  if (entry.card_code) out << " card " << *entry.card_code;
  for (const VatSum& vat : entry.vat) out << " VAT " << vat.sum << " at " << vat.rate;
  return out;
}

std::ostream& operator<<(std::ostream& out, const AccountAndKind& key) {
  // The plus makes a number of the uint8_t, which would otherwise print as a character.
  return out << "account " << key.account << " kind " << +key.kind;
}

std::ostream& operator<<(std::ostream& out, const Balance& balance) {
  out << balance.sum;
  for (const auto& [rate, sum] : balance.vat_by_rate) out << " VAT " << sum << " at " << rate;
  return out;
}

}  // namespace quib::sim
