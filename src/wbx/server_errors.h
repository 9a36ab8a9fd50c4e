// The card server's answer codes as errors, and the protocol's own errors.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/errors.h"

namespace quib {

// The texts of the answer codes, untranslated. The spelling is the dictionaries' key.
inline constexpr std::array<std::string_view, 20> WBXErrors = {
    "Ok",
    "Protocol version not supported",
    "Unknown command",
    "Illegal command length",
    "Unsufficient access level",
    "Another chanel already have CAHost access",
    "There was no packet start",
    "",
    "",
    "",
    "",
    "",
    "Card was not found",
    "Card was deleted",
    "Seize card!",
    "Card expired!",
    "It is not working day for card",
    "It is not working time for card",
    "Card is temporary locked",
    "Card usage denied",
};

inline constexpr int32_t kIllegalServerIdent = 3811;
inline constexpr int32_t kServerProtocolTooLow = 3812;

// Reports of 3813 to 3817 raise.
extern tPERec err3813;         // The server refused: IntfName, a text, the answer code.
extern tPERec err3814;         // There was no answer code to report: the request's name.
extern tPERec err3815;         // An image is not whole.
extern tPERec err3815OneCard;  // A card's answer ends before the card's figures.
extern tPERec err3816;         // The additional information does not fit a card query.
extern tPERec err3817;         // A card code does not fit the level: the code.
extern tPERec err3818;         // The server's kernel is too old for the level it offers.
// Logged at the error level, they name the transactions of a packet, each with its check.
extern tPERec err3819;  // The answer gave them no status: the protocol counts them as posted.
extern tPERec err3820;  // A rollback failed, and they stand posted, or may.

// The text of an answer code, translated; "Error %d" for one without a text of its own.
std::string TranslatedText(int32_t code);

// Raises 3813 for the answer code 4 (CEAccess) alone, with which a server refuses this client what
// it asked for. The same report as WBXServerError's, for a caller that must not go on.
[[noreturn]] void RaiseNoAccess(std::string_view intf_name);

// Reports an answer code with its translated text as 3813, or one below 1 as 3814 with the
// request's name `func`.
void WBXServerError(std::string_view intf_name, int32_t code, std::string_view func,
                    bool raise_error);

}  // namespace quib
