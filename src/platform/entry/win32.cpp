#include <windows.h>

#include "platform/entry.h"
#include "platform/thread_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, void* process_is_ending) {
  if (reason == DLL_PROCESS_ATTACH) {
    try {
      quib::OnLoad();
    } catch (...) {
      return FALSE;  // The loader answers with DLL_PROCESS_DETACH.
    }
  } else if (reason == DLL_PROCESS_DETACH && process_is_ending == nullptr) {
    quib::OnUnload();
    quib::platform::ReleaseThreadStates();
  }
  return TRUE;
}
