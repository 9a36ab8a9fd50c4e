// A module as its host sees it: a library with five exports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/records.h"
#include "sim/host/host.h"
#include "sim/host/instance.h"
#include "sim/host/library.h"

namespace quib::sim {

// What the module raises in any call is thrown here as a ForeignException with its code, class and
// text; an exception of the host's own comes back as itself.
//
//   Host host;
//   host.SetOwnParameter(1, 0, "CARDS");
//   Module module(host);
//   Instance instance = module.Attach(1);
class Module {
 public:
  struct Attachment {
    int32_t result;
    int32_t version;
    std::optional<Instance> instance;
  };

  explicit Module(Host& host, const std::string& name = "QUIB") : host_(host), library_(name) {}
  // Calls DONEDLL and unloads. Let the instances go first, or the library stays for good.
  ~Module();
  // Makes the end unload the library without calling DONEDLL, so that even an instance that is
  // still alive does not keep it loaded.
  void LeaveOutDoneDll() { done_dll_ = false; }

  bool InitDll(int32_t type, tDLLInfo& info, int32_t& error);
  uint32_t ServerEvents(int32_t number) { return Events("HX9InterfaceServerEvents", number); }
  uint32_t ClientEvents(int32_t number) { return Events("HX9InterfaceClientEvents", number); }

  Attachment TryAttach(int32_t number, int32_t version = 20);
  // Raises when the module refuses.
  Instance Attach(int32_t number = 1);

  // The address of an export; raises when there is none.
  void* Export(const char* name) const;

 private:
  uint32_t Events(const char* name, int32_t number);

  Host& host_;
  Library library_;
  bool done_dll_ = true;
};

}  // namespace quib::sim
