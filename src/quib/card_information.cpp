#include "quib/card_information.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/lzw.h"
#include "foundation/text_routines.h"
#include "runtime/checked.h"
#include "runtime/number_text.h"
#include "runtime/text.h"
#include "wbx/card_data.h"
#include "wbx/codes.h"
#include "wbx/server_errors.h"

namespace quib {
namespace {

constexpr std::string_view CardAccountPrefix = "\3";

void DescribeLock(const tWBXCardInfo& card, tInterfaceEventInfo& info) {
  info.ServerError = card.Lock;
  if (card.Lock < WBXErrors.size()) info.ServerErrorText = WBXErrors[card.Lock];
  if (card.WhyLock.empty() || card.Lock == CEAccess) return;

  std::string text(info.ServerErrorText.view());
  if (!text.empty()) text += ": ";
  info.ServerErrorText = text.append(card.WhyLock.view());
}

}  // namespace

tInterfaceError DescribeCard(const tWBXCardInfo& card, tInterfaceEventInfo& info) {
  if (card.Lock != 0) {
    DescribeLock(card, info);
    return ierEventInfoServerError;
  }
  info.AccountIdent = card.Account;
  info.Holder = card.Holder;
  info.Amount = card.Amount;
  info.MaxSum = card.MaxSum;
  info.MaxDisc = card.MaxDisc;
  info.Discount = card.Discount;
  info.UnpayCode = card.Unpay;
  info.Bonus = card.Bonus;
  static_assert(sizeof info.MaxSumBySubaccount == sizeof card.SubSum);
  std::memcpy(&info.MaxSumBySubaccount, &card.SubSum, sizeof card.SubSum);
  info.CardAddInfo = card.DopInfo;
  info.Options |= BitsOf(ioCurrencyByGroup);
  return ierOk;
}

std::string CardImage(CardServer& server, std::string_view card_code) {
  std::string image = WBXGetImage(server.name(), server.params(), StrToInt64(card_code));
  // A server may store an image packed, and nothing says so. Almost any bytes begin like packed
  // ones, so only an image that unpacks to its very end counts as packed.
  Unpacked unpacked = UnPack(image);
  const bool packed =
      unpacked.result == cOk && unpacked.used == image.size() && !unpacked.bytes.empty();
  return std::move(packed ? unpacked.bytes : image);
}

std::string CardScreenMessage(CardServer& server, std::string_view card_code) {
  const int64_t code = StrToInt64(card_code);
  return std::string(WBXGetMsg(server.name(), server.params(), code, /*msg2=*/false).msg.view());
}

std::string CardPrintText(CardServer& server, std::string_view card_code) {
  const int64_t code = StrToInt64(card_code);
  // An old server has no second message. It is asked for the first, which may refuse the card but
  // is never marked for printing.
  for (const bool msg2 : {true, false}) {
    const CardMessage message = WBXGetMsg(server.name(), server.params(), code, msg2);
    if (message.ToPrint) return std::string(message.msg.view());
  }
  return {};
}

std::string DiscountLevels(CardServer& server, std::string_view reference) {
  if (!reference.starts_with(CardAccountPrefix)) return {};
  const auto account = Narrow<int32_t>(StrToInt64(GetStrAfter(CardAccountPrefix, reference)));
  std::vector<std::string> lines;
  WBXGetDiscLevelInfo(server.name(), server.params(), account, lines);

  std::string text;
  for (const std::string& line : lines) text.append(line).append(kCrLf);
  return text;
}

}  // namespace quib
