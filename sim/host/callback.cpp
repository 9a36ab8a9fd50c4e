// The callback and the XML channel. They are stricter than a real host need be: a wrong OwnIntf
// raises.
#include "runtime/checked.h"
#include "runtime/managed.h"
#include "runtime/number_text.h"
#include "sim/host/host.h"

namespace quib::sim {
namespace {

void ExpectOwnIntf(const void* own) { Require(own != nullptr, "This call names its instance"); }
void ExpectNoOwnIntf(const void* own) { Require(own == nullptr, "This call names no instance"); }

// A new instance asks for its parameters before the host has got it, so the host asks it back.
int32_t InstanceNumber(void* own, Meter& meter) {
  constexpr size_t kGetInterfaceInfo = 12;
  constexpr int32_t kNumber = -7;
  ExpectOwnIntf(own);
  LentString number(meter, "");
  CallSlot<void>(own, kGetInterfaceInfo, kNumber, &number.variable());
  return StrToInt(number.text());
}

uint8_t AnswerInteger(const Value* value, int32_t* result) {
  const std::optional<int64_t> number = AsInteger(value);
  if (number) *result = Narrow<int32_t>(*number);
  return Truth(number.has_value());
}

void QUIB_REGISTER AllocateString(Interface* self, HostString* text, int32_t length) {
  Guard([&] {
    if (length != 0) self->meter->CountCall();
    self->meter->Resize(*text, Narrow<size_t>(length));
  });
}

}  // namespace

const InterfaceKind& Host::Services::CallbackKind() {
  static const InterfaceKind callback =
      InterfaceKind().Extended("", {{3, Stdcall<&Services::IntSysParameter>()},
                                    {4, Stdcall<&Services::StrSysParameter>()},
                                    {5, Stdcall<&Services::IntOwnParameter>()},
                                    {6, Stdcall<&Services::StrOwnParameter>()},
                                    {7, Stdcall<&Services::OrdProperty>()},
                                    {9, Stdcall<&Services::StrProperty>()},
                                    {10, Register<&Services::ObjInterface>()},
                                    {11, Stdcall<&Services::FindRefItem>()},
                                    {12, Stdcall<&Services::RefItemCount>()},
                                    {13, Stdcall<&Services::RefItemByNumber>()},
                                    {21, reinterpret_cast<void*>(&AllocateString)},
                                    {22, Register<&Services::StringLength>()}});
  return callback;
}

const InterfaceKind& Host::Services::XmlChannelKind() {
  static const InterfaceKind channel = InterfaceKind().Extended(
      "FF841ACD-9E55-4275-98F6-7D8CDF096832", {{3, Register<&Services::CallXml>()}});
  return channel;
}

const Value* Host::Services::SystemParameter(void* own, int32_t station, const char* name) const {
  ExpectNoOwnIntf(own);
  const Value* value = Find(host.system_parameters_, std::pair(station, std::string(name)));
  return value == nullptr && station != 0 ? SystemParameter(own, 0, name) : value;
}

const Value* Host::Services::OwnParameter(void* own, int32_t number) const {
  if (host.watcher_) host.watcher_(static_cast<IUnknown*>(own));
  return Find(host.own_parameters_, std::pair(InstanceNumber(own, *meter), number));
}

uint8_t Host::Services::AnswerText(const Value* value, char* buffer, int32_t* size) const {
  const std::optional<std::string> text = AsText(value);
  if (text) {
    text->copy(buffer, Narrow<size_t>(*size));
    *size = Narrow<int32_t>(text->size());
    if (host.length_report_) *size = host.length_report_(*size);
  }
  return Truth(text.has_value());
}

uint8_t Host::Services::IntSysParameter(void* own, int32_t station, const char* name,
                                        int32_t* value) const {
  return AnswerInteger(SystemParameter(own, station, name), value);
}

uint8_t Host::Services::StrSysParameter(void* own, int32_t station, const char* name, char* buffer,
                                        int32_t* size) const {
  return AnswerText(SystemParameter(own, station, name), buffer, size);
}

uint8_t Host::Services::IntOwnParameter(void* own, int32_t number, int32_t* value) const {
  return AnswerInteger(OwnParameter(own, number), value);
}

uint8_t Host::Services::StrOwnParameter(void* own, int32_t number, char* buffer,
                                        int32_t* size) const {
  return AnswerText(OwnParameter(own, number), buffer, size);
}

uint8_t Host::Services::OrdProperty(void* own, HostObject object, const char* name,
                                    int32_t* value) const {
  ExpectOwnIntf(own);
  return host.handles_.At(object).OrdProperty(name, value);
}

uint8_t Host::Services::StrProperty(void* own, HostObject object, const char* name, char* buffer,
                                    int32_t* size) const {
  ExpectOwnIntf(own);
  return AnswerText(Find(host.handles_.At(object).properties, name), buffer, size);
}

uint8_t Host::Services::ObjInterface(void* own, HostObject object, Interface** result,
                                     const Guid* identity) const {
  ExpectOwnIntf(own);
  *result = host.handles_.At(object).Lend(*identity);
  return Truth(*result != nullptr);
}

HostObject Host::Services::FindRefItem(void* own, int32_t dictionary, int32_t ident) const {
  ExpectOwnIntf(own);
  const Object* item = host.FindItem(dictionary, ident);
  return item != nullptr ? item->handle : HostObject::kNil;
}

int32_t Host::Services::RefItemCount(void* own, int32_t dictionary) const {
  ExpectOwnIntf(own);
  const Dictionary* found = Find(host.dictionaries_, dictionary);
  return found != nullptr ? Narrow<int32_t>(found->items.size()) : 0;
}

HostObject Host::Services::RefItemByNumber(void* own, int32_t dictionary, int32_t index) const {
  ExpectOwnIntf(own);
  return host.dictionaries_.at(dictionary).items.at(Narrow<size_t>(index))->handle;
}

int32_t Host::Services::StringLength(const char* block) const {
  return Narrow<int32_t>(ManagedLength(block));
}

void Host::Services::CallXml(void* own, const char* query, HostString* answer,
                             int32_t length) const {
  ExpectNoOwnIntf(own);
  Require(answer->block == nullptr, "The answer starts as nil");
  *answer = meter->NewString(host.xml_handler_({query, Narrow<size_t>(length)}));
}

}  // namespace quib::sim
