// A card's messages, image and receipt document, and an account's discount level.
//
// Each call re-opens the server if need be. A refusal raises 3813, an empty answer 3814, one that
// is cut short ReadError, and a failed call eRPCRunCdeclException. Below level 21 only the low 32
// bits of a card code are sent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/short_string.h"
#include "wbx/params.h"

namespace quib {

struct CardMessage {
  ShortString<> msg;
  bool ToPrint = false;  // Set only for a second message that the server gave.
};

// `msg2` asks for the second message. Below level 22 there is none, and nothing is asked.
CardMessage WBXGetMsg(std::string_view server, tWBXParams& params, int64_t card_code, bool msg2);

// The image as the server stores it: the packing of the wire, below level 29, is taken off. One
// that is cut short or does not unpack raises 3815.
std::string WBXGetImage(std::string_view server, tWBXParams& params, int64_t card_code);

// Answers whether the server took the document, which only the answer code 0 shows. After false,
// whatever the server holds for reading back may belong to an earlier document.
[[nodiscard]] bool SendReceiptXML(std::string_view server, tWBXParams& params,
                                  std::string_view document, int64_t card_code) noexcept;

// The same, for a caller that wants the cause: it raises where SendReceiptXML answers false.
void SendReceiptXMLOrRaise(std::string_view server, tWBXParams& params, std::string_view document,
                           int64_t card_code);

// Appends three lines, or on failure none: two texts of the server's, and `ToNext` in decimal.
void WBXGetDiscLevelInfo(std::string_view server, tWBXParams& params, int32_t account,
                         std::vector<std::string>& lines);

}  // namespace quib
