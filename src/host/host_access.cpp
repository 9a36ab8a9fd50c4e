#include "host/host_access.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/no_destructor.h"
#include "runtime/checked.h"

namespace quib {
namespace {

constexpr int32_t kParameterBufferSize = 256;
constexpr int32_t kPropertyBufferSize = 1024;

constexpr std::string_view kQueryStart = R"(<?xml version="1.0" encoding="utf-8"?><HX9Query>)";
constexpr std::string_view kQueryEnd = "</HX9Query>";

// All users share one reference of the host's, so the host is never called under the lock.
struct LatestCallBack {
  std::mutex mutex;
  std::shared_ptr<iHX9InterfaceCallBack> cb;
};

LatestCallBack& Latest() {
  static NoDestructor<LatestCallBack> latest;
  return *latest;
}

// Calls `ask(buffer, size)`, and once more when the host says that the value is longer. Whatever
// size the host reports, nothing is taken from outside the buffer.
template <class Ask>
std::string ReadText(int32_t first_size, std::string_view fallback, Ask ask) {
  std::string buffer(Narrow<size_t>(first_size), '\0');
  int32_t size = first_size;
  if (!ask(buffer.data(), size)) return std::string(fallback);
  if (size > first_size) {
    buffer.assign(Narrow<size_t>(size), '\0');
    if (!ask(buffer.data(), size)) return std::string(fallback);
  }
  return GetBufferString(buffer.data(), std::min(size, Narrow<int32_t>(buffer.size())));
}

}  // namespace

void SetCallBack(iHX9InterfaceCallBack* callback) {
  std::shared_ptr<iHX9InterfaceCallBack> other;  // Takes the old one out of the lock.
  if (callback != nullptr)
    other = {std::make_shared<Ref<iHX9InterfaceCallBack>>(callback), callback};
  const std::lock_guard lock(Latest().mutex);
  Latest().cb.swap(other);
}

HostAccess::HostAccess(OwnIntf own) : own_(own) {
  const std::lock_guard lock(Latest().mutex);
  cb_ = Latest().cb;
  Require(cb_ != nullptr, "The host has given its callback interface");
}

std::string HostAccess::GetHostString(HostString text) const {
  return GetBufferString(text.block, cb_->StringLength(text));
}

void HostAccess::SetHostString(HostString& target, std::string_view text) const {
  if (text.empty()) return;
  cb_->AllocateString(target, Narrow<int32_t>(text.size()));
  Require(target.block != nullptr, "The host allocates a string when it is asked to");
  text.copy(target.block, text.size());
}

int32_t HostAccess::GetIntSysParameter(int32_t cash_id, const char* name, int32_t fallback) const {
  int32_t value = 0;
  return cb_->GetIntSysParameter(nullptr, cash_id, name, value) ? value : fallback;
}

std::string HostAccess::GetStrSysParameter(int32_t cash_id, const char* name,
                                           std::string_view fallback) const {
  return ReadText(kParameterBufferSize, fallback, [&](char* buffer, int32_t& size) {
    return cb_->GetStrSysParameter(nullptr, cash_id, name, buffer, size);
  });
}

int32_t HostAccess::GetIntOwnParameter(int32_t number) const {
  int32_t value = 0;
  return cb_->GetIntOwnParameter(own_, number, value) ? value : 0;
}

std::string HostAccess::GetStrOwnParameter(int32_t number) const {
  return ReadText(kParameterBufferSize, "", [&](char* buffer, int32_t& size) {
    return cb_->GetStrOwnParameter(own_, number, buffer, size);
  });
}

HostObject HostAccess::FindObjectForProp(HostObject object, std::string_view& path) const {
  while (object != HostObject::kNil) {
    const size_t dot = path.find('.');
    if (dot == std::string_view::npos) break;
    const std::string name(path.substr(0, dot));
    int32_t value = 0;
    const bool exists = cb_->GetOrdObjectProperty(own_, object, name.c_str(), value);
    object = exists ? HostObject{LowBits<uint32_t>(value)} : HostObject::kNil;
    path.remove_prefix(dot + 1);
  }
  return object;
}

std::string HostAccess::GetStringAttribute(HostObject object, std::string_view name,
                                           std::string_view fallback) const {
  if (object == HostObject::kNil) return std::string(fallback);
  const std::string terminated(name);
  return ReadText(kPropertyBufferSize, fallback, [&](char* buffer, int32_t& size) {
    return cb_->GetStrObjectProperty(own_, object, terminated.c_str(), buffer, size);
  });
}

std::string HostAccess::GetStringProperty(HostObject object, std::string_view path,
                                          std::string_view fallback) const {
  const HostObject owner = FindObjectForProp(object, path);
  return GetStringAttribute(owner, path, fallback);
}

HostObject HostAccess::FindRefItem(int32_t dictionary, int32_t ident) const {
  return cb_->FindRefItem(own_, dictionary, ident);
}

Ref<iReferentItem> HostAccess::AsReferentItem(HostObject object) const {
  return object == HostObject::kNil ? nullptr : GetObjInterface<iReferentItem>(object);
}

Ref<iReferentItem> HostAccess::FindReferentItem(int32_t dictionary, int32_t ident) const {
  return AsReferentItem(FindRefItem(dictionary, ident));
}

Ref<iReferentItem> HostAccess::FindReferentItemByCode(int32_t dictionary, int32_t code) const {
  const int32_t count = cb_->RefItemCount(own_, dictionary);
  for (int32_t index = 0; index < count; ++index) {
    Ref<iReferentItem> item = AsReferentItem(cb_->RefItemByNumber(own_, dictionary, index));
    if (item && item->GetUserCode() == code && GetIntProperty(item, "Status", 1) > 0) return item;
  }
  return nullptr;
}

Ref<iClassifierItem> HostAccess::RefItemMainParent(const Ref<iReferentItem>& item,
                                                   int32_t group_dictionary) const {
  int32_t ident = 0;
  if (!item || !item->iGetOrdProperty("MainParentIdent", ident)) return nullptr;
  const Ref<iReferentItem> parent = FindReferentItem(group_dictionary, ident);
  return parent ? Required(Query<iClassifierItem>(parent.get())) : nullptr;
}

std::string HostAccess::ExecuteXML(std::string_view command) const {
  const auto channel = Query<iHX9XMLRPCServer>(cb_.get());
  if (!channel) return {};
  HostString answer;
  channel->CallHX9XMLRPCString(nullptr, std::string(kQueryStart).append(command).append(kQueryEnd),
                               answer);
  std::string text;
  try {
    text = GetHostString(answer);
  } catch (...) {
    cb_->AllocateString(answer, 0);
    throw;
  }
  cb_->AllocateString(answer, 0);
  return text;
}

int32_t GetIntProperty(const Ref<iReferentItem>& item, const char* name, int32_t fallback) {
  int32_t value = 0;
  return item && item->iGetOrdProperty(name, value) ? value : fallback;
}

int32_t RefItemCode(const Ref<iReferentItem>& item) { return item ? item->GetUserCode() : 0; }

std::string GetBufferString(const char* buffer, int32_t length) {
  if (length <= 0) return {};
  Require(buffer != nullptr, "A text that has a length has a buffer");
  return {buffer, Narrow<size_t>(length)};
}

}  // namespace quib
