// The card server's names for what a card and a client may be. The client sends none of them; they
// are here so that code which reads a card's fields, or a server's answer, can name what it finds.
#pragma once

#include <cstdint>

namespace quib {

// Access levels of a client at the card server.
inline constexpr uint8_t CARead = 0;
inline constexpr uint8_t CACash = 1;
inline constexpr uint8_t CAHost = 2;
inline constexpr uint8_t CAEdit = 3;
inline constexpr uint8_t CAUser = 3;
inline constexpr uint8_t CASync = 4;

// Kinds of card, by how its limit runs.
inline constexpr uint8_t CKDebet = 0;
inline constexpr uint8_t CKNoLimit = 1;
inline constexpr uint8_t CKDayLimit = 2;
inline constexpr uint8_t CKWeekLimit = 3;
inline constexpr uint8_t CKMonthLimit = 4;

// Flags of a card, one bit each.
inline constexpr uint8_t CFDeleted = 1;
inline constexpr uint8_t CFSeize = 2;
inline constexpr uint8_t CFManAcc = 4;
inline constexpr uint8_t CFLocked = 8;
inline constexpr uint8_t CFWoman = 16;
inline constexpr uint8_t CFPrint = 32;

// What a card's additional information holds, one bit each.
inline constexpr uint8_t cAImsg = 1;
inline constexpr uint8_t cAIimg = 2;
inline constexpr uint8_t cAIgrp = 4;
inline constexpr uint8_t cAIidv = 8;
inline constexpr uint8_t cAIrest = 16;
inline constexpr uint8_t cAIdsc = 32;

}  // namespace quib
