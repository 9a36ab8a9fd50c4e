// Starts the units in their fixed order, and stops them in the reverse.
#include "foundation/error_context.h"
#include "foundation/localize.h"
#include "foundation/log.h"
#include "foundation/tasks.h"
#include "host/entry_points.h"
#include "platform/entry.h"
#include "quib/card_server.h"
#include "quib/quib_int.h"
#include "streaming/streaming.h"
#include "wbx/connection.h"
#include "wbx/kernel_binding.h"
#include "xml/defaults.h"

namespace quib {

void OnLoad() {
  StartStreaming();
  StartErrors();
  StartTasks();
  StartXml();
  StartTramex();
  StartLocalize();
  StartWBX();
  SetInterfaceClass(TQuibInt::Class());
}

// Also follows a load that failed halfway, so each of these copes with a unit that never started.
void OnUnload() noexcept {
  StopCardServers();
  StopWBX();
  StopLocalize();
  StopXml();
  StopLog();
  StopTasks();
  StopHostFrame();
  StopStreaming();
}

}  // namespace quib
