#pragma once

#include <deque>
#include <vector>

#include "host/records.h"
#include "sim/host/description.h"
#include "sim/host/host.h"

namespace quib::sim {

// The host's objects for one check, and the record that leads to them.
class CheckObjects {
 public:
  CheckObjects(Host& host, const Check& check);

  tInterfaceCheckInfo& info() { return info_; }

 private:
  Object* New(Offers offers, const Properties& properties = {});
  Object* NewItem(Offers offers, int32_t dictionary, int32_t ident, const Properties& properties);
  template <class Part>
  Object* NewList(const std::vector<Part>& parts, Offers offers = Offers::kList);

  Object* Build(const Properties& properties);
  Object* Build(const CheckLine& line);
  Object* Build(const CheckSession& session);
  Object* Build(const PayLine& line);
  Object* Build(const PayBinding& binding);
  Object* Build(const CurrencyLine& line);

  Host& host_;
  std::deque<Object> objects_;
  tInterfaceCheckInfo info_{};
};

}  // namespace quib::sim
