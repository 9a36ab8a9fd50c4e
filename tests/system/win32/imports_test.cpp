// Every function that QUIB.dll imports, read from its own import table, against the list below. A
// new import is a choice: add it here with the first Windows whose own libraries export it, which
// must be Windows XP SP3 or earlier. The minimums are those that the system's documentation gives.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/exception.h"
#include "runtime/bytes.h"
#include "tests/support/support.h"

namespace quib::test {
namespace {

// The values run from oldest to newest and must stay in that order, because the test compares them
// with <=. A row marked k2000 or kXP passes against kXPSP3, while one marked kVista would fail.
enum class Windows { k2000, kXP, kXPSP2, kXPSP3, kVista };
constexpr Windows kOldestServed = Windows::kXPSP3;
// The host's companion libraries, which come with it on every Windows.
constexpr Windows kCompanion = Windows::k2000;
constexpr Windows k2000 = Windows::k2000;
constexpr Windows kXP = Windows::kXP;

// The views point at the table's string literals, so an entry owns nothing. The library must be
// spelled as the import table spells it, since names are compared with regard to case.
struct Import {
  std::string_view library;
  std::string_view function;
  Windows needs;
};

// The test copies the rows into a set, so their order does not matter and a repeated row goes
// unnoticed. The comparison runs both ways: a row must also be removed once the library stops
// importing the function.
constexpr Import kReviewed[] = {
    {"faults32.dll", "ClearErrorSpecials", kCompanion},
    {"faults32.dll", "CutErrorFileIfNeed", kCompanion},
    {"faults32.dll", "EnterProtocolStack", kCompanion},
    {"faults32.dll", "ExceptError", kCompanion},
    {"faults32.dll", "GetErrorInfoPtr", kCompanion},
    {"faults32.dll", "GetErrorInfoSize", kCompanion},
    {"faults32.dll", "IgnoreError", kCompanion},
    {"faults32.dll", "LastError", kCompanion},
    {"faults32.dll", "LastErrorMessage", kCompanion},
    {"faults32.dll", "LeaveProtocolStack", kCompanion},
    {"faults32.dll", "NeedProcessForCode", kCompanion},
    {"faults32.dll", "ProcessErrorRec", kCompanion},
    {"faults32.dll", "ProcessFormatErrorRec", kCompanion},
    {"GDI32.dll", "TranslateCharsetInfo", k2000},
    {"KERNEL32.dll", "AddVectoredExceptionHandler", kXP},
    {"KERNEL32.dll", "CloseHandle", k2000},
    {"KERNEL32.dll", "CompareStringA", k2000},
    {"KERNEL32.dll", "CreateDirectoryA", k2000},
    {"KERNEL32.dll", "CreateEventA", k2000},
    {"KERNEL32.dll", "CreateFileA", k2000},
    {"KERNEL32.dll", "CreateSemaphoreA", k2000},
    {"KERNEL32.dll", "DeleteCriticalSection", k2000},
    {"KERNEL32.dll", "DeleteFileA", k2000},
    {"KERNEL32.dll", "DuplicateHandle", k2000},
    {"KERNEL32.dll", "EnterCriticalSection", k2000},
    {"KERNEL32.dll", "FindClose", k2000},
    {"KERNEL32.dll", "FindFirstFileA", k2000},
    {"KERNEL32.dll", "FindNextFileA", k2000},
    {"KERNEL32.dll", "FindResourceA", k2000},
    {"KERNEL32.dll", "FormatMessageA", k2000},
    {"KERNEL32.dll", "FreeLibrary", k2000},
    {"KERNEL32.dll", "GetCurrentProcess", k2000},
    {"KERNEL32.dll", "GetCurrentProcessId", k2000},
    {"KERNEL32.dll", "GetCurrentThread", k2000},
    {"KERNEL32.dll", "GetCurrentThreadId", k2000},
    {"KERNEL32.dll", "GetDateFormatA", k2000},
    {"KERNEL32.dll", "GetFileAttributesA", k2000},
    {"KERNEL32.dll", "GetHandleInformation", k2000},
    {"KERNEL32.dll", "GetLastError", k2000},
    {"KERNEL32.dll", "GetLocalTime", k2000},
    {"KERNEL32.dll", "GetLocaleInfoA", k2000},
    {"KERNEL32.dll", "GetModuleFileNameA", k2000},
    {"KERNEL32.dll", "GetModuleHandleA", k2000},
    {"KERNEL32.dll", "GetModuleHandleExA", kXP},
    {"KERNEL32.dll", "GetModuleHandleW", k2000},
    {"KERNEL32.dll", "GetProcAddress", k2000},
    {"KERNEL32.dll", "GetProcessAffinityMask", k2000},
    {"KERNEL32.dll", "GetSystemTimeAsFileTime", k2000},
    {"KERNEL32.dll", "GetThreadContext", k2000},
    {"KERNEL32.dll", "GetThreadPriority", k2000},
    {"KERNEL32.dll", "GetTickCount", k2000},
    {"KERNEL32.dll", "GetTimeFormatA", k2000},
    {"KERNEL32.dll", "GlobalAlloc", k2000},
    {"KERNEL32.dll", "GlobalFree", k2000},
    {"KERNEL32.dll", "GlobalLock", k2000},
    {"KERNEL32.dll", "GlobalMemoryStatusEx", k2000},
    {"KERNEL32.dll", "GlobalReAlloc", k2000},
    {"KERNEL32.dll", "GlobalSize", k2000},
    {"KERNEL32.dll", "GlobalUnlock", k2000},
    {"KERNEL32.dll", "HeapLock", k2000},
    {"KERNEL32.dll", "HeapUnlock", k2000},
    {"KERNEL32.dll", "HeapWalk", k2000},
    {"KERNEL32.dll", "InitializeCriticalSection", k2000},
    {"KERNEL32.dll", "IsDBCSLeadByteEx", k2000},
    {"KERNEL32.dll", "IsDebuggerPresent", k2000},
    {"KERNEL32.dll", "LeaveCriticalSection", k2000},
    {"KERNEL32.dll", "LoadLibraryA", k2000},
    {"KERNEL32.dll", "LoadLibraryW", k2000},
    {"KERNEL32.dll", "LoadResource", k2000},
    {"KERNEL32.dll", "LocalFree", k2000},
    {"KERNEL32.dll", "LockResource", k2000},
    {"KERNEL32.dll", "MoveFileA", k2000},
    {"KERNEL32.dll", "MultiByteToWideChar", k2000},
    {"KERNEL32.dll", "OpenProcess", k2000},
    {"KERNEL32.dll", "OutputDebugStringA", k2000},
    {"KERNEL32.dll", "RaiseException", k2000},
    {"KERNEL32.dll", "ReadFile", k2000},
    {"KERNEL32.dll", "ReleaseSemaphore", k2000},
    {"KERNEL32.dll", "RemoveVectoredExceptionHandler", kXP},
    {"KERNEL32.dll", "ResetEvent", k2000},
    {"KERNEL32.dll", "ResumeThread", k2000},
    {"KERNEL32.dll", "RtlUnwind", k2000},
    {"KERNEL32.dll", "SetEndOfFile", k2000},
    {"KERNEL32.dll", "SetEvent", k2000},
    {"KERNEL32.dll", "SetFilePointerEx", k2000},
    {"KERNEL32.dll", "SetLastError", k2000},
    {"KERNEL32.dll", "SetProcessAffinityMask", k2000},
    {"KERNEL32.dll", "SetThreadContext", k2000},
    {"KERNEL32.dll", "SetThreadPriority", k2000},
    {"KERNEL32.dll", "SizeofResource", k2000},
    {"KERNEL32.dll", "Sleep", k2000},
    {"KERNEL32.dll", "SuspendThread", k2000},
    {"KERNEL32.dll", "TlsAlloc", k2000},
    {"KERNEL32.dll", "TlsFree", k2000},
    {"KERNEL32.dll", "TlsGetValue", k2000},
    {"KERNEL32.dll", "TlsSetValue", k2000},
    {"KERNEL32.dll", "TryEnterCriticalSection", k2000},
    {"KERNEL32.dll", "VirtualProtect", k2000},
    {"KERNEL32.dll", "VirtualQuery", k2000},
    {"KERNEL32.dll", "WaitForMultipleObjects", k2000},
    {"KERNEL32.dll", "WaitForSingleObject", k2000},
    {"KERNEL32.dll", "WideCharToMultiByte", k2000},
    {"KERNEL32.dll", "WriteFile", k2000},
    {"msvcrt.dll", "__mb_cur_max", k2000},
    {"msvcrt.dll", "_aligned_free", kXP},
    {"msvcrt.dll", "_aligned_malloc", kXP},
    {"msvcrt.dll", "_amsg_exit", k2000},
    {"msvcrt.dll", "_assert", k2000},
    {"msvcrt.dll", "_beginthreadex", k2000},
    {"msvcrt.dll", "_close", k2000},
    {"msvcrt.dll", "_endthreadex", k2000},
    {"msvcrt.dll", "_errno", k2000},
    {"msvcrt.dll", "_heapwalk", k2000},
    {"msvcrt.dll", "_initterm", k2000},
    {"msvcrt.dll", "_iob", k2000},
    {"msvcrt.dll", "_lock", k2000},
    {"msvcrt.dll", "_read", k2000},
    {"msvcrt.dll", "_setjmp3", k2000},
    {"msvcrt.dll", "_strdup", k2000},
    {"msvcrt.dll", "_ultoa", k2000},
    {"msvcrt.dll", "_unlock", k2000},
    {"msvcrt.dll", "abort", k2000},
    {"msvcrt.dll", "atoi", k2000},
    {"msvcrt.dll", "calloc", k2000},
    {"msvcrt.dll", "exit", k2000},
    {"msvcrt.dll", "fprintf", k2000},
    {"msvcrt.dll", "fputc", k2000},
    {"msvcrt.dll", "fputs", k2000},
    {"msvcrt.dll", "free", k2000},
    {"msvcrt.dll", "fwrite", k2000},
    {"msvcrt.dll", "localeconv", k2000},
    {"msvcrt.dll", "longjmp", k2000},
    {"msvcrt.dll", "malloc", k2000},
    {"msvcrt.dll", "memchr", k2000},
    {"msvcrt.dll", "memcmp", k2000},
    {"msvcrt.dll", "memcpy", k2000},
    {"msvcrt.dll", "memmove", k2000},
    {"msvcrt.dll", "memset", k2000},
    {"msvcrt.dll", "printf", k2000},
    {"msvcrt.dll", "realloc", k2000},
    {"msvcrt.dll", "setlocale", k2000},
    {"msvcrt.dll", "strchr", k2000},
    {"msvcrt.dll", "strcmp", k2000},
    {"msvcrt.dll", "strerror", k2000},
    {"msvcrt.dll", "strlen", k2000},
    {"msvcrt.dll", "strncmp", k2000},
    {"msvcrt.dll", "vfprintf", k2000},
    {"msvcrt.dll", "wcslen", k2000},
    {"OLEAUT32.dll", "SysAllocStringLen", k2000},
    {"OLEAUT32.dll", "SysFreeString", k2000},
    {"OLEAUT32.dll", "SysStringLen", k2000},
    {"tasker32.dll", "GetTaskHandle", kCompanion},
    {"tasker32.dll", "GetTaskInfo", kCompanion},
    {"tasker32.dll", "NewTask", kCompanion},
    {"tramex.dll", "IsConnected", kCompanion},
    {"tramex.dll", "ListenEvent", kCompanion},
    {"tramex.dll", "RPCExecWArgsVarRec", kCompanion},
    {"tramex.dll", "ReadParamObjMem", kCompanion},
    {"tramex.dll", "SetReadWritePersistentProcs", kCompanion},
    {"tramex.dll", "StopListenEventsByObject", kCompanion},
    {"tramex.dll", "ThisServer", kCompanion},
};

using Name = std::tuple<std::string, std::string>;

// A file offset for an address of the loaded image.
class Sections {
 public:
  // Takes the whole file, the offset of its section table and the number of sections. Each header
  // is 40 bytes: 8 of name skipped, four 32-bit fields read, and 16 bytes skipped to reach the
  // next. The skips must add up, or every later section is misread.
  Sections(std::string_view image, size_t headers, size_t count) {
    ByteReader reader(image.substr(headers));
    for (size_t i = 0; i < count; ++i) {
      reader.Skip(8);
      const uint32_t size = reader.Read<uint32_t>();
      const uint32_t address = reader.Read<uint32_t>();
      const uint32_t raw_size = reader.Read<uint32_t>();
      const uint32_t raw_offset = reader.Read<uint32_t>();
      reader.Skip(16);
      // The size in memory and the size in the file may differ, as the latter is rounded up to the
      // file's alignment; an address within the longer of the two counts as inside.
      sections_.push_back({address, std::max(size, raw_size), raw_offset});
    }
  }

