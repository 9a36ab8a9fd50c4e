#include "sim/host/module.h"

#include <utility>

#include "runtime/checked.h"

namespace quib::sim {

Module::~Module() {
  if (!done_dll_) return;
  const auto done = reinterpret_cast<void (*)()>(Export("DONEDLL"));
  CallForeign([&] { done(); });
}

void* Module::Export(const char* name) const {
  void* address = platform::FindExport(library_.handle(), name);
  if (address == nullptr) throw Exception(std::string("The module does not export ") + name);
  return address;
}

bool Module::InitDll(int32_t type, tDLLInfo& info, int32_t& error) {
  using Function =
      uint8_t(QUIB_REGISTER*)(uint32_t handle, void* memory_manager, int32_t type,
                              /* reversed: */ int32_t* error, tDLLInfo* info, uint16_t version);
  const auto init = reinterpret_cast<Function>(Export("INITDLL"));
  const auto handle = LowBits<uint32_t>(static_cast<uintptr_t>(library_.handle()));
  return CallForeign([&] { return init(handle, nullptr, type, &error, &info, 0); }) != 0;
}

uint32_t Module::Events(const char* name, int32_t number) {
  const auto ask = reinterpret_cast<void(QUIB_STDCALL*)(int32_t, uint32_t*)>(Export(name));
  uint32_t events = 0xFFFFFFFF;
  CallForeign([&] { ask(number, &events); });
  return events;
}

Module::Attachment Module::TryAttach(int32_t number, int32_t version) {
  using Function =
      int32_t(QUIB_STDCALL*)(int32_t * version, void* callback, int32_t number, IUnknown** intf);
  const auto get = reinterpret_cast<Function>(Export("GetHX9ServerInterface"));
  void* callback = host_.callback();
  IUnknown* intf = nullptr;
  const int32_t result = CallForeign([&] { return get(&version, callback, number, &intf); });
  if (intf == nullptr) return {result, version, std::nullopt};
  return {result, version, Instance(host_, Ref<IUnknown>::Adopt(intf))};
}

Instance Module::Attach(int32_t number) {
  Attachment attachment = TryAttach(number);
  if (attachment.result != 0 || !attachment.instance) {
    throw Exception("The module refused with the result " + std::to_string(attachment.result));
  }
  return std::move(*attachment.instance);
}

}  // namespace quib::sim
