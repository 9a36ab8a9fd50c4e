// What the system's loader calls. A shared library that links the `quib_entry` target defines both.
#pragma once

namespace quib {

// Runs once, before any export is called. If it throws, OnUnload runs and the load fails.
// On Windows both run under the loader's lock: they must not load libraries or wait for threads.
void OnLoad();

// Runs once, when the library is taken out of a process that goes on. It does not run when the
// whole process ends, because the host's objects may be gone by then.
void OnUnload() noexcept;

}  // namespace quib
