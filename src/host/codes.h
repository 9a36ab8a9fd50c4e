// The numbers by which the host and the module understand each other.
#pragma once

#include <cstdint>

namespace quib {

inline constexpr int32_t CurrentInterfaceProtocolVersion = 20;

// The result of an interface method or an entry point.
enum tInterfaceError : int32_t {
  ierOk = 0,
  ierNoError = ierOk,
  ierInterfaceNotLoaded = 1,
  ierNotImplemented = 2,
  ierVersionNotSupported = 3,
  ierTimeoutOccur = 4,
  ierException = 5,
  ierTargetDLLNotLoaded = 6,
  ierUnknownServerError = 7,
  ierInitializationError = 8,
  ierIllegalCardFormat = 9,
  ierMidServVersionTooLow = 10,
  ierCheckDBVersionTooLow = 11,
  ierEventInfoServerError = 12,
  ierBadInterfaceParameters = 13,
  ierBadActDeviceParameters = 14,
  ierDeviceNotFound = 15,
  ierDeviceReportError = 16,
  ierDeviceLocked = 17,
  ierCardNotFound = 18,
  ierConfirmTransactionError = 19,
  ierRollbackTransactionError = 20,
  ierExceptionMessage = 21,
  ierBadParameters = 22,
  ierExternalHardError = 23,
  ierSpecificErrorBase = 1000,  // Codes from here on are the module's own.
  ierServerErrorBase = 10000,   // Codes from here on carry a server's error code.
};

// The kinds of additional card information.
enum CardInfoType : int32_t {
  citNone = 0,
  citImage = 1,
  citMessage = 2,
  citDiscLevels = 3,
  citOldReceiptXML = 4,
  citDiscPrintText = 5,
  citTotalsDay = 10,
  citTotalsWeek = 11,
  citTotalsMonth = 12,
  citCallFromCash = 14,
  citCoupons = 15,
  citOnCardReceiptXML = 16,
  citTransactionReceiptXML = 17,
  citTransactionReceiptAttributes = 18,
  citCardOutInfo = 19,
  citOverrideCardCode = 20,
};

// What the host may ask about the module itself.
enum InterfaceInfoType : int32_t {
  iiDLLVersion = -1,
  iiAbout = -2,
  iiProtocolVersion = -3,
  iiDLLName = -4,
  iiLinkInfo = -6,
  iiNumber = -7,
  iiReceiptXMLFormat = -8,
  iiMainReport = 1,
};

enum DLLType : int32_t {
  ProtocolDLLType = 1,
  CashDrvDLLType = 2,
  InterfaceDLLType = 3,
};

// Why a library was not attached.
enum DLLError : int32_t {
  deOK = 0,
  deNotFound = 111,
  deNotLoaded = 112,
  deIllegalDLL = 113,
  deInvalidType = 114,
  deLowDLLVersion = 115,
  deLowCallerVersion = 116,
  deInitializationError = 117,
  deIllegalOS = 119,
};

enum TAuType : uint8_t {
  atError = 0,
  atAuto = 1,
  atVoice = 2,
  atTerminal = 3,
  atErrorVoicePossible = 4,
};

enum tTransactionStatus : uint8_t {
  tsNoTransaction = 0,
  tsCanceled = 1,
  tsCreated = 2,
  tsAuthorizing = 3,
  tsAuthorized = 4,
  tsConfirmed = 5,
  tsVoided = 6,
  tsDayClosed = 7,
};

// The "State" of an order item.
enum TDrawItemState : uint8_t {
  disNone = 0,
  disOpened = 1,
  disLocked = 2,
  disFixed = 3,
  disPrinted = 4,
  disPartClosed = 5,
  disClosed = 6,
  disDeleted = 7,
};

// The "ChargeSource" of a discount or charge line.
enum TChargeSource : uint8_t {
  chsHuman = 0,
  chsReserved = 1,
  chsPay = 2,
  chsAuto = 3,
  chsChangeTip = 4,
  chsInterface = 5,
  chsMCR = 6,
  chsFiscDeposit = 7,
  chsComboDisc = 8,
  chsScript = 9,
  chsMinAmount = 10,
  chsXML = 11,
  chsRoundCurr = 12,
  chsCoupon = 13,
  chsDelPrepay = 14,
};

// The host's system parameters. Only the first is a text.
inline constexpr const char* kSysMidServVersion = "#SYS#MidServVersion";
inline constexpr const char* kSysCheckDBVersion = "#SYS#CheckDBVersion";
inline constexpr const char* kSysHolderId = "#SYS#HolderId";
inline constexpr const char* kSysRestaurantCode = "#SYS#RestautantCode";  // The host's spelling.
inline constexpr const char* kSysCurrentShiftDate = "#SYS#CurrentShiftDate";

// In place of a station's ident: the value of a system parameter that holds for all stations.
inline constexpr int32_t kSystemWide = 0;

}  // namespace quib
