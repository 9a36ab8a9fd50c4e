#include "wbx/card_query.h"

#include <string>
#include <utility>

#include "foundation/lzw.h"
#include "runtime/checked.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/server_errors.h"
#include "wbx/transport.h"

namespace quib {
namespace {

constexpr std::string_view kRequestName = "CQOneCard";

struct CardQuery {
  int64_t card_code;
  uint8_t hx_unit;
  uint16_t rest_code;
  // From level 29.
  std::string_view in_add_info{};
  int32_t in_add_kind = 0;
  TStream* out_add_info = nullptr;
};

void AppendCardCode(std::string& block, int64_t card_code, int32_t level) {
  if (level >= kLevelWideCardCodes) {
    AppendValue<int64_t>(block, card_code);
    return;
  }
  if (!std::in_range<uint32_t>(card_code)) RaiseError(err3817, {card_code});
  AppendValue<int32_t>(block, Narrow<int32_t>(card_code));
}

void AppendAddInfo(std::string& block, const CardQuery& query) {
  const std::string packed = Pack(query.in_add_info);
  if (!std::in_range<uint16_t>(packed.size())) RaiseError(err3816);
  AppendValue<uint16_t>(block, Narrow<uint16_t>(query.in_add_kind));
  AppendValue<uint16_t>(block, Narrow<uint16_t>(packed.size()));
  block += packed;
}

std::string QueryBlock(const CardQuery& query, int32_t level) {
  std::string block;
  AppendCardCode(block, query.card_code, level);
  AppendValue<uint8_t>(block, query.hx_unit);
  if (level < kLevelExtended) {
    AppendValue<int16_t>(block, Narrow<int16_t>(query.rest_code));
  } else {
    AppendValue<uint16_t>(block, query.rest_code);
    AppendAddInfo(block, query);
  }
  return block;
}

// Old servers end a card early, so whatever is missing reads as zero.
template <class T>
void ReadField(ByteReader& reader, T& field) {
  field = reader.ReadPadded<T>();
}

void ReadField(ByteReader& reader, ShortString<>& field) {
  const size_t length = reader.ReadPadded<uint8_t>();
  std::string text(reader.ReadAtMost(length));
  text.resize(length);
  field = text;
}

template <class... Fields>
void ReadFields(ByteReader& reader, Fields&... fields) {
  (ReadField(reader, fields), ...);
}

// The card's figures: they travel as one block, which every answer that describes a card holds.
template <class Card, class Read>
constexpr void WithFigures(Card& card, Read read) {
  read(card.NeedMan, card.Discount, card.Bonus, card.MaxSum, card.Amount, card.MaxDisc, card.Sex,
       card.Firm, card.PaysCntAllow, card.PaysCnt, card.DiscCntAllow, card.DiscCnt, card.Unpay,
       card.Limit, card.Account, card.Scheme);
}

constexpr size_t kFiguresSize = [] {
  const tWBXCardInfo card;
  size_t size = 0;
  WithFigures(card, [&](const auto&... fields) { size = (sizeof fields + ...); });
  return size;
}();
static_assert(kFiguresSize == 57);

CardAnswer ReadCard(ByteReader& reader, tWBXCardInfo& card, int32_t level) {
  ReadFields(reader, card.Holder, card.Lock, card.WhyLock);
  const bool whole = reader.Remaining() >= kFiguresSize;
  WithFigures(card, [&](auto&... fields) { ReadFields(reader, fields...); });
  ReadFields(reader, card.DopInfo, card.SubSum);
  if (level >= kLevelExtended) {
    ReadFields(reader, card.PersonID, card.MsgScr, card.MsgPrt, card.OptKind);
  }
  return whole ? CardAnswer::kWhole : CardAnswer::kCutShort;
}

void ReadAddInfo(ByteReader& reader, TStream& out) {
  const Unpacked info = UnPack(reader.ReadBytes(reader.ReadPadded<uint16_t>()));
  if (info.result != cOk) throw ReadError("WBX: additional card information does not unpack");
  out.WriteBytes(info.bytes);
}

CardAnswer AskForCard(const OpenServer& server, const CardQuery& query, tWBXCardInfo& card) {
  card = {};
  const std::string answer = server.Send(CQOneCard, QueryBlock(query, server.level()));
  ByteReader reader(answer);
  const auto code = reader.ReadPadded<uint8_t>();
  if (code == CEAccess && reader.AtEnd()) {
    card.Lock = CEAccess;
    return CardAnswer::kNoAccess;
  }
  if (code == CENotFound || reader.AtEnd()) {
    ReportAnswer(server.params(), answer, kRequestName, true);
  }

  const CardAnswer read = ReadCard(reader, card, server.level());
  if (query.out_add_info != nullptr) ReadAddInfo(reader, *query.out_add_info);

  if (code != CErrOk && !card.WhyLock.empty()) {
    RaiseError(err3813, {server.params().IntfName, card.WhyLock, code});
  }
  CheckAnswer(server.params(), answer, kRequestName, true);
  return read;
}

}  // namespace

CardAnswer WBXOneCard(std::string_view server, tWBXParams& params, int64_t card_code,
                      uint8_t hx_unit, tWBXCardInfo& card, uint16_t rest_code) {
  return AskForCard(OpenServer(server, params), {card_code, hx_unit, rest_code}, card);
}

CardAnswer WBXNewOneCard(std::string_view server, tWBXParams& params, int64_t card_code,
                         uint8_t hx_unit, tWBXCardInfo& card, std::string_view in_add_info,
                         int32_t in_add_kind, TStream* out_add_info, uint16_t rest_code) {
  const OpenServer open(server, params);
  Require(open.level() >= kLevelExtended, "additional card information needs protocol 29");
  return AskForCard(open, {card_code, hx_unit, rest_code, in_add_info, in_add_kind, out_add_info},
                    card);
}

void RequireWholeCard(const tWBXParams& params, CardAnswer answer) {
  if (answer == CardAnswer::kNoAccess) {
    RaiseNoAccess(params.IntfName);
  }
  if (answer == CardAnswer::kCutShort) RaiseError(err3815OneCard);
}

}  // namespace quib
