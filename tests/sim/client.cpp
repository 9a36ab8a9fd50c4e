#include "tests/sim/client.h"

#include "platform/boundary.h"
#include "wbx/tramex_contract.h"

namespace quib::test {
namespace {

template <class T>
void QUIB_REGISTER SetLength(T** block, int32_t length) {
  SetManagedLength(*block, static_cast<size_t>(length));
}

void QUIB_REGISTER Reallocate(void** block, int32_t size) {
  ReallocMem(*block, static_cast<size_t>(size));
}

}  // namespace

std::optional<TArrayOfConst> CallServer(std::string_view server, std::string_view function,
                                        const TArrayOfConst& arguments) {
  const InstanceHandle module = platform::OwnModule();
  tramex::entry::SetReadWritePersistentProcs(module, nullptr, nullptr, &Reallocate,
                                             &SetLength<TVarRec>, &SetLength<char>);
  const ShortString<> server_name(server);
  const ShortString<> function_name(function);
  const VarRecSpan records = arguments;
  TArrayOfConst results;
  const bool ran = CallForeign([&] {
    return tramex::entry::RPCExecWArgsVarRec(
        module, server_name.length_byte(), function_name.length_byte(), nullptr, 5000,
        &results.variable(), HighIndex(records), records.data());
  });
  return ran ? std::optional(std::move(results)) : std::nullopt;
}

bool IsConnectedTo(std::string_view server) {
  return tramex::entry::IsConnected(ShortString<>(server).length_byte());
}

}  // namespace quib::test
