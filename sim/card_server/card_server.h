// A card server: cards, receipt documents and a ledger, at any protocol level.
//
//   CardServer server("WBX", {.level = 23});
//   server.PutCard({.code = 1001, .holder = "Ann", .account = 77});
//   server.JudgeNextPacket({.statuses = {0, 5, 0}});
//   server.FailCall(2, Fault::DropsBefore());
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "sim/card_server/card.h"
#include "sim/card_server/ledger.h"
#include "sim/remote/remote_server.h"

namespace quib::sim {

// What the server tells in the handshake.
struct ProtocolOffer {
  int32_t level = 31;
  int32_t kernel_version = 14;  // Version 1 does not report itself: its handshake has two results.
  bool utf8 = false;            // Adds a fourth result, 1.
};

// What becomes of one packet. Below level 22 a packet is posted whole, or refused whole with
// `code` or else its first status that is not 0.
struct PacketVerdict {
  std::vector<uint8_t> statuses;  // In packet order; 0 posts the transaction.
  // With 0, the transactions beyond `statuses` are judged as usual. With any other code the server
  // stops there: they are neither posted nor answered.
  uint8_t code = 0;
  // From level 29.
  uint16_t answer_type = 0;
  std::string additional_info;
};

// A request takes effect whole and under one lock. One that breaks the protocol takes none: it is
// answered with the code 1, 2 or 3 and noted among the violations.
class CardServer final : public RemoteServer {
 public:
  // Answers a receipt document. It runs under the server's lock; what it throws fails the call.
  using Service = std::function<std::string(const Receipt&)>;

  explicit CardServer(std::string name, ProtocolOffer offer = {});

  // Holds for later handshakes. A connection keeps its level: drop it to have a new one agreed.
  void Offer(ProtocolOffer offer);
  // The level set on the connection that called last; 0 for none.
  int Level() const;
  // One line for each request that broke the protocol.
  std::vector<std::string> Violations() const;
  // For FailCall: the request takes no effect, and is answered with this code alone.
  static Fault AnswerCode(uint8_t code);

  // Requests for any other card, or for the level of any other account, get the code 12.
  void PutCard(Card card);
  void PutDiscountLevel(int32_t account, DiscountLevel level);
  CardQuery LastCardQuery() const;

  // The service's answer is the image of card 0, for every client, until the next document has
  // been answered. Before the first, that image is empty.
  void SetService(Service service);
  // Makes `document` that image, encoded once. Until SetService, receipts are not even unpacked.
  void PrepareAnswer(std::string document);
  Receipt LastReceipt() const;

  // Every transaction is posted, whatever its account, unless one of these says otherwise.
  void JudgeNextPacket(PacketVerdict verdict);
  // `status_of` answers 0 to post. It runs under the server's lock, and sees rollbacks too.
  void JudgeTransactions(std::function<uint8_t(const LedgerEntry&)> status_of);

  // The posted transactions, oldest first; a rollback is entries with negated sums.
  std::vector<LedgerEntry> Entries() const;
  Balances CurrentBalances() const { return BalancesOf(Entries()); }

 private:
  tramex::Reply Serve(const tramex::Call& call);
  tramex::Values RunFunction(const tramex::Call& call);
  tramex::Values Handshake() const;
  tramex::Values RunOldCardFunction(const tramex::Call& call);
  std::string RunCommand(ByteReader request);
  void SetLevel(int level);
  void DemandLevel(int lowest) const;

  const Card* FindCard(int64_t code) const;
  std::optional<std::string> ImageAsSent(int64_t card_code);
  std::string AnswerCardQuery(CardQuery query);
  std::string AnswerMessage(int64_t card_code, std::string Card::*message) const;
  std::string AnswerImage(int64_t card_code);
  std::string AnswerDiscountLevel(int32_t account) const;
  void TakeReceipt(ByteReader request);
  std::string TakePacket(const std::vector<LedgerEntry>& packet);
  std::vector<uint8_t> Judge(const std::vector<LedgerEntry>& packet,
                             const PacketVerdict& verdict) const;

  mutable std::mutex mutex_;
  ProtocolOffer offer_;
  uint64_t connection_ = 0;  // The newest that has called.
  int level_ = 0;            // Of that connection.
  std::vector<std::string> violations_;

  std::map<int64_t, Card> cards_;
  std::map<int32_t, DiscountLevel> discount_levels_;
  CardQuery last_query_;

  Service service_;
  bool answer_is_prepared_ = false;
  std::string answer_;
  std::optional<std::string> packed_answer_;
  Receipt last_receipt_;

  PacketVerdict next_verdict_;
  std::function<uint8_t(const LedgerEntry&)> status_of_;
  std::vector<LedgerEntry> entries_;
};

}  // namespace quib::sim
