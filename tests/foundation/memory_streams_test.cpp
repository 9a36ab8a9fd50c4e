#include "foundation/global_memory_stream.h"
#include "foundation/heap_memory_stream.h"
#include "foundation/string_stream.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Thrown;
using testing::StartsWith;

constexpr size_t kUnit = 16384;
constexpr int64_t kTooLarge = 0x7FFFFFFF;

struct Resizing {
  size_t first_size;
  size_t second_size;
  size_t capacity;
};

template <class Stream>
void ExpectCapacities(std::initializer_list<Resizing> cases) {
  for (const Resizing& c : cases) {
    Stream stream;
    stream.WriteBytes(std::string(c.first_size, 'x'));
    stream.SetSize(static_cast<int64_t>(c.second_size));
    EXPECT_EQ(stream.Capacity(), c.capacity) << c.first_size << " to " << c.second_size;
    EXPECT_TRUE(stream.View().starts_with(std::string(std::min(c.first_size, c.second_size), 'x')));
  }
}

TEST(MemStream, GrowsByHalfAndShrinksWhenMuchSmaller) {
  ExpectCapacities<TMemStream>({{0, 1, kUnit},
                                {0, 100000, 7 * kUnit},
                                {kUnit, 20000, 2 * kUnit},
                                {6 * kUnit, 100000, 9 * kUnit},
                                {64 * kUnit, 100, kUnit},
                                {2 * kUnit, 20000, 2 * kUnit},
                                {9 * kUnit, 100000, 9 * kUnit},
                                {kUnit, 0, 0}});
}

TEST(MemStream, HandsItsBlockOverAndTakesOneBack) {
  TMemStream writer;
  writer.WriteBytes("abc");
  const char* memory = writer.View().data();
  GlobalHandle block = writer.SoftDestroy();
  EXPECT_EQ(writer.Size(), 0);
  EXPECT_EQ(writer.SoftDestroy(), GlobalHandle::kNone);
  EXPECT_EQ(platform::LockGlobal(block), memory);
  platform::UnlockGlobal(block);

  TMemStream whole = TMemStream::CreateFromHandle(block, -1);
  EXPECT_EQ(whole.Size(), int64_t{kUnit});
  block = whole.SoftDestroy();
  EXPECT_EQ(TMemStream::CreateFromHandle(block, 3).ReadRest(), "abc");
}

// Takes the five seconds of the retries.
TEST(MemStream, KeepsItsBlockWhenNoMemoryIsToBeHad) {
  test::OnThreads(2, [](int has_block) {
    TMemStream stream;
    const std::string content = has_block ? "abc" : "";
    stream.WriteBytes(content);
    const ExceptionDescription raised = Thrown([&] { stream.SetSize(kTooLarge); });
    EXPECT_EQ(raised.class_name, "EReallocException");
    EXPECT_THAT(raised.message,
                StartsWith(has_block ? "Stream Memory realloc (from 16384 to 3221209088) Error=8, "
                                       "AvailVirtual="
                                     : "Stream Memory alloc (2147483648) Error=8, AvailVirtual="));
    stream.WriteBytes("d");
    EXPECT_EQ(stream.AllMemoryString(), content + "d");
  });
}

TEST(HeapMemStream, GrowsByAQuarterAndShrinksOnlyToNothing) {
  ExpectCapacities<tHeapMemStream>({{0, 1, kUnit - 4},
                                    {0, kUnit - 4, kUnit - 4},
                                    {kUnit - 4, kUnit - 3, 2 * kUnit - 4},
                                    {10 * kUnit - 4, 10 * kUnit - 3, 12 * kUnit - 4},
                                    {10 * kUnit - 4, 1, 10 * kUnit - 4},
                                    {1, 0, 0}});
}

TEST(HeapMemStream, KeepsItsBlockWhenNoMemoryIsToBeHad) {
  if (!platform::kIsWin32) GTEST_SKIP() << "A 64-bit heap has room for the largest stream";
  tHeapMemStream stream;
  stream.WriteBytes("abc");
  const ExceptionDescription raised = Thrown([&] { stream.SetSize(kTooLarge); });
  EXPECT_EQ(raised.class_name, "EReallocException");
  EXPECT_THAT(raised.message, StartsWith("tHeapMemStream memory realloc (from 16380 to 2147500028) "
                                         "Error=\"Out of memory\", AvailVirtual="));
  EXPECT_EQ(stream.View(), "abc");
}

