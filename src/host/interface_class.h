#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/records.h"

namespace quib {

class tInterfaceCommon;

// What the host may ask of a module before it has an instance, and how an instance is made. A
// subclass of tInterfaceCommon comes with a subclass of this, in one `constexpr` object.
class tInterfaceClass {
 public:
  virtual std::unique_ptr<tInterfaceCommon> Create(int32_t number) const;

  // Writes the type and the version. Raises RangeError for a version that does not fit 16 bits.
  virtual void FillDLLInfo(tDLLInfo& info) const;
  // 0 accepts any host.
  virtual int32_t CurrentProtocolVersion() const { return CurrentInterfaceProtocolVersion; }
  virtual int32_t CurrentDLLVersion() const { return 1; }
  // The oldest middle server that will do; empty for any.
  virtual std::string_view MinMidServVersion() const { return {}; }
};

// The class that the entry points use: that of tInterfaceCommon, until loading sets the module's.
const tInterfaceClass& InterfaceClass();
// For load time only. The object must outlive every instance.
void SetInterfaceClass(const tInterfaceClass& interface_class);

}  // namespace quib
