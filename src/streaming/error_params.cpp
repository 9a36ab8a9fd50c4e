#include "streaming/error_params.h"

#include <utility>

#include "foundation/error_context.h"
#include "foundation/faults32.h"
#include "foundation/global_memory_stream.h"
#include "streaming/streaming.h"
#include "streaming/var_recs_storage.h"

namespace quib {
namespace {

// Leaves the block as it is: another module may know its handle.
std::string BytesOfBlock(const ProcessErrorException& exception) {
  constexpr int32_t kWholeBlock = -1;
  TMemStream block = TMemStream::CreateFromHandle(exception.GetParamMem(), kWholeBlock);
  const OnExit detach([&] { static_cast<void>(block.SoftDestroy()); });
  return block.ReadBytes(exception.GetParamSize());
}

}  // namespace

void SetParamObj(ProcessErrorException& exception, std::unique_ptr<TPersistent>&& object) {
  exception.ResetParam(GlobalHandle::kNone, 0);
  if (!object) return;

  const SavedErrorInfo saved;
  TMemStream block;
  WritePersistent(object.get(), nullptr, block, "*");
  const auto size = Narrow<int32_t>(block.Size());
  exception.ResetParam(block.SoftDestroy(), size);
  object.reset();
}

TPersistent* GetParamObj(ProcessErrorException& exception) {
  std::shared_ptr<void>& object = exception.ParamObj();
  if (!object && exception.GetParamMem() != GlobalHandle::kNone) {
    const SavedErrorInfo saved;
    TMemoryStream copy(BytesOfBlock(exception));
    object = ReadOwnedObject(copy);
  }
  return static_cast<TPersistent*>(object.get());
}

void ProcessError(const tPERec& record, int e, int i, const TArrayOfConst& params,
                  std::unique_ptr<TPersistent>& param_object) {
  ProcessError(record, e, i, params, [&](ProcessErrorException& exception) {
    SetParamObj(exception, std::move(param_object));
  });
}

void internal::AttachLastErrorText(LastErrorException& exception) {
  SetParamObj(exception, tVarRecsStorage::CreateForClient(faults32::LastErrorMessage(), {}));
}

}  // namespace quib
