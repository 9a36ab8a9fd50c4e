// The host's two sets: 32-bit masks in which bit n stands for the value n.
#pragma once

#include <cstdint>

namespace quib {

template <class... Members>
constexpr uint32_t BitsOf(Members... members) {
  return (0U | ... | (1U << members));
}

// What a module may ask to be told of.
using tInterfaceEvents = uint32_t;
enum tInterfaceEvent : uint8_t {
  ieEmployeeRegister = 0,
  ieConsumatorAdd = 1,
  ieDishAdd = 2,
  ieModifierAdd = 3,
  ieDiscountAdd = 4,
  ieBonusAdd = 5,
  ieCurrencyAdd = 6,
  ieOrderTypeChange = 7,
  ieVoid = 8,
  ieOperation = 9,
  ieLinkedOnly = 10,
  ieConfirmAdd = 11,
  ieTimer = 12,
  ieCheckTransactions = 13,
  ieLinkedPayTransactions = 14,
  ieCloseCashShift = 15,
  ieCloseCommonShift = 16,
  ieProcessInput = 17,
  ieCardProcessing = 18,
  ieCanGenerateEvent = 19,
  ieDoOperation = 20,
  ieTransactionAfterPrint = 21,
  ieProcessError = 22,
  iePrintDocument = 23,
  ieNothing = 24,
  ieTariffDevice = 25,
  ieEditOrderSessions = 26,
  ieCustDispUpdate = 27,
  ieReceiveXML = 28,
};

// The options of a card.
using tInterfaceEventOptions = uint32_t;
enum tInterfaceEventOption : uint8_t {
  ioDishByGroup = 0,
  ioModifierByGroup = 1,
  ioConsumatorByGroup = 2,
  ioDiscountByGroup = 3,
  ioBonusByGroup = 4,
  ioCurrencyByGroup = 5,
  ioOrderTypeByGroup = 6,
  ioChooseReserved1 = 7,
  ioChooseReserved2 = 8,
  ioChooseReserved3 = 9,
  ioChooseReserved4 = 10,
  ioChooseReserved5 = 11,
  ioChooseReserved6 = 12,
  ioDontShowCardInfo = 13,
  ioReserved2 = 14,
  ioReserved3 = 15,
  ioReserved4 = 16,
  ioReserved5 = 17,
  ioReserved6 = 18,
  ioReserved7 = 19,
  ioReserved8 = 20,
  ioReserved9 = 21,
  ioReserved10 = 22,
  ioReserved11 = 23,
  ioReserved12 = 24,
};

}  // namespace quib
