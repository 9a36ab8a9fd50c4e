// Method properties: a component's method, which a stream knows by its published name.
#pragma once

#include <string_view>

#include "streaming/persistent.h"

namespace quib {

using MethodCode = void (*)(TPersistent& self);

// One row of TComponent::PublishedMethods.
struct MethodInfo {
  std::string_view name;
  MethodCode code;
};

// The code of a member function: CodeOf<TForm, &TForm::Close>.
template <class Class, void (Class::*Method)()>
void CodeOf(TPersistent& self) {
  (dynamic_cast<Class&>(self).*Method)();
}

struct TMethod {
  MethodCode code = nullptr;
  Link<TPersistent> data;

  // Does nothing when there is no method, or its object is gone.
  void operator()() const {
    TPersistent* self = data.get();
    if (code != nullptr && self != nullptr) code(*self);
  }
};

}  // namespace quib
