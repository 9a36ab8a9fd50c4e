#include "sim/host/instance.h"

#include <algorithm>
#include <array>

#include "runtime/checked.h"
#include "runtime/scope.h"
#include "sim/host/check_objects.h"

namespace quib::sim {

Ref<IUnknown> Instance::Query(std::string_view identity) const {
  const Guid guid = ParseGuid(identity);
  IUnknown* found = nullptr;
  const int32_t result = Call(0, &guid, &found);
  Require((result == 0) == (found != nullptr), "QueryInterface answers 0 with an interface");
  return Ref<IUnknown>::Adopt(found);
}

std::string Instance::GetErrorMessageFormat(int32_t error, int32_t size) const {
  constexpr char kUnwritten = '#';
  std::string buffer(Narrow<size_t>(std::max(size, 0)) + 2, kUnwritten);
  Call<void>(3, error, buffer.data(), size);
  const size_t end = buffer.find('\0');
  Require(end != std::string::npos && buffer.back() == kUnwritten, "The text ends in its buffer");
  return buffer.substr(0, end);
}

std::vector<std::string> Instance::GetLastErrorParams() const {
  std::array<const char*, 5> params{};
  params.fill("(not set)");
  Call<void>(4, params.data());
  return {params.begin(), params.end()};
}

uint32_t Instance::TimerPeriod() const { return Call<uint32_t>(5); }

void Instance::TimerProc() const { Call<void>(6); }

int32_t Instance::GetCardEventInfo(int32_t station, std::string_view card,
                                   tInterfaceEventInfo& info) const {
  LentString card_id(host_->meter(), card);
  return Call(7, station, card_id.variable().block, &info);
}

int32_t Instance::GetCardAddInfo(int32_t station, int32_t type, std::string_view card,
                                 std::string& add_info) const {
  LentString card_id(host_->meter(), card);
  LentString answer(host_->meter(), add_info);
  const OnExit read_back([&] { add_info = answer.text(); });
  return Call(8, station, type, card_id.variable().block, &answer.variable());
}

int32_t Instance::SetCardAddInfo(int32_t station, int32_t type, std::string_view card,
                                 std::string_view add_info) const {
  LentString card_id(host_->meter(), card);
  LentString text(host_->meter(), add_info);
  return Call(9, station, type, card_id.variable().block, text.variable().block);
}

int32_t Instance::OnDoOperation(int32_t station, int32_t operation, Boolean& allow) const {
  tInterfaceOpInfo info{.CashID = station, .OpId = operation};
  return Call(10, &info, &allow);
}

void Instance::OnError(tInterfaceOnErrorInfo info) const { Call<void>(11, &info); }

std::string Instance::GetInterfaceInfo(int32_t type, std::string_view held) const {
  LentString info(host_->meter(), held);
  Call<void>(12, type, &info.variable());
  return info.text();
}

int32_t Instance::SetInterfaceInfo(int32_t type, std::string_view info) const {
  LentString text(host_->meter(), info);
  return Call(13, type, text.variable().block);
}

int32_t Instance::CloseCashShift(tInterfaceCashShiftInfo info) const { return Call(14, &info); }

int32_t Instance::CloseCommonShift(tInterfaceCommonShiftInfo info) const { return Call(15, &info); }

int32_t Instance::PayTransaction(tInterfacePayTransaction info) const { return Call(16, &info); }

int32_t Instance::CheckTransaction(const Check& check) const {
  CheckObjects objects(*host_, check);
  return Call(17, &objects.info());
}

void Instance::OnSaveObject(HostObject object) const { Call<void>(18, object); }

int32_t Instance::OnPrintDocument(tInterfacePrintInfo info) const { return Call(19, &info); }

int32_t Instance::SimpleTransaction(SimpleTransactionRequest& request) const {
  const Ref<IUnknown> simple = Query("AFAE1E53-2431-4447-9C85-0866A28E2563");
  if (!simple) throw Exception("The module takes no simple transactions");
  LentString card(host_->meter(), request.card);
  LentString order(host_->meter(), request.order);
  TSimpleTransactionInfo info{.AccountIdent = request.account,
                              .CardCode = card.variable(),
                              .Kind = request.kind,
                              .Sum = request.sum,
                              .HXDate = request.date,
                              .HXUnit = request.station,
                              .HXCheck = request.check_number,
                              .XMLInfo = order.variable()};
  const OnExit read_back([&] {
    order.variable() = info.XMLInfo;
    request.order = order.text();
  });
  return CallSlot<int32_t>(simple.get(), 3, &info);
}

}  // namespace quib::sim
