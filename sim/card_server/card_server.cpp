// What a test sets and reads. The answers to the client are in requests.cpp.
#include "sim/card_server/card_server.h"

#include <utility>

namespace quib::sim {

// The base class gets a handler that leads to Serve, which takes the lock itself.
CardServer::CardServer(std::string name, ProtocolOffer offer)
    : RemoteServer(std::move(name), [this](const tramex::Call& call) { return Serve(call); }),
      offer_(offer) {}

void CardServer::Offer(ProtocolOffer offer) {
  const std::lock_guard lock(mutex_);
  offer_ = offer;
}

// Goes back to 0 when a newer connection makes its first call.
int CardServer::Level() const {
  const std::lock_guard lock(mutex_);
  return level_;
}

std::vector<std::string> CardServer::Violations() const {
  const std::lock_guard lock(mutex_);
  return violations_;
}

// A card that already has this code is replaced whole.
void CardServer::PutCard(Card card) {
  const std::lock_guard lock(mutex_);
  const int64_t code = card.code;
  cards_[code] = std::move(card);
}

void CardServer::PutDiscountLevel(int32_t account, DiscountLevel level) {
  const std::lock_guard lock(mutex_);
  discount_levels_[account] = std::move(level);
}

CardQuery CardServer::LastCardQuery() const {
  const std::lock_guard lock(mutex_);
  return last_query_;
}

// The old answer stays in place; clearing the flag lets TakeReceipt read documents again.
void CardServer::SetService(Service service) {
  const std::lock_guard lock(mutex_);
  service_ = std::move(service);
  answer_is_prepared_ = false;
}

// The packed copy is made from `answer_` on demand, so it has to go whenever the answer changes,
// or the packing levels would still get the old one.
void CardServer::PrepareAnswer(std::string document) {
  const std::lock_guard lock(mutex_);
  answer_ = std::move(document);
  packed_answer_.reset();
  answer_is_prepared_ = true;
}

Receipt CardServer::LastReceipt() const {
  const std::lock_guard lock(mutex_);
  return last_receipt_;
}

// TakePacket uses the verdict up; a second call before the next packet replaces the first.
void CardServer::JudgeNextPacket(PacketVerdict verdict) {
  const std::lock_guard lock(mutex_);
  next_verdict_ = std::move(verdict);
}

// The function must not call the locking methods of this server, as the mutex is not recursive.
void CardServer::JudgeTransactions(std::function<uint8_t(const LedgerEntry&)> status_of) {
  const std::lock_guard lock(mutex_);
  status_of_ = std::move(status_of);
}

std::vector<LedgerEntry> CardServer::Entries() const {
  const std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace quib::sim
