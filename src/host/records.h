// The records that the host hands to the module. Each is the host's, and valid only during the
// call. They are packed, so take a number out by value rather than binding a reference to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/codes.h"
#include "host/events.h"
#include "host/handles.h"
#include "platform/abi.h"
#include "platform/unknown.h"
#include "runtime/short_string.h"

namespace quib {

#pragma pack(push, 1)

// The module writes DLLtype, DLLVersion and Description; the rest is the host's business.
struct tDLLInfo {
  uint32_t Handle;
  int32_t RegisterParam;
  DLLType DLLtype;
  uint16_t DLLVersion;
  ShortString<127> Name;
  ShortString<127> Path;
  uint16_t Reserved;
  int64_t FileDateTime;
  ShortString<> Description;
  void* DoneHandler[2];  // Code, then data.
  int32_t DllManVersion;
  void* ActualInfoHandler;
  int32_t UseCount;
};
QUIB_ASSERT_WIN32(sizeof(tDLLInfo) == 556);
static_assert(offsetof(tDLLInfo, DLLtype) == 8 && offsetof(tDLLInfo, DLLVersion) == 12);
static_assert(offsetof(tDLLInfo, Description) == 280);

// A card, as the host wants it described. Sums, here and below, are in hundredths.
struct tInterfaceEventInfo {
  int32_t RecordSize;
  int32_t InterfaceType;
  int32_t ExternalProtocolVersion;
  int32_t Dish;
  int32_t Modifier;
  int32_t Discount;
  int32_t Bonus;
  int32_t Currency;
  int32_t Employee;
  int32_t Consumator;
  int32_t FunctionKey;
  int32_t ObjectGroup;
  ShortString<> Holder;
  int32_t ServerError;  // 0 when the card's server reported none.
  ShortString<> ServerErrorText;
  uint8_t NeedMan;
  int64_t MaxSum;
  int64_t Amount;
  int64_t MaxDisc;
  int64_t MaxReserved1;
  int32_t MaxReserved2;
  int32_t SubAccountBase;
  uint8_t Sex;
  int32_t ExpDate;
  int64_t AccountIdent;
  int32_t TransactionID;
  tInterfaceEventOptions Options;
  ShortString<> CardAddInfo;
  int32_t UnpayCode;
  int64_t MaxSumBySubaccount[7];  // Sub-accounts 2 to 8.
  int64_t AmountBySubaccount[7];  // Sub-accounts 2 to 8.
  int64_t PersonID;
  char ReservedStr[172];
  int32_t Subaccounts[8];  // Sub-accounts 1 to 8.
};
static_assert(sizeof(tInterfaceEventInfo) == 1210);
static_assert(offsetof(tInterfaceEventInfo, Discount) == 20);
static_assert(offsetof(tInterfaceEventInfo, Bonus) == 24);
static_assert(offsetof(tInterfaceEventInfo, Holder) == 48);
static_assert(offsetof(tInterfaceEventInfo, ServerError) == 304);
static_assert(offsetof(tInterfaceEventInfo, ServerErrorText) == 308);
static_assert(offsetof(tInterfaceEventInfo, MaxSum) == 565);
static_assert(offsetof(tInterfaceEventInfo, Amount) == 573);
static_assert(offsetof(tInterfaceEventInfo, MaxDisc) == 581);
static_assert(offsetof(tInterfaceEventInfo, AccountIdent) == 610);
static_assert(offsetof(tInterfaceEventInfo, Options) == 622);
static_assert(offsetof(tInterfaceEventInfo, CardAddInfo) == 626);
static_assert(offsetof(tInterfaceEventInfo, UnpayCode) == 882);
static_assert(offsetof(tInterfaceEventInfo, MaxSumBySubaccount) == 886);

struct tInterfaceOpInfo {
  int32_t CashID;  // The ident of a cash station, here and below.
  int32_t OpId;
  int32_t Parameter;
  HostObject Operation;
  HostObject Manager;
  HostObject Operator;
  int64_t DateTime;
  int64_t OrderIdent;
};
static_assert(sizeof(tInterfaceOpInfo) == 40 && offsetof(tInterfaceOpInfo, OpId) == 4);

struct tInterfaceOnErrorInfo {
  int32_t ErrorCode;
  int32_t WinErr;
  const char* ErrorMessage;
  const char* st32AddTXT;
  const char* PlaceInfo;
  void* params;
};
QUIB_ASSERT_WIN32(sizeof(tInterfaceOnErrorInfo) == 24);

struct tInterfaceCashShiftInfo {
  int32_t CashID;
  int32_t CashGroupID;
  int32_t ShiftNum;
};
static_assert(sizeof(tInterfaceCashShiftInfo) == 12);

struct tInterfaceCommonShiftInfo {
  int32_t CashID;
  int32_t CashGroupID;
  int32_t ShiftNum;
  int32_t ShiftDate;
};
static_assert(sizeof(tInterfaceCommonShiftInfo) == 16);

struct tInterfacePayTransaction {
  int32_t CashID;
  HostObject PrintCheck;
  HostObject PayLine;
  void* reserved1;
  int64_t TransDateTime;
  int64_t Amount;
  HostObject Sessions;
  Boolean ToDelete;
  Boolean ToConfirm;
  uint16_t reserved2;
  int32_t TransactionID;
  void* AuthInfo;
  TAuType AuthType;
  tTransactionStatus Status;
  uint16_t reserved3;
  void* AuthMsg;
  int32_t TerminalID;
  void* reserved4;
  int64_t TipValue;
  ShortString<> ExtTransactionInfo;
  uint32_t Timeout;
  void* reserved5;
  ShortString<> TipExtTransactionInfo;
  int64_t EncashmentValue;
  ShortString<> EncashmentExtTransactionInfo;
};
QUIB_ASSERT_WIN32(sizeof(tInterfacePayTransaction) == 856);

// A check that is being closed or deleted.
struct tInterfaceCheckInfo {
  int32_t CashID;
  HostObject PrintCheck;  // Offers iPrintCheckItem.
  int64_t TransDateTime;  // In milliseconds.
  HostObject Sessions;    // Offers iCheckItemList.
  void* DataString;
  Boolean ToDelete;
  Boolean ConfirmAfterPrint;
  Boolean Forw;
  Boolean ForBill;
  void* Maket;
  void* DepricatedPrintString;
  uint32_t Timeout;
  IUnknown* PDData;
  char* WarningBuf;
  int32_t WarningBufSize;
  IUnknown* StateObjects;
  const char* ReceiptXML;
  Boolean MaskTransactionException;
};
QUIB_ASSERT_WIN32(sizeof(tInterfaceCheckInfo) == 61);
QUIB_ASSERT_WIN32(offsetof(tInterfaceCheckInfo, ToDelete) == 24);
static_assert(offsetof(tInterfaceCheckInfo, PrintCheck) == 4);
static_assert(offsetof(tInterfaceCheckInfo, TransDateTime) == 8);
static_assert(offsetof(tInterfaceCheckInfo, Sessions) == 16);

// Names an order. The host also reads the same 8 bytes as one number.
struct tUVO {
  int32_t OrderIdent;
  int32_t Visit;
};

struct tInterfacePrintInfo {
  const char* ToPrint;
  int32_t ToPrintSize;
  int32_t Flags;
  int32_t PrinterId;
  int32_t maketId;
  int32_t CashId;
  const char* OrderGUID;
  tUVO UVO;
};
QUIB_ASSERT_WIN32(sizeof(tInterfacePrintInfo) == 36);

struct TSimpleTransactionInfo {
  int32_t InterfaceCode;
  int32_t Reserved;
  int64_t AccountIdent;  // 0 for none.
  HostString CardCode;   // Decimal.
  uint8_t Kind;
  uint8_t Reserved2[3];
  int64_t Sum;
  int32_t HXDate;
  int32_t HXUnit;  // The ident of the cash station.
  int32_t HXCheck;
  int32_t OpResult;
  HostString XMLInfo;  // The order; the module replaces it with the priced one.
};
QUIB_ASSERT_WIN32(sizeof(TSimpleTransactionInfo) == 52);
static_assert(offsetof(TSimpleTransactionInfo, AccountIdent) == 8);
static_assert(offsetof(TSimpleTransactionInfo, CardCode) == 16);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, Kind) == 20);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, Sum) == 24);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, HXDate) == 32);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, HXUnit) == 36);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, HXCheck) == 40);
QUIB_ASSERT_WIN32(offsetof(TSimpleTransactionInfo, XMLInfo) == 48);

#pragma pack(pop)

}  // namespace quib
