// The host's services, slot by slot. HostAccess is the convenient way to use them.
#pragma once

#include <cstdint>
#include <string>

#include "host/handles.h"
#include "host/host_interface.h"
#include "host/module_interfaces.h"
#include "runtime/checked.h"

namespace quib {

// The instance on whose behalf a call is made.
using OwnIntf = iHX9CommonInterface*;

// A method that answers `bool` says whether the thing asked for exists. One that takes a buffer
// finds its size in `size`, and leaves there the length of the whole value.
struct iHX9InterfaceCallBack : HostInterface {
  bool GetIntSysParameter(OwnIntf own, int32_t cash_id, const char* name, int32_t& value) {
    return Stdcall<3, bool>(own, cash_id, name, &value);
  }
  bool GetStrSysParameter(OwnIntf own, int32_t cash_id, const char* name, char* buffer,
                          int32_t& size) {
    return Stdcall<4, bool>(own, cash_id, name, buffer, &size);
  }
  bool GetIntOwnParameter(OwnIntf own, int32_t number, int32_t& value) {
    return Stdcall<5, bool>(own, number, &value);
  }
  bool GetStrOwnParameter(OwnIntf own, int32_t number, char* buffer, int32_t& size) {
    return Stdcall<6, bool>(own, number, buffer, &size);
  }

  bool GetOrdObjectProperty(OwnIntf own, HostObject object, const char* name, int32_t& value) {
    return Stdcall<7, bool>(own, object, name, &value);
  }
  bool GetInt64ObjectProperty(OwnIntf own, HostObject object, const char* name, int64_t& value) {
    return Stdcall<8, bool>(own, object, name, &value);
  }
  bool GetStrObjectProperty(OwnIntf own, HostObject object, const char* name, char* buffer,
                            int32_t& size) {
    return Stdcall<9, bool>(own, object, name, buffer, &size);
  }
  // Empty when the object lacks the interface.
  template <class Interface>
  Ref<Interface> GetObjInterface(OwnIntf own, HostObject object) {
    void* result = nullptr;
    if (!Register<10, bool>(own, object, /* reversed: */ &result, &Interface::kIid)) return nullptr;
    return Ref<Interface>::Adopt(static_cast<Interface*>(result));
  }

  HostObject FindRefItem(OwnIntf own, int32_t dictionary, int32_t ident) {
    return Stdcall<11, HostObject>(own, dictionary, ident);
  }
  int32_t RefItemCount(OwnIntf own, int32_t dictionary) {
    return Stdcall<12, int32_t>(own, dictionary);
  }
  HostObject RefItemByNumber(OwnIntf own, int32_t dictionary, int32_t index) {
    return Stdcall<13, HostObject>(own, dictionary, index);
  }

  int32_t GetFilteredObject(uint8_t kind, int32_t key) { return Register<14, int32_t>(kind, key); }
  HostObject FindCheckItem(OwnIntf own, HostObject list, int32_t key) {
    return Stdcall<15, HostObject>(own, list, key);
  }
  int32_t CheckItemCount(OwnIntf own, HostObject list) { return Stdcall<16, int32_t>(own, list); }
  HostObject CheckItemByNumber(OwnIntf own, HostObject list, int32_t index) {
    return Stdcall<17, HostObject>(own, list, index);
  }
  HostObject CurrentVisit(int32_t key) { return Register<18, HostObject>(key); }
  HostObject CurrentOrder(int32_t key) { return Register<19, HostObject>(key); }
  bool NewEvent(OwnIntf own, int32_t first, void* second, int32_t third, int32_t fourth) {
    return Register<20, bool>(own, first, /* reversed: */ fourth, third, second);
  }

  // Creates or resizes the block; a length of 0 frees it.
  void AllocateString(HostString& text, int32_t length) { Register<21, void>(&text, length); }
  int32_t StringLength(HostString text) { return Register<22, int32_t>(text.block); }

 protected:
  ~iHX9InterfaceCallBack() = default;
};

// The XML channel, which a host's callback may offer.
struct iHX9XMLRPCServer : HostInterface {
  static constexpr Guid kIid{
      0xFF841ACD, 0x9E55, 0x4275, {0x98, 0xF6, 0x7D, 0x8C, 0xDF, 0x09, 0x68, 0x32}};

  // The caller frees `answer`.
  void CallHX9XMLRPCString(OwnIntf own, const std::string& query, HostString& answer) {
    Register<3, void>(own, query.c_str(), /* reversed: */ &answer, Narrow<int32_t>(query.size()));
  }
  // Both streams are an ITransportStream.
  void CallHX9XMLRPCStream(OwnIntf own, IUnknown* query, IUnknown* answer) {
    Register<4, void>(own, query, answer);
  }

 protected:
  ~iHX9XMLRPCServer() = default;
};

}  // namespace quib
