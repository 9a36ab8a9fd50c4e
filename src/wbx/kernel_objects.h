// Classes of the network kernel's own, which its peers may send. The module only has to be able to
// build them by name.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/date_time.h"
#include "runtime/short_string.h"
#include "streaming/sort_collection.h"
#include "streaming/string_list.h"

namespace quib {

struct tProtocol : TIntegerId {
  uint16_t ProtocolFlags = 0;
  ShortString<> ProtocolDLLName;
  uint16_t ProtocolVersion = 0;
  std::string ProtocolParams;

  QUIB_STREAMABLE(tProtocol, TIntegerId, QUIB_FIELD(ProtocolFlags), QUIB_FIELD(ProtocolDLLName),
                  QUIB_FIELD(ProtocolVersion), QUIB_FIELD(ProtocolParams))
};

struct tProtocols : TSortCollection {
  tProtocols() : TSortCollection(tProtocol::Class()) {}

  bool Loading = false;
  TStringList Connects;

  QUIB_STREAMABLE(tProtocols, TSortCollection, QUIB_FIELD(Loading), QUIB_FIELD(Connects))
};

struct tFileIdentItem : TIntegerId {
  TDateTime CreationTime{};
  TDateTime LastAccessTime{};
  TDateTime LastWriteTime{};
  int64_t Size = 0;
  int32_t Attr = 0;
  std::string Name;
  std::string AlternateFileName;

  QUIB_STREAMABLE(tFileIdentItem, TIntegerId, QUIB_FIELD(CreationTime), QUIB_FIELD(LastAccessTime),
                  QUIB_FIELD(LastWriteTime), QUIB_FIELD(Size), QUIB_FIELD(Attr), QUIB_FIELD(Name),
                  QUIB_FIELD(AlternateFileName))
};

}  // namespace quib
