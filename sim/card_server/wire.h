// The card protocol's bytes as the server reads and writes them. It shares no code with the client.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exception.h"
#include "runtime/bytes.h"
#include "sim/card_server/card.h"
#include "sim/card_server/ledger.h"

namespace quib::sim::wire {

inline constexpr int32_t kServerIdentity = 0x57425831;

// The levels at which forms change.
inline constexpr int kLowestLevel = 16;
inline constexpr int kWideCodesLevel = 21;
inline constexpr int kStatusesLevel = 22;
inline constexpr int kCountedPacketsLevel = 29;
inline constexpr int kUtf8Level = 31;
// From this version of the server's kernel, the level is set by a command.
inline constexpr int kNewKernel = 14;

enum class Command : uint8_t {
  kSetLevel = 2,
  kCard = 5,
  kMessage = 18,
  kImage = 26,
  kSecondMessage = 27,
  kDiscountLevel = 61,
  kReceipt = 62,
  kPacket = 68,
  kCountedPacket = 194,
};

inline constexpr uint8_t kOk = 0;
inline constexpr uint8_t kBadLevel = 1;
inline constexpr uint8_t kUnknownCommand = 2;
inline constexpr uint8_t kBadForm = 3;
inline constexpr uint8_t kNotFound = 12;

// The client has broken the protocol.
class Violation final : public Exception {
 public:
  Violation(uint8_t answer_code, std::string message)
      : Exception(std::move(message)), answer_code_(answer_code) {}
  uint8_t answer_code() const { return answer_code_; }

 private:
  uint8_t answer_code_;
};

// Throws a Violation that names `rule`.
void Demand(bool holds, std::string_view rule, uint8_t answer_code = kBadForm);

struct LevelRequest {
  int level;
  bool utf8;
};

// These read what follows the command byte. They throw a Violation, or ReadError for too few
// bytes, unless it is exactly the form of `level`.
LevelRequest ReadLevelRequest(ByteReader request);
CardQuery ReadCardQuery(ByteReader request, int level);
int64_t ReadMessageRequest(ByteReader request);
int64_t ReadImageRequest(ByteReader request, int level);
int32_t ReadDiscountLevelRequest(ByteReader request);
Receipt ReadReceipt(ByteReader request, int level);
std::vector<LedgerEntry> ReadPacket(ByteReader request, int level);
std::vector<LedgerEntry> ReadCountedPacket(ByteReader request, int level);

// These make whole answers, the answer code first.
std::string CodeAnswer(uint8_t code);
std::string CardAnswer(const Card& card, int level);
std::string MessageAnswer(std::string_view message);
std::string ImageAnswer(std::string_view image_as_sent);
std::string DiscountLevelAnswer(const DiscountLevel& level);

// How the answers to a card query and to a packet end from level 29.
void AppendAdditionalInfo(std::string& answer, uint16_t kind, std::string_view info);

}  // namespace quib::sim::wire
