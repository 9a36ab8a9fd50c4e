/*
 * Holds transactions as values and builds their packed records when bytes are asked for.
 * WBXTransaction and WBXVat trace a transaction and add it under the packet's number. Transactions
 * then forms each body for the given level and puts its size in front. Reversed serves both as
 * Add's trial run and as the source of a rollback's entries.
 */
#include "wbx/packet.h"

#include <atomic>
#include <string_view>

#include "foundation/errors.h"
#include "runtime/bytes.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "wbx/codes.h"

namespace quib {
namespace {

constexpr int32_t kTransactionTrace = 34;

// Shared by all packets of the process. The increment is atomic, so threads that start packets
// together get different numbers until the 16 bits wrap. The first packet gets 1.
constinit std::atomic<uint16_t> GlobalUNIInt{0};

#pragma pack(push, 1)

struct tNewSimpleTransaction {
  int32_t Res1 = 0;
  uint16_t Res2 = 0;
  int32_t Account;
  uint8_t Kind;
  int64_t Sum;
  uint16_t RestCode;
  int32_t HXDate;
  uint8_t HXUnit;
  int32_t HXCheck;
  uint16_t UNIInt;
  uint8_t Res4 = 0;
  uint8_t Res5 = 0;
};
// 4 + 2 + 4 + 1 bytes stand before Sum, which makes 11. Without the packing, alignment would move
// Sum and enlarge the record.
static_assert(sizeof(tNewSimpleTransaction) == 34 && offsetof(tNewSimpleTransaction, Sum) == 11);

struct tTransactionAddition {
  int64_t CardCode;
  int64_t PersonID = 0;
};
static_assert(sizeof(tTransactionAddition) == 16);

#pragma pack(pop)

tNewSimpleTransaction FillNewSimpleTransaction(const tPacket::Entry& entry) {
  const CardTransaction& transaction = entry.transaction;
  return {.Account = transaction.AccountIdent,
          .Kind = transaction.Kind,
          .Sum = transaction.Sum,
          .RestCode = transaction.RestCode,
          .HXDate = transaction.HXDate,
          .HXUnit = LowBits<uint8_t>(transaction.HXUnit),
          .HXCheck = transaction.HXCheck,
          .UNIInt = entry.UNIInt};
}

// Written field by field, so padding inside tVatRecord does not reach the wire. Eight records of 8
// + 2 bytes make 80.
std::string VatRecords(const VatTable& vat) {
  std::string records;
  for (const tVatRecord& record : vat) {
    AppendValue<int64_t>(records, record.Sum);
    AppendValue<uint16_t>(records, record.Prc);
  }
  return records;
}

// What follows a transaction's size.
std::string TransactionBody(const tPacket::Entry& entry, int32_t level) {
  const bool with_addition = level >= kLevelExtended;
  std::string body;
  AppendValue<tNewSimpleTransaction>(body, FillNewSimpleTransaction(entry));
  // From the extended level the size byte is sent even without VAT, as 0, because the addition
  // follows it. Below that level an entry without VAT ends after its 34 bytes. With both parts a
  // body has 34 + 1 + 80 + 16 = 131 bytes.
  if (entry.vat || with_addition) {
    const std::string vat = entry.vat ? VatRecords(*entry.vat) : std::string();
    AppendValue<uint8_t>(body, Narrow<uint8_t>(vat.size()));
    body += vat;
  }
  if (with_addition) AppendValue<tTransactionAddition>(body, {entry.transaction.CardCode});
  return body;
}

void Trace(std::string_view operation, const CardTransaction& transaction) {
  ProcessError(
      kTransactionTrace, std::string(operation) + ":account=%d, kind=%d, Sum=%s, HXCheck=%d",
      {transaction.AccountIdent, transaction.Kind, SumText(transaction.Sum), transaction.HXCheck});
}

}  // namespace

tPacket::tPacket() : number_(++GlobalUNIInt) {}

void tPacket::Add(const Entry& entry) {
  // Tried now, while a failure still costs nothing.
  Reversed(entry);
  entries_.push_back(entry);
}

std::string tPacket::Transactions(int32_t level) const {
  std::string bytes;
  for (const Entry& entry : entries_) {
    const std::string body = TransactionBody(entry, level);
    // The size leaves out its own two bytes: a body of 34 bytes takes 36 in the packet.
    AppendValue<uint16_t>(bytes, Narrow<uint16_t>(body.size()));
    bytes += body;
  }
  return bytes;
}

std::string tPacket::WithHeader(int32_t level) const {
  std::string header(kPacketHeaderStart);
  AppendValue<int32_t>(header, Narrow<int32_t>(TransCount()));
  return header + Transactions(level);
}

void WBXTransaction(tPacket& packet, const CardTransaction& transaction) {
  Trace("WBXTransaction", transaction);
  packet.Add({transaction, std::nullopt, packet.number()});
}

void WBXVat(tPacket& packet, const CardTransaction& transaction, const VatTable& vat) {
  Trace("WBXVat", transaction);
  packet.Add({transaction, vat, packet.number()});
}

// Changes its own copy, so the caller's entry stays as it was. UNIInt is kept, so a rollback's
// entries carry the number of the packet they undo, not the rollback's own.
tPacket::Entry Reversed(tPacket::Entry entry) {
  entry.transaction.Sum = CheckedNegate(entry.transaction.Sum);
  if (entry.vat) {
    for (tVatRecord& record : *entry.vat) record.Sum = CheckedNegate(record.Sum);
  }
  return entry;
}

std::string SumText(int64_t hundredths) {
  const uint64_t magnitude = Magnitude(hundredths);
  // The sign is written separately because a whole part of 0 would lose it: -5 has the magnitude
  // 5, which splits into 0 and 5 and gives -0.05.
  return Format(hundredths < 0 ? "-%d.%.2d" : "%d.%.2d", {magnitude / 100, magnitude % 100});
}

}  // namespace quib
