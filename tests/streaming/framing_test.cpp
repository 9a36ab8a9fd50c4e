// Whole objects against literal bytes, and the entry points.
#include "foundation/faults32.h"
#include "foundation/tool_memory_stream.h"
#include "streaming/reports.h"
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using Framing = StreamingTest;
using testing::ElementsAre;

constexpr std::string_view kSampleStructure =
    "07 54 53 61 6D 70 6C 65 | 05 43 6F 75 6E 74 | 05 54 69 74 6C 65 | 06 41 63 74 69 76 65 |"
    "05 49 74 65 6D 73 | 00 02 | 04 43 6F 64 65 | 00 02 | 00 01";
constexpr std::string_view kSampleData =
    "03 2C 01 | 06 02 48 69 | 09 | 0E | 01 02 01 | 01 02 02 | 00";

std::string SampleInOneStream() {
  return Hex("2C 00 00 00") + Hex(kSampleStructure) + Hex(kSampleData);
}

std::unique_ptr<TSample> MakeSample() {
  auto sample = std::make_unique<TSample>();
  sample->Count = 300;
  sample->Title = "Hi";
  sample->Active = true;
  AddTo<TSampleItem>(sample->Items).Code = 1;
  AddTo<TSampleItem>(sample->Items).Code = 2;
  return sample;
}

void ExpectSample(TPersistent* object) {
  const auto* sample = dynamic_cast<TSample*>(object);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->Count, 300);
  EXPECT_EQ(sample->Title, "Hi");
  EXPECT_TRUE(sample->Active);
  ASSERT_EQ(sample->Items.Count(), 2U);
  EXPECT_EQ(ItemOf<TSampleItem>(sample->Items, 0).Code, 1);
  EXPECT_EQ(ItemOf<TSampleItem>(sample->Items, 1).Code, 2);
}

TEST_F(Framing, AnObjectWithACollectionInTwoStreams) {
  TMemoryStream structure;
  TMemoryStream data;
  WritePersistent(MakeSample().get(), &structure, data, "*");
  EXPECT_EQ(ToHex(structure.View()), ToHex(Hex(kSampleStructure)));
  EXPECT_EQ(ToHex(data.View()), ToHex(Hex(kSampleData)));

  TMemoryStream names(Hex(kSampleStructure));
  TMemoryStream values(Hex(kSampleData));
  ExpectSample(ReadPersistent(nullptr, &names, values).created.get());
}

TEST_F(Framing, ObjectsFollowOneAnotherInOneStream) {
  const std::string nothing = Hex("00 00 00 00");
  const std::string without_data = Hex("0A 00 00 00 | 07 54 53 61 6D 70 6C 65 | 00 01");
  const std::string all = SampleInOneStream() + nothing + without_data + SampleInOneStream();

  TMemoryStream written;
  WritePersistent(MakeSample().get(), nullptr, written, "*");
  WritePersistent(nullptr, nullptr, written, "*");
  WritePersistent(MakeSample().get(), nullptr, written, "");
  WritePersistent(MakeSample().get(), nullptr, written, "*");
  EXPECT_EQ(ToHex(written.View()), ToHex(all));

  TMemoryStream stream(all);
  ExpectSample(ReadOwnedObject(stream).get());
  EXPECT_EQ(stream.Position(), 64);
  EXPECT_EQ(ReadOwnedObject(stream), nullptr);
  EXPECT_EQ(dynamic_cast<TSample&>(*ReadOwnedObject(stream)).Count, 0);
  TSample target;
  EXPECT_EQ(ReadPersistent(&target, nullptr, stream).object, &target);
  ExpectSample(&target);
  EXPECT_EQ(stream.Remaining(), 0);
}

struct tProtocol : TIntegerId {
  uint16_t ProtocolFlags = 0;
  ShortString<> ProtocolDLLName;
  uint16_t ProtocolVersion = 0;
  std::string ProtocolParams;
  QUIB_STREAMABLE(tProtocol, TIntegerId, QUIB_FIELD(ProtocolFlags), QUIB_FIELD(ProtocolDLLName),
                  QUIB_FIELD(ProtocolVersion), QUIB_FIELD(ProtocolParams))
};

struct tProtocols : TSortCollection {
  tProtocols() : TSortCollection(tProtocol::Class()) {}
  bool Loading = false;
  TStringList Connects;
  QUIB_STREAMABLE(tProtocols, TSortCollection, QUIB_FIELD(Loading), QUIB_FIELD(Connects))
};

TEST_F(Framing, ASortCollectionAsTheRoot) {
  const std::string bytes =
      Hex("65 00 00 00 | 0A 74 50 72 6F 74 6F 63 6F 6C 73 | 07 4C 6F 61 64 69 6E 67 |"
          "10 43 6F 6E 6E 65 63 74 73 2E 53 74 72 69 6E 67 73 | 00 01 |"
          "0D 50 72 6F 74 6F 63 6F 6C 46 6C 61 67 73 |"
          "0F 50 72 6F 74 6F 63 6F 6C 44 4C 4C 4E 61 6D 65 |"
          "0F 50 72 6F 74 6F 63 6F 6C 56 65 72 73 69 6F 6E |"
          "0E 50 72 6F 74 6F 63 6F 6C 50 61 72 61 6D 73 | 00 01 |"
          "0E | 08 | 01 00 | 02 01 01 | 02 03 | 06 02 61 62 | 02 14 | 06 00 |"
          "02 05 01 | 02 00 | 06 02 63 64 | 03 2C 01 | 06 03 78 3D 31 | 00");
  RegisterClass<tProtocols>();
  TMemoryStream stream(bytes);
  const auto protocols = CheckedCast<tProtocols>(ReadOwnedObject(stream));
  ASSERT_EQ(protocols->Count(), 2);
  EXPECT_EQ(dynamic_cast<tProtocol&>(*protocols->FindIdItem(1)).ProtocolFlags, 3);
  const auto& second = dynamic_cast<tProtocol&>(*protocols->FindIdItem(5));
  EXPECT_EQ(second.ProtocolDLLName.view(), "cd");
  EXPECT_EQ(second.ProtocolVersion, 300);
  EXPECT_EQ(second.ProtocolParams, "x=1");

  TMemoryStream written;
  WritePersistent(protocols.get(), nullptr, written, "*");
  EXPECT_EQ(ToHex(written.View()), ToHex(bytes));
}