  // Finds the section that holds the address and carries the distance from its start over to the
  // file. With a section at 0x2000 stored at 0x600, the address 0x2010 becomes 0x610.
  size_t Offset(uint32_t address) const {
    for (const Section& section : sections_) {
      // The first comparison keeps the unsigned subtraction from wrapping for an address below the
      // section. Comparing the distance, and not address plus size, avoids a sum that could
      // overflow 32 bits.
      if (address >= section.address && address - section.address < section.size) {
        return section.raw_offset + (address - section.address);
      }
    }
    throw Exception("An address outside every section");
  }

 private:
  // Addresses are relative to the base of the loaded image, as they are throughout the PE tables.
  struct Section {
    uint32_t address;
    uint32_t size;
    uint32_t raw_offset;
  };
  std::vector<Section> sections_;
};

// Copies the text up to its closing zero, so the result does not depend on the image. If there is
// no zero, find returns npos and the rest of the image is taken; an offset beyond the end makes
// substr throw.
std::string TextAt(std::string_view image, size_t offset) {
  const std::string_view rest = image.substr(offset);
  return std::string(rest.substr(0, rest.find('\0')));
}

// Each library's name as the table spells it, and the functions by name or as "#ordinal".
std::set<Name> ImportsOf(std::string_view image) {
  // The DOS header at the start of the file keeps the offset of the PE header at 0x3C.
  ByteReader dos(image.substr(0x3C));
  const size_t pe = dos.Read<uint32_t>();
  ByteReader header(image.substr(pe));
  // The length is given because the signature ends in two zero bytes, which a view made from the
  // bare literal would lose. ASSERT_EQ cannot be used in a function that returns a value, so a
  // mismatch is recorded and the reading goes on.
  EXPECT_EQ(header.ReadBytes(4), std::string_view("PE\0\0", 4));
  header.Skip(2);
  const uint16_t section_count = header.Read<uint16_t>();
  // Passes over the time stamp and the symbol table's offset and count, 4 bytes each.
  header.Skip(12);
  const uint16_t optional_size = header.Read<uint16_t>();
  header.Skip(2);
  // The signature takes 4 bytes and the file header 20: the fields read and skipped above are 2 +
  // 2 + 12 + 2 + 2.
  const size_t optional = pe + 24;
  // The data directories start 96 bytes into the optional header of a 32-bit image. A 64-bit image
  // has them at 112, so this reader serves 32-bit libraries only.
  ByteReader directories(image.substr(optional + 96));
  directories.Skip(8);  // The exports.
  // Each directory is an address and a size of 4 bytes each, and the imports are the second. The
  // size is not needed, since the table marks its own end.
  const uint32_t import_table = directories.Read<uint32_t>();
  // The section table follows the optional header directly, and that header's length is taken from
  // the file and not assumed.
  const Sections sections(image, optional + optional_size, section_count);

  std::set<Name> imports;
  ByteReader descriptors(image.substr(sections.Offset(import_table)));
  // One descriptor of 20 bytes for each library: 4 for the name table, 8 skipped, 4 for the
  // library's name and 4 for the address table. All are read before the test for the end, which is
  // a descriptor without a library name.
  for (;;) {
    const uint32_t names = descriptors.Read<uint32_t>();
    descriptors.Skip(8);
    const uint32_t library = descriptors.Read<uint32_t>();
    const uint32_t bound = descriptors.Read<uint32_t>();
    if (library == 0) break;
    const std::string library_name = TextAt(image, sections.Offset(library));
    // A linker may leave the name table out. The address table then serves, because in the file it
    // holds the same entries until the loader puts the functions' addresses over them, unless the
    // library was bound in advance.
    ByteReader thunks(image.substr(sections.Offset(names != 0 ? names : bound)));
    // A zero entry ends the library's list.
    for (uint32_t thunk; (thunk = thunks.Read<uint32_t>()) != 0;) {
      // With the top bit set, the low 16 bits are an ordinal: 0x80000011 gives "#17". Otherwise
      // the entry is the address of a 2-byte hint followed by the name, hence the + 2.
      imports.emplace(library_name, (thunk & 0x8000'0000U) != 0
                                        ? "#" + std::to_string(thunk & 0xFFFF)
                                        : TextAt(image, sections.Offset(thunk) + 2));
    }
  }
  return imports;
}

TEST(Imports, AreTheReviewedOnesAndAllExistOnWindowsXP) {
  // The name is relative, so the test has to run in the folder that holds the library. Binary mode
  // matters, since text mode on Windows would change line ends and shift every offset.
  std::ifstream file("QUIB.dll", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string image{std::istreambuf_iterator<char>(file), {}};

  std::set<Name> reviewed;
  for (const Import& import : kReviewed) {
    reviewed.emplace(import.library, import.function);
    EXPECT_LE(import.needs, kOldestServed) << import.library << '!' << import.function;
  }
  const std::set<Name> imported = ImportsOf(image);
  std::vector<Name> unreviewed;
  std::vector<Name> gone;
  // set_difference needs both ranges sorted in the same way, which std::set ensures. Collecting
  // the differences lets a failure name each function concerned.
  std::ranges::set_difference(imported, reviewed, std::back_inserter(unreviewed));
  std::ranges::set_difference(reviewed, imported, std::back_inserter(gone));
  EXPECT_THAT(unreviewed, testing::IsEmpty());
  EXPECT_THAT(gone, testing::IsEmpty());
}

}  // namespace
}  // namespace quib::test
