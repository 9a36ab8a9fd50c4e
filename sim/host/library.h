#pragma once

#include <string>

#include "platform/module.h"

namespace quib::sim {

// A shared library from this program's own folder, loaded while this lives.
class Library {
 public:
  // Takes the file's name without its extension. Raises OsError when it does not load.
  explicit Library(const std::string& name);
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  InstanceHandle handle() const { return handle_; }

 private:
  InstanceHandle handle_;
};

}  // namespace quib::sim
