// A card's messages, image and receipt document, and an account's discount level.
//
// Each call re-opens the server if need be. A refusal raises 3813, an empty answer 3814, one that
// is cut short ReadError, and a failed call eRPCRunCdeclException. Below level 21 only the low 32
// bits of a card code are sent.
#pragma once

#include <cstdint>
#include <optional>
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

// Answers whether the document went through: the remote call ran, and its answer was not the code
// 4 alone, with which a server refuses a client for want of access. Nothing else of the answer is
// read. After false, whatever the server holds for reading back may belong to an earlier document.
[[nodiscard]] bool SendReceiptXML(std::string_view server, tWBXParams& params,
                                  std::string_view document, int64_t card_code) noexcept;

// The same, for a caller that wants the cause: it raises where SendReceiptXML answers false, with
// eRPCRunCdeclException for a failed call and 3813 for the refusal.
void SendReceiptXMLOrRaise(std::string_view server, tWBXParams& params, std::string_view document,
                           int64_t card_code);

// Sends the document as a receipt, as SendReceiptXML does, and then reads back the image of
// `answer_card`. The image counts as the answer only when no handshake came between the two: after
// one, the server may have kept an image from before the document. While the connection stands,
// the handshakes of other threads and instances wait until the image is read; only a lost
// connection can come between. Answers nothing when the send failed or a handshake came between,
// or with `raise` raises instead (eRPCRunCdeclException or tInterfacedException). A document that
// the server refuses for want of access raises 3813 either way, and nothing is read back for it. A
// failed read raises as WBXGetImage does.
std::optional<std::string> AskThroughReceipt(std::string_view server, tWBXParams& params,
                                             std::string_view document, int64_t card_code,
                                             int64_t answer_card, bool raise);

// Appends three lines, or on failure none: two texts of the server's, and `ToNext` in decimal.
void WBXGetDiscLevelInfo(std::string_view server, tWBXParams& params, int32_t account,
                         std::vector<std::string>& lines);

}  // namespace quib
