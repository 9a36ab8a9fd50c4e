// Starts the units in their fixed order, and stops them in the reverse.
#include "foundation/error_context.h"
#include "foundation/log.h"
#include "host/entry_points.h"
#include "platform/entry.h"

namespace quib {

void OnLoad() { StartErrors(); }

void OnUnload() noexcept {
  StopHostFrame();
  StopLog();
}

}  // namespace quib
