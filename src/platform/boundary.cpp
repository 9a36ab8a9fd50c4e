#include "platform/boundary.h"

#include <array>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include "platform/system.h"
#include "platform/thread_state.h"

namespace quib {
namespace {

using platform::StructuredException;

constexpr const char* kUnknownException = "Unknown exception";

// Speaks for an exception that does not offer IExceptionInfo itself.
class Spokesman final : public tInterfacedException {
 public:
  explicit Spokesman(ExceptionDescription description)
      : tInterfacedException(std::move(description.message)),
        class_name_(std::move(description.class_name)) {}

  std::string_view ClassName() const override { return class_name_; }

 private:
  std::string class_name_;
};

// Speaks when there is not even the memory for a Spokesman.
class OutOfMemoryInfo final : public IExceptionInfo {
 public:
  int32_t QUIB_STDCALL QueryInterface(const Guid& iid, void** result) override {
    *result = iid == IExceptionInfo::kIid || iid == IUnknown::kIid ? this : nullptr;
    return *result != nullptr ? kInterfaceFound : kNoInterface;
  }
  int32_t QUIB_STDCALL _AddRef() override { return 1; }
  int32_t QUIB_STDCALL _Release() override { return 1; }
  int32_t QUIB_REGISTER GetErrorCode() const override { return tInterfacedException::kNoErrorCode; }
  const char* QUIB_REGISTER GetErrorMessage() const override { return "Out of memory"; }
  const uint8_t* QUIB_REGISTER ClassNamePtr() const override {
    return reinterpret_cast<const uint8_t*>("\013OutOfMemory");
  }
};

constinit OutOfMemoryInfo out_of_memory;

// Keeps the exception that last left on this thread alive for whoever caught it.
struct LastDeparture {
  std::exception_ptr exception;
  std::unique_ptr<Spokesman> spokesman;
  const IExceptionInfo* info = nullptr;
};

StructuredException RecordFor(const IExceptionInfo* info) {
  return {platform::kInterfacedExceptionCode, 1, {reinterpret_cast<uintptr_t>(info)}};
}

const IExceptionInfo* InfoIn(const StructuredException& record) {
  if (record.code != platform::kInterfacedExceptionCode || record.argument_count != 1) {
    return nullptr;
  }
  return reinterpret_cast<const IExceptionInfo*>(record.arguments[0]);
}

// Runs `read`, which follows foreign pointers. False when that faulted.
template <class Read>
bool Survives(Read read) {
  StructuredException fault;
  return !platform::CatchStructured(read, &fault);
}

ExceptionDescription DescribeForeign(const StructuredException& record) {
  const IExceptionInfo* info = InfoIn(record);
  if (info == nullptr) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "External exception %08X", record.code);
    return {.class_name = "ForeignException", .message = text.data()};
  }
  int32_t code = 0;
  std::string_view class_name;
  std::string_view message;
  if (!Survives([&] {
        code = info->GetErrorCode();
        const uint8_t* name = info->ClassNamePtr();
        class_name = {reinterpret_cast<const char*>(name + 1), *name};
        message = info->GetErrorMessage();
      })) {
    return {.class_name = "ForeignException", .message = kUnknownException};
  }
  return {.code = code, .class_name = std::string(class_name), .message = std::string(message)};
}

// Both run inside a catch block, and look at the exception being handled.
const IExceptionInfo* OwnInfo() {
  try {
    throw;
  } catch (const tInterfacedException& exception) {
    return &exception;
  } catch (const std::bad_alloc&) {
    return &out_of_memory;
  } catch (...) {
    return nullptr;
  }
}

const StructuredException* ForeignRecord() {
  try {
    throw;
  } catch (const ForeignException& exception) {
    return exception.RecordIsValidHere() ? &exception.record() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

ExceptionDescription Describe(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const tInterfacedException& e) {
    return {e.GetErrorCode(), std::string(e.ClassName()), e.Message(), e.RaisedAt()};
  } catch (const Exception& e) {
    return {.class_name = std::string(e.ClassName()),
            .message = e.Message(),
            .raised_at = e.RaisedAt()};
  } catch (const std::exception& e) {
    return {.class_name = "Exception", .message = e.what()};
  } catch (...) {
    return {.class_name = "Exception", .message = kUnknownException};
  }
}

ForeignException::ForeignException(const StructuredException& record)
    : ForeignException(record, DescribeForeign(record)) {}

ForeignException::ForeignException(const StructuredException& record,
                                   ExceptionDescription description)
    : tInterfacedException(description.message),
      record_(record),
      description_(std::move(description)),
      thread_(platform::CurrentThreadId()) {}

bool ForeignException::RecordIsValidHere() const {
  return InfoIn(record_) == nullptr || thread_ == platform::CurrentThreadId();
}

namespace internal {

StructuredException PrepareToLeave() noexcept {
  if (const StructuredException* record = ForeignRecord()) return *record;
  try {
    LastDeparture departure{std::current_exception(), nullptr, OwnInfo()};
    if (departure.info == nullptr) {
      departure.spokesman = std::make_unique<Spokesman>(Describe(departure.exception));
      departure.info = departure.spokesman.get();
    }
    auto& last = platform::ThreadState<LastDeparture>();
    last = std::move(departure);
    return RecordFor(last.info);
  } catch (...) {
    return RecordFor(&out_of_memory);
  }
}

void ThrowArrived(const StructuredException& record) {
  const auto& last = platform::ThreadState<LastDeparture>();
  if (last.info != nullptr && InfoIn(record) == last.info) std::rethrow_exception(last.exception);
  throw ForeignException(record);
}

}  // namespace internal
}  // namespace quib
