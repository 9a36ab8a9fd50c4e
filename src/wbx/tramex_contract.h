// The records, callbacks and entry points of tramex, the network kernel. A short string is passed
// as the address of its length byte. The module goes through the wrappers of wbx/tramex.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "platform/module.h"
#include "platform/shared_memory.h"
#include "platform/unknown.h"
#include "runtime/short_string.h"
#include "runtime/var_rec.h"

namespace quib {

// What the kernel puts on the error library's code stack in front of a server's own code.
inline constexpr int32_t kKernelExceptionCode = 217;
inline constexpr int32_t kKernelServerErrorCode = 232;

inline constexpr uint32_t evtDisconnect = 4;

#pragma pack(push, 1)

// The handshake record follows it; the module does not read that.
struct tLoginInfo {
  uint16_t LoginType = 0;
  void* Protocol = nullptr;
  ShortString<31> ThisServer;
  ShortString<31> OtherServer;  // For a disconnection, the server that was lost.
};

// The front of an event, as far as the module reads it.
struct tEventInfo {
  int32_t EventSize = sizeof(tEventInfo);
  ShortString<31> FromServer;
  uint32_t EventType = 0;
  int32_t Reserved = 0;
  tLoginInfo LoginInfo;  // Only in an evtDisconnect.
};
static_assert(offsetof(tEventInfo, EventType) == 36 && offsetof(tEventInfo, LoginInfo) == 44);
QUIB_ASSERT_WIN32(offsetof(tLoginInfo, OtherServer) == 38 && sizeof(tLoginInfo) == 70);

#pragma pack(pop)

// A method pointer. The kernel calls `code(data, event)` from a thread of its own.
struct tEventHandler {
  void(QUIB_REGISTER* code)(void* data, tEventInfo* event);
  void* data;
};
QUIB_ASSERT_WIN32(sizeof(tEventHandler) == 8);

// The module's callbacks. The kernel may call them from any thread, and any of them may raise.
// `object` is a persistent object of the module; `struc`, which may be null, and `data` are
// ITransportStream pointers. The reader creates the object when it is given none.
using tReadPersistentProc = void*(QUIB_REGISTER*)(void* object, void* struc, void* data);
using tWritePersistentProc = void(QUIB_REGISTER*)(void* object, void* struc, void* data,
                                                  const char* mask);
// A managed string, a result array and a plain block. New characters and records are zero, and a
// length of 0 frees.
using tSetLengthProc = void(QUIB_REGISTER*)(char** text, int32_t length);
using tSetArLengthProc = void(QUIB_REGISTER*)(TVarRec** records, int32_t length);
using tReallocMemProc = void(QUIB_REGISTER*)(void** block, int32_t size);

// A function that the module never gives.
using tFindReturn = const void*;

namespace tramex::entry {

// Only in a trusted thread. True: the function ran, and `*results` holds its results, made through
// the callbacks of `module`. False: the failure is in the calling thread's error context.
Boolean QUIB_REGISTER RPCExecWArgsVarRec(InstanceHandle module, const uint8_t* server,
                                         const uint8_t* function,
                                         /* reversed: */ tFindReturn find_return,
                                         uint32_t timeout_ms, TVarRec** results, int32_t high,
                                         const TVarRec* arguments) QUIB_SYMBOL(RPCExecWArgsVarRec);

// Hands over the parameter object of the calling thread's last failed call, or kNone and 0. The
// caller frees the block.
void QUIB_REGISTER ReadParamObjMem(GlobalHandle* block, int32_t* size) QUIB_SYMBOL(ReadParamObjMem);

// Once, at load.
void QUIB_REGISTER SetReadWritePersistentProcs(InstanceHandle module, tReadPersistentProc reader,
                                               tWritePersistentProc writer,
                                               /* reversed: */ tReallocMemProc realloc_mem,
                                               tSetArLengthProc set_array_length,
                                               tSetLengthProc set_length)
    QUIB_SYMBOL(SetReadWritePersistentProcs);

// The rest may be called from any thread.
Boolean QUIB_REGISTER IsConnected(const uint8_t* server) QUIB_SYMBOL(IsConnected);
void QUIB_REGISTER ThisServer(ShortString<>* result) QUIB_SYMBOL(ThisServer);

// A method pointer uses up no register, so `handle`, the fourth argument, takes the third.
Boolean QUIB_REGISTER ListenEvent(uint32_t event_type, const uint8_t* server, int32_t* handle,
                                  tEventHandler handler) QUIB_SYMBOL(ListenEvent);
// No handler whose `data` is `object` is called after this returns.
void QUIB_REGISTER StopListenEventsByObject(const void* object)
    QUIB_SYMBOL(StopListenEventsByObject);

}  // namespace tramex::entry
}  // namespace quib
