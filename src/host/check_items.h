// The objects of a closed check.
//
// A list, or an item taken by its index, is never null: where the host gives none, the
// method raises InvalidCastError. Any other Ref may be null.
#pragma once

#include <bit>
#include <cstdint>

#include "host/dictionary_items.h"
#include "host/handles.h"
#include "host/host_interface.h"
#include "host/records.h"

namespace quib {

struct iCheckItem;
struct iPayBinding;

struct iCheckItemList : HostInterface {
  static constexpr const char* kName = "iCheckItemList";
  static constexpr Guid kIid{
      0xED37F864, 0xE9C6, 0x4B24, {0xBF, 0x94, 0x82, 0x26, 0xC1, 0xBF, 0xDE, 0x78}};

  Ref<iCheckItem> iFindByUNI(int32_t uni);
  int32_t IndexOfUNI(int32_t uni) { return Stdcall<4, int32_t>(uni); }
  int32_t FindRefItem(HostObject item) { return Stdcall<5, int32_t>(item); }
  tUVO iGetUVO() { return std::bit_cast<tUVO>(Stdcall<6, int64_t>()); }
  int32_t iCount() { return Stdcall<7, int32_t>(); }
  Ref<iCheckItem> iGetItem(int32_t index);
  void* IntCheckItemList() { return Stdcall<9, void*>(); }

 protected:
  ~iCheckItemList() = default;
};

struct iCheckItem : HostInterface {
  static constexpr const char* kName = "iCheckItem";
  static constexpr Guid kIid{
      0x5311878B, 0x4A06, 0x46D6, {0x8B, 0xA8, 0x61, 0xEC, 0xFE, 0x84, 0x00, 0x7F}};

  // The object from which its text properties are read.
  HostObject CheckItemObject() { return Stdcall<3, HostObject>(); }
  int32_t GetMainParent() { return Stdcall<4, int32_t>(); }
  // The number of the dictionary that holds its item.
  int32_t iGetRC() { return Stdcall<5, int32_t>(); }
  bool UseForCalc() { return Stdcall<6, bool>(); }
  Ref<iCheckItem> iGetSession() { return StdcallForInterface<7, iCheckItem>(); }
  Ref<iCheckItemList> iGetSessions() { return Required(StdcallForInterface<8, iCheckItemList>()); }
  Ref<iReferentItem> iGetRefItem() { return StdcallForInterface<9, iReferentItem>(); }
  // Its unique number in the order.
  int32_t iGetUNI() { return Stdcall<10, int32_t>(); }
  int64_t GetIntProperty(const char* name, int64_t fallback) {
    return Stdcall<11, int64_t>(name, fallback);
  }
  Ref<iCheckItemList> GetItemListProperty(const char* name) {
    return Required(StdcallForInterface<12, iCheckItemList>(name));
  }

 protected:
  ~iCheckItem() = default;
};

// What was paid in one currency.
struct iCheckCurrLine : iCheckItem {
  static constexpr const char* kName = "iCheckCurrLine";
  static constexpr Guid kIid{
      0xA387F04F, 0x228B, 0x471F, {0x8D, 0x1A, 0x70, 0xC6, 0x26, 0xEC, 0x10, 0x04}};

  int32_t iPrepaysCount() { return Stdcall<13, int32_t>(); }
  Ref<iCheckItem> iGetPrepay(int32_t index) {
    return Required(StdcallForInterface<14, iCheckItem>(index));
  }
  bool WasChange() { return Stdcall<15, bool>(); }
  int32_t GetPayBindingCount() { return Stdcall<16, int32_t>(); }
  Ref<iPayBinding> iGetPayBinding(int32_t index);
  int64_t BasicRate() { return Stdcall<18, int64_t>(); }
  int64_t PriceSum() { return Stdcall<19, int64_t>(); }
  int32_t iGetPayUNIForOwnerInfo() { return Stdcall<20, int32_t>(); }

 protected:
  ~iCheckCurrLine() = default;
};

struct iPrintCheckItem : iCheckItem {
  static constexpr const char* kName = "iPrintCheckItem";
  static constexpr Guid kIid{
      0x1BC1EE02, 0x3FCA, 0x42B7, {0xAB, 0x60, 0x2C, 0x9D, 0x63, 0x41, 0xA7, 0x3D}};

  bool IsEmpty() { return Stdcall<13, bool>(); }
  Ref<iCheckItemList> iPayLines() { return Required(StdcallForInterface<14, iCheckItemList>()); }
  Ref<iCheckCurrLine> iFindCurrLine(iReferentItem* currency, const char* key) {
    return StdcallForInterface<15, iCheckCurrLine>(currency, key);
  }
  int32_t iCurrLinesCount() { return Stdcall<16, int32_t>(); }
  Ref<iCheckCurrLine> iGetCheckCurrLine(int32_t index) {
    return Required(StdcallForInterface<17, iCheckCurrLine>(index));
  }
  int64_t iCurrencySumToPay(iReferentItem* currency) { return Stdcall<18, int64_t>(currency); }

 protected:
  ~iPrintCheckItem() = default;
};

// The share of a currency line that pays one dish or charge.
struct iPayBinding : iCheckItem {
  static constexpr const char* kName = "iPayBinding";
  // It has no identity to ask for. This hides the base's, so that trying does not compile.
  static constexpr std::nullptr_t kIid{};

  Ref<iCheckItem> iDish() { return StdcallForInterface<13, iCheckItem>(); }
  Ref<iCheckItem> iCharge() { return StdcallForInterface<14, iCheckItem>(); }
  Ref<quib::iCheckCurrLine> iCheckCurrLine() {
    return StdcallForInterface<15, quib::iCheckCurrLine>();
  }
  int32_t iGetiTaxDishType() { return Stdcall<16, int32_t>(); }
  bool ClosedOrError() { return Stdcall<17, bool>(); }
  uint8_t iGetSeat() { return Stdcall<18, uint8_t>(); }
  Ref<iCheckItemList> iTaxes() { return Required(StdcallForInterface<19, iCheckItemList>()); }
  Ref<iCheckItemList> iDiscParts() { return Required(StdcallForInterface<20, iCheckItemList>()); }
  int64_t iPaySum() { return Stdcall<21, int64_t>(); }
  int64_t iGetDistributedDiscounts() { return Stdcall<22, int64_t>(); }
  int64_t iGetTaxesAdded() { return Stdcall<23, int64_t>(); }
  int64_t iTaxesIncluded() { return Stdcall<24, int64_t>(); }

 protected:
  ~iPayBinding() = default;
};

inline Ref<iCheckItem> iCheckItemList::iFindByUNI(int32_t uni) {
  return StdcallForInterface<3, iCheckItem>(uni);
}

inline Ref<iCheckItem> iCheckItemList::iGetItem(int32_t index) {
  return Required(StdcallForInterface<8, iCheckItem>(index));
}

inline Ref<iPayBinding> iCheckCurrLine::iGetPayBinding(int32_t index) {
  return Required(StdcallForInterface<17, iPayBinding>(index));
}

}  // namespace quib
