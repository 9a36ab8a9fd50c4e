// The side of a simulated HX9 server that a module calls. Module (sim/host/module.h) is the side
// that calls the module.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/host/description.h"
#include "sim/host/meter.h"
#include "sim/host/object.h"

namespace quib::sim {

// Any number of threads may call a module that uses it; change its contents only between calls.
// It must outlive every module that it was attached to.
class Host {
 public:
  // Takes the whole query, in its envelope. What it throws, the host raises.
  using XmlHandler = std::function<std::string(std::string_view query)>;
  // Takes a text's true length, and answers the length to report.
  using LengthReport = std::function<int32_t(int32_t length)>;
  using Watcher = std::function<void(IUnknown* instance)>;

  // Starts with a recent check database, and CalcOrder (sim/host/calc_order.h) on the XML channel.
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  void SetOwnParameter(int32_t instance, int32_t number, Value value);
  // Station 0 stands for every station that has no value of its own.
  void SetSystemParameter(const std::string& name, Value value, int32_t station = 0);
  // Each takes the place of an earlier item of the same ident.
  HostObject SetItem(int32_t dictionary, DictionaryItem item,
                     Offers offers = Offers::kReferentItem);
  HostObject SetGroup(int32_t dictionary, DictionaryItem group) {
    return SetItem(dictionary, std::move(group), Offers::kClassifierItem);
  }
  // Null takes the channel away.
  void SetXmlHandler(XmlHandler handler);
  // Makes the host lie about the length of text parameters and properties.
  void SetLengthReport(LengthReport report) { length_report_ = std::move(report); }
  // Shows `watcher` each instance that asks for one of its own parameters; null for none.
  void WatchOwnParameters(Watcher watcher) { watcher_ = std::move(watcher); }

  // What is out with the module. A loaded module keeps one reference, to the callback.
  int64_t LiveReferences() const { return meter_.references(); }
  int64_t LiveStrings() const { return meter_.strings(); }
  // Raises HostFault, once, in the n-th call from now; 0 for none. Release and the freeing of a
  // string neither count nor fail.
  void RaiseOnCall(int64_t n) { meter_.RaiseOnCall(n); }
  bool FaultFired() const { return meter_.FaultFired(); }

  // The iHX9InterfaceCallBack.
  void* callback() { return &callback_; }
  Meter& meter() { return meter_; }
  HandleTable& handles() { return handles_; }
  // Null when the dictionary has no such item.
  Object* FindItem(int32_t dictionary, int32_t ident) const;
  // In the order in which they were first set.
  std::vector<const Object*> Items(int32_t dictionary) const;

 private:
  // The methods of the callback and of the XML channel, in callback.cpp.
  struct Services : Interface {
    static const InterfaceKind& CallbackKind();
    static const InterfaceKind& XmlChannelKind();
    Services(const InterfaceKind& its_kind, Host& its_host)
        : Interface(its_kind, its_host.meter_), host(its_host) {}

    uint8_t IntSysParameter(void* own, int32_t station, const char* name, int32_t* value) const;
    uint8_t StrSysParameter(void* own, int32_t station, const char* name, char* buffer,
                            int32_t* size) const;
    uint8_t IntOwnParameter(void* own, int32_t number, int32_t* value) const;
    uint8_t StrOwnParameter(void* own, int32_t number, char* buffer, int32_t* size) const;
    uint8_t OrdProperty(void* own, HostObject object, const char* name, int32_t* value) const;
    uint8_t StrProperty(void* own, HostObject object, const char* name, char* buffer,
                        int32_t* size) const;
    uint8_t ObjInterface(void* own, HostObject object, /* reversed: */ Interface** result,
                         const Guid* identity) const;
    HostObject FindRefItem(void* own, int32_t dictionary, int32_t ident) const;
    int32_t RefItemCount(void* own, int32_t dictionary) const;
    HostObject RefItemByNumber(void* own, int32_t dictionary, int32_t index) const;
    int32_t StringLength(const char* block) const;
    void CallXml(void* own, const char* query, /* reversed: */ HostString* answer,
                 int32_t length) const;

    const Value* SystemParameter(void* own, int32_t station, const char* name) const;
    const Value* OwnParameter(void* own, int32_t number) const;
    uint8_t AnswerText(const Value* value, char* buffer, int32_t* size) const;

    Host& host;
  };

  struct Dictionary {
    std::vector<std::unique_ptr<Object>> items;
    std::unordered_map<int32_t, size_t> index_by_ident;
  };

  Meter meter_;
  HandleTable handles_;
  std::map<std::pair<int32_t, int32_t>, Value> own_parameters_;
  std::map<std::pair<int32_t, std::string>, Value> system_parameters_;
  std::map<int32_t, Dictionary> dictionaries_;
  XmlHandler xml_handler_;
  LengthReport length_report_;
  Watcher watcher_;
  Services callback_{Services::CallbackKind(), *this};
  Services xml_channel_{Services::XmlChannelKind(), *this};
};

}  // namespace quib::sim
