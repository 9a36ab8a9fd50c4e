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

// The C++ runtime is linked in, and was written for programs: it counts on the end of the process
// to free what it takes. It takes a TLS index at each load, of which a process has 1088, and aborts
// when there is none. So the linker routes TlsAlloc, which nothing else in the library calls, and
// the library's entry through here (see quib_module).

namespace __gnu_cxx {
void __freeres();  // Frees the memory that is set aside for exceptions.
}

extern "C" {

BOOL WINAPI DllMainCRTStartup(HINSTANCE module, DWORD reason, void* process_is_ending);
extern decltype(&TlsAlloc) system_tls_alloc asm("___real__imp__TlsAlloc@0");

constinit static DWORD runtime_tls_index = TLS_OUT_OF_INDEXES;

static DWORD WINAPI NoteTlsIndex() { return runtime_tls_index = system_tls_alloc(); }

constinit decltype(&TlsAlloc) runtime_tls_alloc asm("___wrap__imp__TlsAlloc@0") = &NoteTlsIndex;

// DllMain is too early: static destructors run after it, and may use both.
BOOL WINAPI LibraryEntry(HINSTANCE module, DWORD reason, void* process_is_ending) {
  const BOOL result = DllMainCRTStartup(module, reason, process_is_ending);
  if (reason == DLL_PROCESS_DETACH && process_is_ending == nullptr) {
    __gnu_cxx::__freeres();
    if (runtime_tls_index != TLS_OUT_OF_INDEXES) TlsFree(runtime_tls_index);
  }
  return result;
}

}  // extern "C"
