// What module code asks of the host: strings, parameters, properties, dictionaries, XML commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/callback.h"
#include "host/dictionary_items.h"

namespace quib {

// Replaces `cb`, the one callback of all instances; null clears it. Safe while other threads use
// the old one, which is released when the last HostAccess that holds it is gone.
void SetCallBack(iHX9InterfaceCallBack* callback);

// Holds the callback that was the latest when it was made. Make one for each call from the host
// (tInterfaceCommon::host) and pass it down: using it takes no lock. What the host raises passes
// through every method.
class HostAccess {
 public:
  // Raises when the host has given no callback. Host strings, system parameters and the XML
  // channel need no `own`.
  explicit HostAccess(OwnIntf own = nullptr);

  std::string GetHostString(HostString text) const;
  // An empty `text` leaves `target` as it was.
  void SetHostString(HostString& target, std::string_view text) const;

  int32_t GetIntSysParameter(int32_t cash_id, const char* name, int32_t fallback) const;
  std::string GetStrSysParameter(int32_t cash_id, const char* name,
                                 std::string_view fallback) const;
  // The instance's own parameters. One that the host does not give is 0, or empty.
  int32_t GetIntOwnParameter(int32_t number) const;
  std::string GetStrOwnParameter(int32_t number) const;

  // Follows all but the last name of a path such as "A.B.C", and cuts them off `path`. Answers the
  // object reached: nil when a link is missing.
  HostObject FindObjectForProp(HostObject object, std::string_view& path) const;
  std::string GetStringAttribute(HostObject object, std::string_view name,
                                 std::string_view fallback) const;
  std::string GetStringProperty(HostObject object, std::string_view path,
                                std::string_view fallback) const;
  // Null when the object lacks the interface; see also Required.
  template <class Interface>
  Ref<Interface> GetObjInterface(HostObject object) const {
    return cb_->GetObjInterface<Interface>(own_, object);
  }

  // These answer nil, or null, when there is no such item.
  HostObject FindRefItem(int32_t dictionary, int32_t ident) const;
  Ref<iReferentItem> FindReferentItem(int32_t dictionary, int32_t ident) const;
  // Walks the whole dictionary, and passes over the items whose "Status" is 0 or less.
  Ref<iReferentItem> FindReferentItemByCode(int32_t dictionary, int32_t code) const;
  // `item` may be null. Raises InvalidCastError when its main parent is no group.
  Ref<iClassifierItem> RefItemMainParent(const Ref<iReferentItem>& item,
                                         int32_t group_dictionary) const;

  // Sends one command in the query envelope. A host without the XML channel answers an empty text.
  std::string ExecuteXML(std::string_view command) const;

 private:
  Ref<iReferentItem> AsReferentItem(HostObject object) const;

  std::shared_ptr<iHX9InterfaceCallBack> cb_;
  OwnIntf own_;
};

// `fallback` for a null item as well.
int32_t GetIntProperty(const Ref<iReferentItem>& item, const char* name, int32_t fallback);
// The item's user code; 0 for null.
int32_t RefItemCode(const Ref<iReferentItem>& item);

// Exactly `length` bytes, zero bytes included; none when it is negative.
std::string GetBufferString(const char* buffer, int32_t length);

}  // namespace quib
