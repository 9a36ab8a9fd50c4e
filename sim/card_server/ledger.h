// The card server's books. Sums are in hundredths.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <vector>

namespace quib::sim {

struct VatSum {
  int64_t sum = 0;
  uint16_t rate = 0;

  friend bool operator==(const VatSum&, const VatSum&) = default;
};

// One transaction, as it arrived.
struct LedgerEntry {
  int32_t account = 0;
  uint8_t kind = 0;
  int64_t sum = 0;
  uint16_t restaurant = 0;
  int32_t date = 0;
  uint8_t unit = 0;
  int32_t check = 0;
  uint16_t packet_number = 0;
  std::optional<int64_t> card_code;  // From level 29.
  std::vector<VatSum> vat;           // All eight records, or none.

  friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

struct AccountAndKind {
  int32_t account;
  uint8_t kind;

  // NOLINTNEXTLINE(modernize-use-nullptr)
  friend auto operator<=>(const AccountAndKind&, const AccountAndKind&) = default;
};

struct Balance {
  int64_t sum = 0;
  std::map<uint16_t, int64_t> vat_by_rate;

  friend bool operator==(const Balance&, const Balance&) = default;
};

using Balances = std::map<AccountAndKind, Balance>;

// Whatever adds up to 0 is left out, so entries that were taken back leave no trace.
Balances BalancesOf(const std::vector<LedgerEntry>& entries);

// For the messages of failed tests.
std::ostream& operator<<(std::ostream& out, const LedgerEntry& entry);
std::ostream& operator<<(std::ostream& out, const AccountAndKind& key);
std::ostream& operator<<(std::ostream& out, const Balance& balance);

}  // namespace quib::sim
