// What the host is told about a card.
#pragma once

#include <string>
#include <string_view>

#include "host/codes.h"
#include "host/records.h"
#include "quib/card_server.h"
#include "wbx/card_query.h"

namespace quib {

// Copies the card into the host's record; for a locked card, only why it is locked, and the result
// is ierEventInfoServerError. Every other field stays as the host passed it.
tInterfaceError DescribeCard(const tWBXCardInfo& card, tInterfaceEventInfo& info);

// The kinds of additional information. Each is empty when there is nothing to tell, and raises
// ConversionError for a code that is no number.
std::string CardImage(CardServer& server, std::string_view card_code);
std::string CardScreenMessage(CardServer& server, std::string_view card_code);
std::string CardPrintText(CardServer& server, std::string_view card_code);
// `reference` is CardAccountPrefix and an account's ident. Three lines, each ended by CR LF.
std::string DiscountLevels(CardServer& server, std::string_view reference);

}  // namespace quib
