// The binary contract, checked from assembly and from the file's own headers: neither can share a
// mistake with the C++ declarations.
#include <windows.h>

#include <map>

#include "host/callback.h"
#include "host/check_items.h"
#include "sim/host/library.h"
#include "tests/support/support.h"

extern "C" {

// What the last recorder found on entry: EAX, EDX, ECX, then the three words above its return
// address, the one pushed last first.
uintptr_t entry_state[6];
// What the first of those words pointed to, and what is put there, by ReturnInterface.
void* found_result;
void* given_result;

void RecordTwoWords();
void ReturnInterface();

// Answers EAX, or 0x7F if INITDLL left the stack unbalanced.
uint8_t CallInitDll(void* function, int32_t type, void* info, int32_t* error);
}

asm(R"(
    .macro record
    movl %eax, _entry_state
    movl %edx, _entry_state + 4
    movl %ecx, _entry_state + 8
    .irp offset, 4, 8, 12
    movl \offset(%esp), %eax
    movl %eax, _entry_state + 8 + \offset
    .endr
    movl $0xDEADBE00, %eax  # False as a Boolean, and no use as a pointer.
    .endm

    .text
_RecordTwoWords:
    record
    ret $8

_ReturnInterface:
    record
    movl 4(%esp), %edx
    movl _given_result, %ecx
    xchgl %ecx, (%edx)
    movl %ecx, _found_result
    ret $12

_CallInitDll:
    pushl %ebp
    movl %esp, %ebp
    movl $1, %eax        # handle
    movl $2, %edx        # MemMgr
    movl 12(%ebp), %ecx  # TypeNeeded
    pushl $4             # VersionNeeded
    pushl 16(%ebp)       # DLLInfo
    pushl 20(%ebp)       # error
    call *8(%ebp)
    cmpl %esp, %ebp
    je 1f
    movb $0x7F, %al
1:  leave
    ret
)");

namespace quib {
namespace {

using testing::_;
using testing::ElementsAre;

uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// An interface with one method.
template <class Interface>
class OneSlot {
 public:
  OneSlot(size_t slot, void (*method)()) { slots_.at(slot) = method; }
  Interface* get() { return reinterpret_cast<Interface*>(&vtable_); }

 private:
  std::array<void (*)(), 25> slots_{};
  void* vtable_ = slots_.data();
};

TEST(Conventions, InitDllTakesThreeRegistersAndThreeWordsLeftToRight) {
  const sim::Library library("QUIB");
  void* init = platform::FindExport(library.handle(), "INITDLL");
  std::array<int32_t, 556 / 4> info{};
  int32_t error = 0;
  EXPECT_EQ(CallInitDll(init, 2, info.data(), &error), 0);
  EXPECT_EQ(error, 114);
  EXPECT_EQ(CallInitDll(init, 3, info.data(), &error), 1);
  EXPECT_EQ(info[2], 3);
}

TEST(Conventions, TheXmlChannelGetsTheTextInEcxAndTheLengthPushedFirst) {
  OneSlot<iHX9XMLRPCServer> channel(3, &RecordTwoWords);
  const std::string query = "12345";
  HostString answer;
  channel.get()->CallHX9XMLRPCString(nullptr, query, answer);
  EXPECT_THAT(entry_state,
              ElementsAre(Word(channel.get()), 0, Word(query.data()), Word(&answer), 5, _));
}

TEST(Conventions, GetObjInterfaceGetsTheIdentityPushedFirstAndAnswersInAl) {
  OneSlot<iHX9InterfaceCallBack> callback(10, &RecordTwoWords);
  const auto own = reinterpret_cast<OwnIntf>(0x1000);
  EXPECT_FALSE(callback.get()->GetObjInterface<iCheckItem>(own, HostObject{77}));
  EXPECT_THAT(entry_state,
              ElementsAre(Word(callback.get()), 0x1000, 77, _, Word(&iCheckItem::kIid), _));
}

TEST(Conventions, AnInterfaceResultGoesThroughAnAddressAheadOfTheObject) {
  OneSlot<iCheckItemList> list(8, &ReturnInterface);
  found_result = &list;
  given_result = reinterpret_cast<void*>(0x2000);
  EXPECT_EQ(list.get()->iGetItem(6).Detach(), given_result);
  EXPECT_EQ(found_result, nullptr);
  EXPECT_THAT(entry_state, ElementsAre(_, _, _, _, Word(list.get()), 6));
}

TEST(Exports, AreTheFiveUnderTheirNamesAndOrdinalsInA32BitLibrary) {
  const sim::Library library("QUIB");
  const auto* base = reinterpret_cast<const char*>(library.handle());
  const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS32*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  EXPECT_EQ(headers.FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  const auto& directory = *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(
      base + headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT].VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + directory.AddressOfNames);
  const auto* indexes = reinterpret_cast<const WORD*>(base + directory.AddressOfNameOrdinals);

  std::map<DWORD, std::string> exports;
  for (DWORD i = 0; i < directory.NumberOfNames; ++i)
    exports[directory.Base + indexes[i]] = base + names[i];
  const std::map<DWORD, std::string> expected = {{1, "DONEDLL"},
                                                 {2, "INITDLL"},
                                                 {3, "HX9InterfaceClientEvents"},
                                                 {4, "HX9InterfaceServerEvents"},
                                                 {5, "GetHX9ServerInterface"}};
  EXPECT_EQ(exports, expected);
  EXPECT_EQ(directory.NumberOfFunctions, 5U);
  EXPECT_STREQ(base + directory.Name, "QUIB.dll");
}

}  // namespace
}  // namespace quib
