// The items of the host's dictionaries.
#pragma once

#include <cstdint>

#include "host/handles.h"
#include "host/host_interface.h"
#include "runtime/short_string.h"

namespace quib {

struct iReferentItem : HostInterface {
  static constexpr const char* kName = "iReferentItem";
  static constexpr Guid kIid{
      0xC86C3ADC, 0xC752, 0x4595, {0x85, 0x32, 0xD9, 0x87, 0x7C, 0x9C, 0x78, 0xDF}};

  int32_t GetIdent() { return Register<3, int32_t>(); }
  int32_t iGetBLOBPart(const char* name, Boolean& flag, int32_t first, int32_t second,
                       void* buffer) {
    return Stdcall<4, int32_t>(name, &flag, first, second, buffer);
  }
  int32_t iGetRightLangName(char* buffer, int32_t size) {
    return Stdcall<5, int32_t>(buffer, size);
  }
  // The item's collection.
  HostObject iGetParent() { return Register<6, HostObject>(); }
  int32_t iGetName(char* buffer, int32_t size) { return Stdcall<7, int32_t>(buffer, size); }
  int32_t iGetAltName(char* buffer, int32_t size) { return Stdcall<8, int32_t>(buffer, size); }
  // The code that users see.
  int32_t GetUserCode() { return Register<9, int32_t>(); }
  int32_t iGetBLOBSize(const char* name) { return Stdcall<10, int32_t>(name); }
  HostObject RefItemObject() { return Register<11, HostObject>(); }
  void GetSecondaryKey(int32_t index, ShortString<>& key) { Stdcall<12, void>(index, &key); }
  bool SameClassName(const char* name) { return Stdcall<13, bool>(name); }

  // These answer whether the property exists.
  bool iGetOrdProperty(const char* name, int32_t& value) { return Stdcall<14, bool>(name, &value); }
  bool iGetInt64Property(const char* name, int64_t& value) {
    return Stdcall<15, bool>(name, &value);
  }
  bool iGetStrProperty(const char* name, char* buffer, int32_t& size) {
    return Stdcall<16, bool>(name, buffer, &size);
  }
  bool iGetDoubleProperty(const char* name, double& value) {
    return Stdcall<17, bool>(name, &value);
  }

 protected:
  ~iReferentItem() = default;
};

// A group of items.
struct iClassifierItem : iReferentItem {
  static constexpr const char* kName = "iClassifierItem";
  static constexpr Guid kIid{
      0xCF4EC32A, 0x0A0D, 0x47CF, {0x95, 0x43, 0xB8, 0xB0, 0xAC, 0x75, 0x12, 0x78}};

  Ref<iReferentItem> iChildItem(int32_t index) {
    return StdcallForInterface<18, iReferentItem>(index);
  }
  int32_t ChildCount() { return Register<19, int32_t>(); }
  bool iIsChildTerminal(iReferentItem* item) { return Stdcall<20, bool>(item); }
  bool IsTerminalIndex(int32_t index) { return Stdcall<21, bool>(index); }
  bool iIsChild(iReferentItem* item) { return Stdcall<22, bool>(item); }
  bool iIsSubChild(iReferentItem* item) { return Stdcall<23, bool>(item); }

 protected:
  ~iClassifierItem() = default;
};

}  // namespace quib
