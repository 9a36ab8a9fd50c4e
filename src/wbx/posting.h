// Sending a packet of card transactions, so that all of them are posted or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/stream.h"
#include "wbx/packet.h"
#include "wbx/params.h"

namespace quib {

// Sends the packet, unless it is empty, and returns when the server has posted it. A refusal raises
// 3813. When only some transactions were accepted, those are taken back first, and `packet` is left
// holding that rollback. Send a packet once: the server would post it again.
//
// Two failures leave the accounts unknown, because the protocol has no way to ask: a call that
// brings no answer (eRPCRunCdeclException, 3814), and a rollback that fails in its turn, or whose
// answer refuses any of its transactions. Neither is repeated, since the server may have acted on
// it. After a failed rollback, 3813 keeps the packet's first failure and its code, and its text, as
// a report of 3820, names the transactions that stay posted.
//
// From level 22 a transaction that the answer gives no status, when its code is 0, counts as
// posted, as the protocol has it, and is not taken back; a report of 3819 names them. When others
// fail, the text of 3813 names them too, as ones that the server may have posted.
//
// From level 29 the server may add an answer type, which is the result, and information, of which
// as much as unpacks is written to `out_add_info`.
std::optional<uint16_t> SendTransactionPacket(std::string_view server, tWBXParams& params,
                                              tPacket& packet, TStream* out_add_info = nullptr);

}  // namespace quib
