// The classes that a stream may name. Any thread may call any of these.
#pragma once

#include <string_view>

#include "streaming/class_info.h"

namespace quib {

// May be repeated. Raises ListError when another class has the name.
void RegisterClass(const ClassInfo& type);

template <class T>
void RegisterClass() {
  RegisterClass(T::Class());
}

// Compares without case; null when there is none.
const ClassInfo* GetClass(std::string_view name);

void UnregisterAllClasses();

}  // namespace quib
