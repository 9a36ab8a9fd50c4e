#include "sim/card_server/wire.h"

#include "runtime/checked.h"
#include "sim/card_server/lzw.h"

namespace quib::sim::wire {
namespace {

constexpr size_t kVatRecords = 8;
constexpr size_t kVatRecordSize = 10;

void DemandEnd(const ByteReader& request) { Demand(request.AtEnd(), "nothing follows the form"); }

void SkipZeros(ByteReader& request, size_t count) {
  Demand(request.ReadBytes(count).find_first_not_of('\0') == std::string_view::npos,
         "reserved bytes are zero");
}

int64_t ReadCardCode(ByteReader& request, int level) {
  return level >= kWideCodesLevel ? request.Read<int64_t>() : request.Read<uint32_t>();
}

std::string ReadPackedRest(ByteReader& request) {
  std::optional<std::string> bytes = lzw::Unpack(request.ReadBytes(request.Remaining()));
  Demand(bytes.has_value(), "packed data unpack");
  return std::move(*bytes);
}

std::vector<VatSum> ReadVat(ByteReader& body, int level) {
  const bool counted = level >= kCountedPacketsLevel;
  if (!counted && body.AtEnd()) return {};
  const size_t size = body.Read<uint8_t>();
  Demand(size == kVatRecords * kVatRecordSize || (counted && size == 0), "a VAT table is whole");
  std::vector<VatSum> table(size / kVatRecordSize);
  for (VatSum& vat : table) vat = {body.Read<int64_t>(), body.Read<uint16_t>()};
  return table;
}

LedgerEntry ReadTransaction(ByteReader body, int level) {
  SkipZeros(body, 6);
  LedgerEntry entry{.account = body.Read<int32_t>(),
                    .kind = body.Read<uint8_t>(),
                    .sum = body.Read<int64_t>(),
                    .restaurant = body.Read<uint16_t>(),
                    .date = body.Read<int32_t>(),
                    .unit = body.Read<uint8_t>(),
                    .check = body.Read<int32_t>(),
                    .packet_number = body.Read<uint16_t>()};
  SkipZeros(body, 2);
  entry.vat = ReadVat(body, level);
  if (level >= kCountedPacketsLevel) {
    entry.card_code = body.Read<int64_t>();
    SkipZeros(body, 8);  // The person.
  }
  DemandEnd(body);
  return entry;
}

void AppendShortString(std::string& answer, std::string_view text) {
  AppendValue<uint8_t>(answer, Narrow<uint8_t>(text.size()));
  answer += text;
}

template <WireValue... Fields>
void AppendFields(std::string& answer, const Fields&... fields) {
  (AppendValue<Fields>(answer, fields), ...);
}

}  // namespace

void Demand(bool holds, std::string_view rule, uint8_t answer_code) {
  if (!holds) throw Violation(answer_code, "it must hold that " + std::string(rule));
}

LevelRequest ReadLevelRequest(ByteReader request) {
  LevelRequest asked{.level = request.Read<uint16_t>(), .utf8 = false};
  Demand(request.Read<uint8_t>() == 1, "1 follows the level");
  if (asked.level >= kUtf8Level) {
    SkipZeros(request, 2);
    const auto flag = request.Read<uint8_t>();
    Demand(flag <= 1, "the UTF-8 flag is 0 or 1");
    asked.utf8 = flag == 1;
  }
  DemandEnd(request);
  return asked;
}

CardQuery ReadCardQuery(ByteReader request, int level) {
  CardQuery query{.card_code = ReadCardCode(request, level),
                  .unit = request.Read<uint8_t>(),
                  .restaurant = request.Read<uint16_t>()};
  if (level >= kCountedPacketsLevel) {
    query.additional_kind = request.Read<uint16_t>();
    const size_t size = request.Read<uint16_t>();
    Demand(size == request.Remaining(), "the additional information is as long as announced");
    query.additional_info = ReadPackedRest(request);
  }
  DemandEnd(request);
  return query;
}

int64_t ReadMessageRequest(ByteReader request) {
  const auto card_code = request.Read<int64_t>();
  DemandEnd(request);
  return card_code;
}

int64_t ReadImageRequest(ByteReader request, int level) {
  const auto card_code = request.Read<int64_t>();
  if (level >= kCountedPacketsLevel) {
    Demand(request.Read<uint8_t>() == 1, "1 follows the card code");
    SkipZeros(request, 7);
  }
  DemandEnd(request);
  return card_code;
}

int32_t ReadDiscountLevelRequest(ByteReader request) {
  const auto account = request.Read<int32_t>();
  DemandEnd(request);
  return account;
}

Receipt ReadReceipt(ByteReader request, int level) {
  return {.card_code = ReadCardCode(request, level), .document = ReadPackedRest(request)};
}

std::vector<LedgerEntry> ReadPacket(ByteReader request, int level) {
  std::vector<LedgerEntry> entries;
  do {
    const size_t size = request.Read<uint16_t>();
    entries.push_back(ReadTransaction(ByteReader(request.ReadBytes(size)), level));
  } while (!request.AtEnd());
  return entries;
}

std::vector<LedgerEntry> ReadCountedPacket(ByteReader request, int level) {
  SkipZeros(request, 4);
  const auto count = request.Read<int32_t>();
  std::vector<LedgerEntry> entries = ReadPacket(request, level);
  Demand(std::cmp_equal(count, entries.size()), "the header counts the transactions");
  return entries;
}

std::string CodeAnswer(uint8_t code) { return {static_cast<char>(code)}; }

std::string CardAnswer(const Card& card, int level) {
  std::string answer = CodeAnswer(card.answer_code);
  AppendShortString(answer, card.holder);
  AppendFields(answer, card.lock);
  AppendShortString(answer, card.why_lock);
  AppendFields(answer, card.need_man, card.discount, card.bonus, card.max_sum, card.amount,
               card.max_disc, card.sex, card.firm, card.pays_allowed, card.pays,
               card.discounts_allowed, card.discounts, card.unpay, card.limit, card.account,
               card.scheme);
  AppendShortString(answer, card.dop_info);
  AppendFields(answer, card.sub_sums);
  if (level >= kCountedPacketsLevel) {
    AppendFields(answer, card.person_id);
    AppendShortString(answer, card.screen_message);
    AppendShortString(answer, card.print_message);
    AppendAdditionalInfo(answer, card.opt_kind, card.additional_info);
  }
  return answer;
}

std::string MessageAnswer(std::string_view message) {
  std::string answer = CodeAnswer(kOk);
  AppendShortString(answer, message);
  answer += '\0';
  return answer;
}

std::string ImageAnswer(std::string_view image_as_sent) {
  std::string answer = CodeAnswer(kOk);
  AppendFields(answer, Narrow<int32_t>(image_as_sent.size()));
  answer += image_as_sent;
  return answer;
}

std::string DiscountLevelAnswer(const DiscountLevel& level) {
  std::string answer = CodeAnswer(kOk);
  AppendShortString(answer, level.current);
  AppendShortString(answer, level.next);
  AppendFields(answer, level.to_next);
  return answer;
}

void AppendAdditionalInfo(std::string& answer, uint16_t kind, std::string_view info) {
  const std::string packed = lzw::Pack(info);
  AppendFields(answer, kind, Narrow<uint16_t>(packed.size()));
  answer += packed;
}

}  // namespace quib::sim::wire
