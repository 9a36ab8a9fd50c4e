// The numbers of the card server's protocol.
#pragma once

#include <cstdint>
#include <string_view>

namespace quib {

// The first result of a handshake with a card server.
inline constexpr int32_t CServId = 0x57425831;

// What the header of a counted packet holds in front of the count.
inline constexpr std::string_view kPacketHeaderStart{"\0\0\0\0", 4};

// The protocol levels that the client speaks, and those at which a form changes.
inline constexpr int32_t NeedProtocol = 16;
inline constexpr int32_t kLevelWideCardCodes = 21;  // Messages and images become commands too.
inline constexpr int32_t kLevelSecondMessage = 22;
inline constexpr int32_t kLevelStatuses = 22;  // A packet is answered transaction by transaction.
inline constexpr int32_t kLevelExtended = 29;  // Additional information, counted packets.
inline constexpr int32_t kLevelUtf8 = 31;
inline constexpr int32_t BestProtocol = 31;

// Commands: the first byte of a request.
inline constexpr uint8_t CQIdent = 1;
inline constexpr uint8_t CQSetProt = 2;
inline constexpr uint8_t CQOneCard = 5;
inline constexpr uint8_t CQGetMsg = 18;
inline constexpr uint8_t CQGetImage = 26;
inline constexpr uint8_t CQGetMsg2 = 27;
inline constexpr uint8_t CQAccDL = 61;
inline constexpr uint8_t CQInfoch = 62;
inline constexpr uint8_t CQATrans = 68;
inline constexpr uint8_t CQATransEx = 194;

// Answer codes: the first byte of an answer, a card's lock, a transaction's status.
inline constexpr uint8_t CErrOk = 0;
inline constexpr uint8_t CErrProt = 1;
inline constexpr uint8_t CErrCmd = 2;
inline constexpr uint8_t CErrLen = 3;
inline constexpr uint8_t CEAccess = 4;
inline constexpr uint8_t CEDoppel = 5;
inline constexpr uint8_t CEFarServ = 7;
inline constexpr uint8_t CELocal = 8;
inline constexpr uint8_t CENotFound = 12;
inline constexpr uint8_t CEDeleted = 13;
inline constexpr uint8_t CESeize = 14;
inline constexpr uint8_t CEStopDate = 15;
inline constexpr uint8_t CEHoliday = 16;
inline constexpr uint8_t CEHoliTime = 17;
inline constexpr uint8_t CELocked = 18;
inline constexpr uint8_t CEDeny = 19;
inline constexpr uint8_t CEParent = 20;
inline constexpr uint8_t CEFilled = 21;
inline constexpr uint8_t CEExist = 22;
inline constexpr uint8_t CEInUse = 23;
inline constexpr uint8_t CEPercent = 24;
inline constexpr uint8_t CEDate = 25;
inline constexpr uint8_t CELogin = 26;
inline constexpr uint8_t CERole = 27;

// Kinds of transaction.
inline constexpr uint8_t CTHand = 0;
inline constexpr uint8_t CTHost = 0;
inline constexpr uint8_t CTCSum = 1;
inline constexpr uint8_t CTDisc = 2;
inline constexpr uint8_t CTEdit = 3;
inline constexpr uint8_t CTCVoid = 4;
inline constexpr uint8_t CTDVoid = 5;
inline constexpr uint8_t CTClrMsg = 6;
inline constexpr uint8_t CTBonus = 7;
inline constexpr uint8_t CTPay = 8;
inline constexpr uint8_t CTRenum = 9;
inline constexpr uint8_t CTCLevel = 10;
inline constexpr uint8_t CTEAccnt = 128;

}  // namespace quib