TEST(StringStream, OverwritesInPlaceAndStaysInsideItsString) {
  tStringStream stream("abcdef");
  stream.SetPosition(2);
  stream.WriteBytes("XY");
  EXPECT_EQ(stream.DataString(), "abXYef");
  EXPECT_EQ(stream.Position(), 4);
  stream.Seek(-1, SeekOrigin::kEnd);
  stream.WriteBytes("XYZ");
  EXPECT_EQ(stream.DataString(), "abXYeXYZ");

  EXPECT_EQ(stream.Seek(5, SeekOrigin::kCurrent), 8);
  stream.SetSize(3);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(stream.Seek(-9, SeekOrigin::kCurrent), 0);
  EXPECT_EQ(stream.ReadRest(), "abX");
}

TEST(TransportStream, ReachesAMemoryStreamThatItsReferencesNeverFree) {
  tHeapMemStream memory;
  {
    TTransportStream stream(Query<ITransportStream>(memory.AsTransportStream()).get());
    stream.WriteBytes("abcdef");
    stream.SetSize(5);
    EXPECT_EQ(stream.Seek(-3, SeekOrigin::kEnd), 2);
    EXPECT_EQ(stream.ReadRest(), "cde");
    EXPECT_THROW(stream.SetPosition(-1), RangeError);
    EXPECT_THROW(stream.SetPosition(int64_t{1} << 32), RangeError);
  }
  EXPECT_EQ(memory.AsTransportStream()->_Release(), -1);
  EXPECT_EQ(memory.AsTransportStream()->Write("x", -1), 0);
  EXPECT_FALSE(Query<IExceptionInfo>(memory.AsTransportStream()));
  EXPECT_EQ(memory.AllMemoryString(), "abcde");
}

TEST(TransportStream, AnotherLibraryFindsItsMethodsInTheirSlots) {
  struct Slots {
    void* unknown[3];
    int32_t(QUIB_REGISTER* read)(void*, void*, int32_t);
    int32_t(QUIB_REGISTER* write)(void*, const void*, int32_t);
    int32_t(QUIB_REGISTER* seek)(void*, int32_t, uint16_t);
    void(QUIB_REGISTER* set_size)(void*, int32_t);
  };
  const auto iid =
      ByteReader(test::Hex("71 C7 B9 0B 48 AC 46 45 B4 97 4A 97 5A 57 7A 24")).Read<Guid>();
  TMemStream memory;
  void* object = nullptr;
  ASSERT_EQ(memory.QueryInterface(iid, &object), kInterfaceFound);
  const Slots& slots = **static_cast<const Slots**>(object);

  EXPECT_EQ(slots.write(object, "abcd", 4), 4);
  slots.set_size(object, 3);
  EXPECT_EQ(slots.seek(object, -2, 2), 1);
  char read[8] = {};
  EXPECT_EQ(slots.read(object, read, 7), 2);
  EXPECT_STREQ(read, "bc");
}

struct BoastingStream final : ITransportStream {
  int32_t QUIB_STDCALL QueryInterface(const Guid&, void**) override { return kNoInterface; }
  int32_t QUIB_STDCALL _AddRef() override { return ++references; }
  int32_t QUIB_STDCALL _Release() override { return --references; }
  int32_t QUIB_REGISTER Read(void*, int32_t count) override { return count + 1; }
  int32_t QUIB_REGISTER Write(const void*, int32_t) override { return -1; }
  int32_t QUIB_REGISTER Seek(int32_t, SeekOrigin) override { return 0; }
  void QUIB_REGISTER SetSize(int32_t) override {}

  int32_t references = 0;
};

TEST(TransportStream, HoldsOneReferenceAndDoesNotTrustCounts) {
  BoastingStream host;
  {
    TTransportStream stream(&host);
    EXPECT_EQ(host.references, 1);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 1U);
    EXPECT_EQ(stream.Write(&byte, 1), 0U);
  }
  EXPECT_EQ(host.references, 0);
}

}  // namespace
}  // namespace quib
