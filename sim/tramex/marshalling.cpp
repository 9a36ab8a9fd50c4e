/*
 * Turns a module's argument records into values of the kernel's own, and reply values back into
 * records that the module can free. Each module first registers its memory callbacks under its
 * instance handle; a call looks them up and passes them to the writing functions. Reading copies
 * what the records point to, while writing has the module size the result array and then builds
 * the records one by one. Kinds without a form here raise a conversion error in both directions.
 */
#include "sim/tramex/marshalling.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/no_destructor.h"
#include "runtime/checked.h"
#include "sim/tramex/control.h"

namespace quib::sim::tramex {
namespace {

struct Modules {
  std::mutex mutex;
  std::map<InstanceHandle, ModuleCallbacks> callbacks;
};

Modules& TheModules() {
  static NoDestructor<Modules> modules;
  return *modules;
}

[[noreturn]] void ThrowNotCarried() {
  throw ConversionError("The network kernel does not carry a value of this kind");
}

// The reference points into `value`. Content of another type than the kind promises raises,
// instead of being converted.
template <class T>
const T& ContentOf(const Value& value) {
  const T* content = value.content.Get<T>();
  if (content == nullptr) ThrowNotCarried();
  return *content;
}

Value ReadArgument(const TVarRec& record) {
  switch (record.kind) {
    case VarRecKind::kInteger: return Value::Integer(record.integer);
    case VarRecKind::kBoolean: return Value::Flag(record.byte != 0);
    case VarRecKind::kInt64: return Value::Int64(VarRecInteger(record).value());
    case VarRecKind::kVariant:
      return Value::Boxed(static_cast<const VariantRecord*>(record.pointer)->ToVariant());
    default: break;
  }
  // The remaining kinds are tried as text. The value keeps the record's kind, so different text
  // kinds stay distinct although all hold a string.
  std::optional<std::string> text = VarRecText(record);
  if (!text) ThrowNotCarried();
  return {record.kind, std::move(*text)};
}

char* NewString(const ModuleCallbacks& module, std::string_view text) {
  char* string = nullptr;
  const auto length = Narrow<int32_t>(text.size());
  // Starting from null, the module allocates the string, so its own memory manager can release it
  // later. For an empty text nothing is copied, and a string left null does no harm.
  CallForeign([&] { module.set_length(&string, length); });
  std::copy(text.begin(), text.end(), string);
  return string;
}

void* NewBlock(const ModuleCallbacks& module, const void* bytes, size_t size) {
  void* block = nullptr;
  const auto length = Narrow<int32_t>(size);
  // From a null pointer there is nothing to resize, so the module's reallocation serves as a plain
  // allocation.
  CallForeign([&] { module.realloc_mem(&block, length); });
  return std::memcpy(block, bytes, size);
}

void* NewVariant(const ModuleCallbacks& module, const Variant& variant) {
  VariantRecord record{.type = variant.Type()};
  // Copies the bytes of the image itself. For a string that is the pointer, not the characters, so
  // the variant takes over the allocated string.
  const auto store = [&](auto image) {
    std::memcpy(record.value.data(), &image, sizeof image);  // NOLINT(bugprone-sizeof-expression)
  };
  // Empty and Null store nothing, as the type says it all. True is stored as -1, a 16-bit value
  // with all bits set. Wide strings come from the platform, not from a callback of the module. The
  // last case takes the numbers that no earlier one matches.
  variant.Visit(Overloaded{
      [](Variant::Empty) {},
      [](Variant::Null) {},
      [](const Variant::ByteArray&) { ThrowNotCarried(); },
      [&](bool flag) { store(static_cast<int16_t>(flag ? -1 : 0)); },
      [&](const std::string& text) { store(NewString(module, text)); },
      [&](const std::u16string& text) { store(platform::AllocateWideString(text)); },
      [&](const auto& number) { store(number); },
  });
  return NewBlock(module, &record, sizeof record);
}

TVarRec NewResult(const ModuleCallbacks& module, const Value& value) {
  TVarRec record;
  record.kind = value.kind;
  switch (value.kind) {
    case VarRecKind::kInteger: record.integer = ContentOf<int32_t>(value); break;
    case VarRecKind::kBoolean: record.byte = ContentOf<bool>(value) ? 1 : 0; break;
    case VarRecKind::kChar:
      // Only the first character is carried; an empty string raises out_of_range.
      record.byte = static_cast<uint8_t>(ContentOf<std::string>(value).at(0));
      break;
    case VarRecKind::kInt64:
      record.pointer = NewBlock(module, &ContentOf<int64_t>(value), sizeof(int64_t));
      break;
    case VarRecKind::kShortString: {
      const ShortString<> text(ContentOf<std::string>(value));
      // One length byte and the characters in use, not the full capacity: "abc" takes 4 bytes.
      record.pointer = NewBlock(module, &text, 1 + text.view().size());
      break;
    }
    case VarRecKind::kPChar: {
      const auto& text = ContentOf<std::string>(value);
      // The extra byte copies the closing zero: "abc" takes 4 bytes here too.
      record.pointer = NewBlock(module, text.c_str(), text.size() + 1);
      break;
    }
    case VarRecKind::kManagedString:
      record.pointer = NewString(module, ContentOf<std::string>(value));
      break;
    case VarRecKind::kVariant: record.pointer = NewVariant(module, value.content); break;
    default: ThrowNotCarried();
  }
  return record;
}

}  // namespace

// Answers a copy, so the lock is released before any callback is called, and a later registration
// does not change a call under way.
ModuleCallbacks CallbacksOf(InstanceHandle module) {
  const std::lock_guard lock(TheModules().mutex);
  const auto found = TheModules().callbacks.find(module);
  Require(found != TheModules().callbacks.end(), "The module has registered with the kernel");
  return found->second;
}

Values ReadArguments(VarRecSpan records) {
  Values values;
  values.reserve(records.size());
  for (const TVarRec& record : records) values.push_back(ReadArgument(record));
  return values;
}

void WriteResults(const ModuleCallbacks& module, const Values& values, TVarRec** records) {
  const auto count = Narrow<int32_t>(values.size());
  // The array gets its length before any record is built, and `*records` is read afterwards
  // because the module may have moved it. If a value raises, the records before it have already
  // been written.
  CallForeign([&] { module.set_array_length(records, count); });
  for (size_t i = 0; i < values.size(); ++i) (*records)[i] = NewResult(module, values[i]);
}

}  // namespace quib::sim::tramex

namespace quib::tramex::entry {

using sim::tramex::TheModules;

void QUIB_REGISTER SetReadWritePersistentProcs(InstanceHandle module, tReadPersistentProc reader,
                                               tWritePersistentProc writer,
                                               tReallocMemProc realloc_mem,
                                               tSetArLengthProc set_array_length,
                                               tSetLengthProc set_length) {
  Guard([&] {
    const std::lock_guard lock(TheModules().mutex);
    // The fields follow the order of ModuleCallbacks, not that of the parameters. Registering
    // again under the same handle replaces the earlier entry.
    TheModules().callbacks[module] = {reader, writer, set_length, set_array_length, realloc_mem};
  });
}

}  // namespace quib::tramex::entry
