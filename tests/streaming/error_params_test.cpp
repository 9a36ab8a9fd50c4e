// Argument arrays as bytes, and the parameter objects of exceptions.
#include "streaming/error_params.h"

#include "foundation/faults32.h"
#include "streaming/var_rec_codec.h"
#include "streaming/var_recs_storage.h"
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using ErrorParams = StreamingTest;

std::string VarArrayOf(const tVarRecsStorage& storage) {
  TMemoryStream stream;
  storage.WriteData(stream);
  return ToHex(stream.View());
}

void ReadVarArray(tVarRecsStorage& storage, std::string_view listing) {
  TMemoryStream stream(Hex(listing));
  storage.ReadData(stream);
}

TEST_F(ErrorParams, AnArgumentArrayHasItsBytes) {
  const std::string bytes = "02 00 00 00 00 05 00 00 00 0B 03 00 00 00 61 62 63";
  const TArrayOfConst arguments{5, "abc"};
  const tVarRecsStorage::Subtypes subtypes{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(VarArrayOf(*tVarRecsStorage::CreateForClient("", arguments)), bytes);
  EXPECT_EQ(VarArrayOf(*tVarRecsStorage::CreateForClient("", {}, &subtypes)),
            "00 00 00 00 01 02 03 04 05 06 07");
  EXPECT_EQ(Write(*tVarRecsStorage::CreateForClient("m", {})),
            (Listing{"tVarRecsStorage Mes ExcMessage VarArray /1",
                     "06 01 6D 06 00 0A 04 00 00 00 00 00 00 00"}));

  tVarRecsStorage read;
  ReadVarArray(read, bytes);
  ASSERT_EQ(read.Arguments().size(), 2U);
  EXPECT_EQ(VarRecInteger(read.Arguments()[0]), 5);
  EXPECT_EQ(VarRecText(read.Arguments()[1]), "abc");
  EXPECT_EQ(VarArrayOf(read), bytes + " 00 00 00 00 00 00 00 00");

  ReadVarArray(read, "00 00 00 00 | 01 02 03 04 05 06 07 | 03");
  EXPECT_EQ(read.ParamSubtypes(), subtypes);
  EXPECT_EQ(read.LogLevel(), 3);
}

TEST_F(ErrorParams, EachKindOfArgumentHasItsBytes) {
  TGuest guest(1);
  const std::pair<TVarRec, std::string> cases[] = {
      {MakeVarRec(true), "01 01"},
      {MakeVarRec('a'), "02 61"},
      {MakeVarRec(Extended::From(1.5L)), "03 00 00 00 00 00 00 00 C0 FF 3F"},
      {MakeShortStringVarRec(""), "04 00"},
      {MakeShortStringVarRec("ab"), "04 02 61 62"},
      {MakePCharVarRec("ab"), "06 02 00 00 00 61 62"},
      {MakeVarRec(""), "0B 00 00 00 00"},
      {MakeVarRec(Currency{1}), "0C 01 00 00 00 00 00 00 00"},
      {MakeVarRec(int64_t{-2}), "10 FE FF FF FF FF FF FF FF"},
      {MakeVarRec(static_cast<TPersistent*>(nullptr)), "07 00 00 00 00"},
      {MakeVarRec(&guest), "07 14 00 00 00 " + ToHex(StructureBytes("TGuest /1 Name Age /1")) +
                               " 0E 02 01 01 06 00 02 00 00"},
  };
  for (auto [record, bytes] : cases) {
    TMemoryStream written;
    WriteConst(written, record);
    FinalizeVarRec(record);
    EXPECT_EQ(ToHex(written.View()), bytes);

    const std::string array = "01 00 00 00 " + bytes + " 01 02 03 04 05 06 07 08";
    tVarRecsStorage read;
    ReadVarArray(read, array);
    EXPECT_EQ(VarArrayOf(read), array);
  }
}

TEST_F(ErrorParams, AKindWithoutAnEncodingRaises) {
  TVarRec pointer;
  pointer.kind = VarRecKind::kPointer;
  TMemoryStream stream;
  EXPECT_EQ(Thrown([&] { WriteConst(stream, pointer); }).message,
            "TVNERR(330):Can not write such VarRec type 5");
  EXPECT_EQ(ToHex(stream.View()), "05");

  TMemoryStream unknown(Hex("C8"));
  EXPECT_EQ(Thrown([&] { ReadVarRec(unknown); }).message,
            "TVNERR(331):Can not read such VarRec type 200");
}

TEST_F(ErrorParams, DamagedArgumentsRaise) {
  for (const char* listing :
       {"FF FF FF 7F 00", "FF FF FF FF", "01 00 00 00 0B FF FF FF 7F 61",
        "01 00 00 00 06 FF FF FF FF", "02 00 00 00 0B 01 00 00 00 61 04 05 61",
        "01 00 00 00 07 FF FF FF 7F 00"}) {
    tVarRecsStorage storage;
    EXPECT_THROW(ReadVarArray(storage, listing), ReadError) << listing;
  }
  EXPECT_EQ(Thrown([] {
              Read(nullptr, {"tVarRecsStorage VarArray /1", "06 00"});
            }).message,
            "Invalid property value");

  const auto read_nested = [](int depth) {
    auto outer = tVarRecsStorage::CreateForClient("", {});
    while (--depth > 0) outer = tVarRecsStorage::CreateForClient("", TArrayOfConst{outer.get()});
    Read(nullptr, Write(*outer));
  };
  EXPECT_NO_THROW(read_nested(5));
  EXPECT_THROW(read_nested(40), StreamError);
}

void ExpectLastError(int32_t code, std::string_view text) {
  EXPECT_EQ(faults32::LastError(), code);
  EXPECT_EQ(faults32::LastErrorMessage(), text);
}

TEST_F(ErrorParams, AnExceptionCarriesItsObjectInABlock) {
  std::unique_ptr<TPersistent> object;
  try {
    throw Exception("cause");
  } catch (const Exception&) {
    object = tVarRecsStorage::CreateForClient("card %d", TArrayOfConst{7});
  }
  ProcessError(9501, "before");
  ProcessErrorException sender(1, "");
  SetParamObj(sender, std::move(object));
  ExpectLastError(9501, "before");

  ProcessErrorException receiver(2, "");
  receiver.SetParamMem(sender.GetParamMem());
  receiver.SetParamSize(sender.GetParamSize());
  sender.SetParamMem(GlobalHandle::kNone);
  const auto& storage = dynamic_cast<tVarRecsStorage&>(*GetParamObj(receiver));
  EXPECT_EQ(storage.Mes, "card %d");
  EXPECT_EQ(storage.ExcMessage, "cause");
  EXPECT_EQ(VarRecInteger(storage.Arguments()[0]), 7);
  EXPECT_EQ(GetParamObj(receiver), &storage);
  ExpectLastError(9501, "before");

  SetParamObj(receiver, nullptr);
  EXPECT_EQ(receiver.GetParamMem(), GlobalHandle::kNone);
  EXPECT_EQ(GetParamObj(receiver), nullptr);
}

TEST_F(ErrorParams, AFailureLeavesTheObjectAndTheLastErrorAlone) {
  auto unwritable = std::make_unique<TEverything>();
  unwritable->Any = Variant::ByteArray{};
  std::unique_ptr<TPersistent> object = std::move(unwritable);
  ProcessError(9502, "before");
  ProcessErrorException exception(1, "");
  EXPECT_EQ(Thrown([&] { SetParamObj(exception, std::move(object)); }).code, 323);
  EXPECT_NE(object, nullptr);

  SetParamObj(exception, std::make_unique<TPoint>());
  EXPECT_EQ(Thrown([&] { GetParamObj(exception); }).code, 335);
  exception.SetParamSize(INT32_MAX);
  EXPECT_THROW(GetParamObj(exception), ReadError);
  ExpectLastError(9502, "before");
}

TEST_F(ErrorParams, AReportTakesItsObjectOnlyWhenItRaises) {
  const tPERec record{.n = 9503, .s = "failed"};
  std::unique_ptr<TPersistent> object = tVarRecsStorage::CreateForClient("text", {});
  ProcessError(record, 0, 0, {}, object);
  ASSERT_NE(object, nullptr);
  try {
    ProcessError(record, 1, 0, {}, object);
    ADD_FAILURE() << "Nothing was raised";
  } catch (ProcessErrorException& exception) {
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(dynamic_cast<tVarRecsStorage&>(*GetParamObj(exception)).Mes, "text");
  }
}

struct ErrorWithOwnObject : LastErrorException {
  ErrorWithOwnObject() { SetParamObj(*this, std::make_unique<TSample>()); }
};

TEST_F(ErrorParams, AnErrorForAClientGetsItsTextUnlessItHasAnObject) {
  ProcessError(9504, "no answer");
  auto plain = AutoCreateForClient<LastErrorException>();
  EXPECT_EQ(plain.ErrorCode(), 9504);
  EXPECT_EQ(dynamic_cast<tVarRecsStorage&>(*GetParamObj(plain)).Mes, "no answer");

  auto own = AutoCreateForClient<ErrorWithOwnObject>();
  EXPECT_EQ(GetParamObj(own)->ClassName(), "TSample");
}

}  // namespace
}  // namespace quib::test
