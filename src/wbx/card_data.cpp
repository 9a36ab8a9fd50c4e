#include "wbx/card_data.h"

#include <memory>
#include <optional>
#include <utility>

#include "foundation/lzw.h"
#include "runtime/checked.h"
#include "runtime/var_rec.h"
#include "wbx/codes.h"
#include "wbx/connection.h"
#include "wbx/server_errors.h"
#include "wbx/transport.h"

namespace quib {
namespace {

constexpr std::string_view kNewConnectionBetween =
    "WBX: the connection to the card server was made anew between a document and its answer";

std::string CardCodeBlock(int64_t card_code, int32_t level) {
  std::string block;
  if (level >= kLevelWideCardCodes) {
    AppendValue<int64_t>(block, card_code);
  } else {
    AppendValue<int32_t>(block, LowBits<int32_t>(card_code));
  }
  return block;
}

// Below level 21 a message and an image each have a remote function of their own.
std::string AskByFunction(const OpenServer& server, std::string_view function, int64_t card_code) {
  return GetString(
      server.Call(function, {LowBits<int32_t>(card_code), server.params().InstanceName}, true)[1]);
}

// The image as it travels.
std::string AskForImage(const OpenServer& server, int64_t card_code) {
  if (server.level() < kLevelWideCardCodes) return AskByFunction(server, "WBXGetImage", card_code);

  std::string block = CardCodeBlock(card_code, server.level());
  if (server.level() >= kLevelExtended) {
    AppendValue<uint8_t>(block, 1);
    block.append(7, '\0');
  }
  const std::string answer = server.Ask(CQGetImage, block, "CQGetImage");
  ByteReader reader(answer);
  if (reader.Remaining() < sizeof(int32_t)) RaiseError(err3815);
  const auto size = reader.Read<int32_t>();
  if (size < 0 || std::cmp_greater(size, reader.Remaining())) RaiseError(err3815);
  return std::string(reader.ReadBytes(Narrow<size_t>(size)));
}

// The image as the server stores it.
std::string ImageOf(const OpenServer& server, int64_t card_code) {
  std::string received = AskForImage(server, card_code);
  if (server.level() >= kLevelExtended) return received;

  Unpacked image = UnPack(received);
  if (image.result != cOk) RaiseError(err3815);
  return std::move(image.bytes);
}

// Whether the server took a document. Its answer is not read, except the code 4 alone: a server
// that refuses a client for want of access has not taken it, and still holds the answer to the last
// document that it took.
bool Took(const tVarRecDinamicArray& results) {
  if (results.empty()) return true;
  const std::optional<std::string> answer = VarRecText(results[0]);
  return !answer || *answer != std::string(1, static_cast<char>(CEAccess));
}

// Answers whether the server took the document. Raises only when the call fails.
bool SendReceipt(const OpenServer& server, std::string_view packed, int64_t card_code) {
  std::string request;
  AppendValue<uint8_t>(request, CQInfoch);
  request += CardCodeBlock(card_code, server.level());
  request += packed;
  return Took(server.Call(kCommandFunction, {request, server.params().InstanceName}, false));
}

}  // namespace

CardMessage WBXGetMsg(std::string_view server, tWBXParams& params, int64_t card_code, bool msg2) {
  const OpenServer open(server, params);
  CardMessage message;
  if (msg2 && open.level() < kLevelSecondMessage) return message;
  if (open.level() < kLevelWideCardCodes) {
    message.msg = AskByFunction(open, "WBXGetMsg", card_code);
    return message;
  }

  const std::string answer =
      open.Ask(msg2 ? CQGetMsg2 : CQGetMsg, CardCodeBlock(card_code, open.level()), "CQGetMsg");
  // The answer code alone is a card without a message.
  if (!answer.empty()) message.msg = ByteReader(answer).ReadShortString();
  message.ToPrint = msg2;
  return message;
}

std::string WBXGetImage(std::string_view server, tWBXParams& params, int64_t card_code) {
  return ImageOf(OpenServer(server, params), card_code);
}

void SendReceiptXMLOrRaise(std::string_view server, tWBXParams& params, std::string_view document,
                           int64_t card_code) {
  const std::string packed = Pack(document);
  if (!SendReceipt(OpenServer(server, params), packed, card_code)) RaiseNoAccess(params.IntfName);
}

std::optional<std::string> AskThroughReceipt(std::string_view server, tWBXParams& params,
                                             std::string_view document, int64_t card_code,
                                             int64_t answer_card, bool raise) {
  const std::string packed = Pack(document);
  // The document and its read share one opening while the connection stands, so that no
  // handshake, of this instance or of another, can come between them.
  std::unique_ptr<OpenServer> open;
  bool taken = false;
  try {
    open = std::make_unique<OpenServer>(server, params);
    taken = SendReceipt(*open, packed, card_code);
  } catch (...) {
    if (raise) throw;
    return std::nullopt;
  }
  // The server's word on this client, which sending once more would not change.
  if (!taken) RaiseNoAccess(params.IntfName);

  const uint64_t sent_under = open->agreement();
  if (!open->Stands()) {
    open.reset();  // The handshake waits until every opening has let go.
    open = std::make_unique<OpenServer>(server, params);
  }
  std::string answer = ImageOf(*open, answer_card);
  if (open->agreement() == sent_under) return answer;
  if (raise) throw tInterfacedException(std::string(kNewConnectionBetween));
  return std::nullopt;
}

bool SendReceiptXML(std::string_view server, tWBXParams& params, std::string_view document,
                    int64_t card_code) noexcept {
  try {
    SendReceiptXMLOrRaise(server, params, document, card_code);
    return true;
  } catch (...) {
    return false;
  }
}

void WBXGetDiscLevelInfo(std::string_view server, tWBXParams& params, int32_t account,
                         std::vector<std::string>& lines) {
  std::string block;
  AppendValue<int32_t>(block, account);
  const std::string answer = OpenServer(server, params).Ask(CQAccDL, block, "CQAccDL");

  ByteReader reader(answer);
  const std::string first(reader.ReadShortString());
  const std::string second(reader.ReadShortString());
  const auto to_next = reader.Read<int64_t>();
  lines.insert(lines.end(), {first, second, std::to_string(to_next)});
}

}  // namespace quib
