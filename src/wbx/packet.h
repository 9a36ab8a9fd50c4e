// Collecting card transactions into a packet. wbx/posting.h sends it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quib {

// What a caller posts. All sums are in hundredths.
struct CardTransaction {
  int32_t AccountIdent = 0;
  uint8_t Kind = 0;  // One of the CT... of wbx/codes.h.
  int64_t Sum = 0;
  int32_t HXDate = 0;
  int32_t HXUnit = 0;  // Only its low 8 bits are sent.
  int32_t HXCheck = 0;
  int64_t CardCode = 0;  // Sent from level 29.
  uint16_t RestCode = 0;
};

struct tVatRecord {
  int64_t Sum = 0;
  uint16_t Prc = 0;  // The rate, in whole per cent.
};

// It travels whole; records not in use stay zero.
using VatTable = std::array<tVatRecord, 8>;

// A packet holds values, not bytes, and gets its wire form when it is sent. So the protocol level
// need not be known while it is filled, and may change meanwhile. For one thread at a time.
class tPacket {
 public:
  struct Entry {
    CardTransaction transaction;
    std::optional<VatTable> vat;
    uint16_t UNIInt = 0;  // The number of the packet that it was first put into.
  };

  // Takes the process's next packet number; after 65535 comes 0.
  tPacket();

  uint16_t number() const { return number_; }
  const std::vector<Entry>& entries() const { return entries_; }
  size_t TransCount() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }

  // Raises OverflowError for a sum that has no negative: once posted, it could not be taken back.
  void Add(const Entry& entry);

  // The transactions one after another, in the form of that level.
  std::string Transactions(int32_t level) const;
  // The same behind the header that packets have from level 29.
  std::string WithHeader(int32_t level) const;

 private:
  uint16_t number_;
  std::vector<Entry> entries_;
};

inline tPacket StartTransactionPacket() { return {}; }
inline bool SomethingInPacketToSend(const tPacket& packet) { return !packet.IsEmpty(); }

// Both trace the transaction and add it under the packet's number.
void WBXTransaction(tPacket& packet, const CardTransaction& transaction);
void WBXVat(tPacket& packet, const CardTransaction& transaction, const VatTable& vat);

// The entry that undoes `entry`: the same with every sum negated.
tPacket::Entry Reversed(tPacket::Entry entry);

// Hundredths as error texts and traces show them: 0.05, -1.50.
std::string SumText(int64_t hundredths);

}  // namespace quib
