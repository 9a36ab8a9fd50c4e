// Starts the units in their fixed order. Unloading stops the host frame first, and then the others
// in the reverse order.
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
// The host frame goes first: letting go of the host's callback may end an instance that the host
// still held, and that instance must find the other units at work.
void OnUnload() noexcept {
  StopHostFrame();
  StopCardServers();
  StopWBX();
  StopLocalize();
  StopTramex();
  StopXml();
  StopLog();
  StopTasks();
  StopStreaming();
}

}  // namespace quib
