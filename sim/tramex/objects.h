// Objects through the reader and the writer that a module registered with the kernel's stand-in.
// The streams are the kernel's own, so every byte crosses the library boundary.
#pragma once

#include <string>

#include "platform/boundary.h"
#include "platform/module.h"

namespace quib::sim::tramex {

struct MarshalledObject {
  bool has_structure = false;  // False for the one-stream form.
  std::string structure;
  std::string data;
};

namespace internal {
QUIB_EXPORT void WriteObject(InstanceHandle module, void* object, const char* mask,
                             MarshalledObject* form);
QUIB_EXPORT void* ReadObject(InstanceHandle module, void* object, const MarshalledObject* form);
}  // namespace internal

// `object` is a persistent object of `module`. What the module raises is thrown.
inline MarshalledObject WriteObject(InstanceHandle module, void* object,
                                    bool with_structure = false, const char* mask = "*") {
  MarshalledObject form{.has_structure = with_structure};
  CallForeign([&] { internal::WriteObject(module, object, mask, &form); });
  return form;
}

// Without an object to read into, the module makes one, which the caller then owns.
inline void* ReadObject(InstanceHandle module, const MarshalledObject& form,
                        void* object = nullptr) {
  return CallForeign([&] { return internal::ReadObject(module, object, &form); });
}

}  // namespace quib::sim::tramex