TEST_F(Framing, TheKernelCallsWithTransportStreams) {
  TToolMemoryStream one;
  transport::WritePersistent(MakeSample().get(), nullptr, one.AsTransportStream(), "*");
  EXPECT_EQ(ToHex(one.View()), ToHex(SampleInOneStream()));
  one.SetPosition(0);
  const std::unique_ptr<TPersistent> created(static_cast<TPersistent*>(
      transport::ReadPersistent(nullptr, nullptr, one.AsTransportStream())));
  ExpectSample(created.get());

  TToolMemoryStream names;
  TToolMemoryStream values;
  transport::WritePersistent(created.get(), names.AsTransportStream(), values.AsTransportStream(),
                             "title");
  EXPECT_EQ(ListingOf(names.View(), values.View()), (Listing{"TSample Title /1", "06 02 48 69"}));

  // A failure leaves through the boundary.
  TToolMemoryStream unknown(Hex("04 00 00 00 | 01 58 | 00 01"));
  ITransportStream* stream = unknown.AsTransportStream();
  const auto read = [&] { return transport::ReadPersistent(nullptr, nullptr, stream); };
  EXPECT_EQ(Thrown([&] { CallForeign(read); }).code, 335);
}

TEST_F(Framing, OnlyRegisteredClassesOfTheKnownKindsAreCreated) {
  EXPECT_THAT(ErrorsOf([] {
                Read(nullptr, {"TNobody /1", ""});
              }),
              ElementsAre("335: Can not create object of type TNobody"));
  EXPECT_EQ(Thrown([] { Read(nullptr, {"TPoint /1", ""}); }).code, 335);
  EXPECT_NE(Read(nullptr, {"tsample /1", ""}).created, nullptr);

  static constexpr ClassInfo kNamesake{"TSAMPLE"};
  EXPECT_THROW(RegisterClass(kNamesake), ListError);
}

TEST_F(Framing, TheNextMaskServesOneWriteOfItsOwnThread) {
  const auto sample = MakeSample();
  const Listing whole = Write(*sample);
  NextWritePersistentMask() = "COUNT";
  OnThreads(2, [&](int) { EXPECT_EQ(Write(*MakeSample()), whole); });
  EXPECT_EQ(Write(*sample).structure, "TSample Count /1");
  EXPECT_EQ(Write(*sample), whole);

  NextWritePersistentMask() = "COUNT";
  EXPECT_EQ(Write(*sample, "TITLE").structure, "TSample Title /1");
  EXPECT_EQ(Write(*sample), whole);

  // Unloading forgets a mask that no write has taken.
  NextWritePersistentMask() = "COUNT";
  StopStreaming();
  StartStreaming();
  EXPECT_EQ(Write(*sample), whole);
}

TEST_F(Framing, AFailedWriteLeavesTheStreamAsItWas) {
  TEverything object;
  object.Any = Variant::ByteArray{1};
  TMemoryStream stream;
  EXPECT_THAT(ErrorsOf([&] { WritePersistent(&object, nullptr, stream, "*"); }),
              ElementsAre("323: Property TEverything.Any writing"));
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(Framing, TheWriterTracesItsProgressUnderAnIgnoredCode) {
  EXPECT_FALSE(faults32::NeedProcessForCode(TestClassIO));
  TEverything object;
  object.Guests.Add(1, "Ann");
  TMemoryStream stream;
  stream.WriteBytes("xx");
  EXPECT_THAT(
      TracesOf([&] { WritePersistent(&object, nullptr, stream, "TINY,GUESTS.{AGE}"); }),
      ElementsAre("18: Struc stream created. Start writing, position=6",
                  "18: Write object of class TEverything position=0",
                  "18: Writed property Tiny position=2",
                  "18: Write tSortCollection TGuests size=1 position=2",
                  "18: Writed property Age position=8", "18: Writed property Guests position=9",
                  "18: Writing finished", "18: Writing finished, StrucSize=40, Data position=9"));
}

class TCensoringWriter : public TNetWriter {
 public:
  using TNetWriter::TNetWriter;

 protected:
  std::string getStrPropValue(TPersistent&, const PropInfo&) override { return "?"; }
  bool NeedWriteProperty(const ClassInfo& type, const PropInfo& property) override {
    return property.name != "Age" && TNetWriter::NeedWriteProperty(type, property);
  }
  bool NeedWriteSortColItem(TSortCollection&, TIdentItem& item) override {
    return item.GetIdent() == 2;
  }
};

TEST_F(Framing, AWriterClassOverridesTheHooks) {
  TGuests guests;
  for (const int ident : {1, 2, 3}) guests.Add(ident, "Ann");
  TMemoryStream structure;
  TMemoryStream data;
  writePersistentWithWriterClass<TCensoringWriter>(&guests, &structure, data, "*");
  EXPECT_EQ(ListingOf(structure.View(), data.View()),
            (Listing{"TGuests Hall /1 Name /1", "0E 06 01 3F 02 02 01 06 01 3F 00"}));
}

}  // namespace
}  // namespace quib::test
