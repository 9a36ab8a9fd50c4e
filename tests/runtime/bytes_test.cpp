#include "runtime/bytes.h"

#include "runtime/exceptions.h"
#include "runtime/memory_stream.h"
#include "runtime/path.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using test::Hex;

TEST(ByteReader, NeverReadsPastTheEnd) {
  const std::string bytes = Hex("2C 01 | 02 61 62 | 07 01");
  ByteReader reader(bytes);
  EXPECT_EQ(reader.Read<int16_t>(), 300);
  EXPECT_EQ(reader.ReadShortString(), "ab");
  EXPECT_THROW(reader.Read<int32_t>(), ReadError);
  EXPECT_THROW(ByteReader(reader).ReadShortString(), ReadError);
  EXPECT_EQ(reader.ReadPadded<int32_t>(), 0x0107);
  EXPECT_TRUE(reader.AtEnd());
}

TEST(Extended, IsTheEightyBitFloat) {
  const Extended value = Extended::From(-1.5L);
  EXPECT_EQ(std::string_view(value.bytes.data(), 10), Hex("00 00 00 00 00 00 00 C0 FF BF"));
  EXPECT_EQ(value.Value(), -1.5L);
}

TEST(MemoryStream, ShowsNoStaleBytesAndTrustsNoLength) {
  TMemoryStream stream("abcdef");
  stream.SetSize(1);
  stream.SetPosition(3);
  stream.WriteBytes("x");
  stream.SetSize(5);
  EXPECT_EQ(stream.View(), Hex("61 00 00 78 00"));
  EXPECT_THROW(stream.ReadBytes(int64_t{1} << 40), ReadError);
  EXPECT_THROW(stream.ReadBytes(-1), ReadError);
  EXPECT_THROW(stream.Seek(-6, SeekOrigin::kEnd), RangeError);
}

TEST(Path, AnExtensionBelongsToTheFileNotTheFolder) {
  EXPECT_EQ(WithExtension("a.b/log.old.txt", ".tx1"), "a.b/log.old.tx1");
  EXPECT_EQ(WithExtension("a.b/log", ".tx1"), "a.b/log.tx1");
  EXPECT_EQ(FileNameOf("QUIB.dll"), "QUIB.dll");
}

}  // namespace
}  // namespace quib
