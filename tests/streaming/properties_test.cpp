// The value of each kind of property, written and read.
#include "streaming/published_values.h"
#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Properties : public StreamingTest {
 protected:
  // The switches are global, so a test that changes them would alter the ones after it. Restoring
  // them in the destructor also covers a test that stops early.
  ~Properties() override {
    DefWriteAllProperties = true;
    WriteForIntDate = true;
  }
};

using Change = void (*)(TEverything&);

// Builds the listing of a TEverything with one property: "Big" and "02 05" give the structure
// "TEverything Big /1" and the data 02 05.
Listing OneProperty(const std::string& name, const std::string& data) {
  return {"TEverything " + name + " /1", data};
}

// Integers take the narrowest signed width that holds them: 127 fits one byte, 128 needs two and
// 32768 four. Cardinal 0xFFFFFFFE goes out as the signed -2, hence FE. Floats are 80-bit extended
// values, low byte first, and Sum is scaled by 10000, so 12500 has the bytes of 1.25. When becomes
// milliseconds: 36526.5 days times 86400000 is 3155889600000, which needs the eight-byte tag 13.
TEST_F(Properties, EachKindHasItsBytes) {
  const struct {
    const char* name;
    Change set;
    const char* data;
  } cases[] = {
      {"Integer", [](auto& o) { o.Integer = 127; }, "02 7F"},
      {"Integer", [](auto& o) { o.Integer = -128; }, "02 80"},
      {"Integer", [](auto& o) { o.Integer = 128; }, "03 80 00"},
      {"Integer", [](auto& o) { o.Integer = 32768; }, "04 00 80 00 00"},
      {"Cardinal", [](auto& o) { o.Cardinal = 0xFFFFFFFE; }, "02 FE"},
      {"Big", [](auto& o) { o.Big = 5; }, "02 05"},
      {"Big", [](auto& o) { o.Big = 2147483648; }, "13 00 00 00 80 00 00 00 00"},
      {"Letter", [](auto& o) { o.Letter = '\xE0'; }, "06 01 E0"},
      {"Flag", [](auto& o) { o.Flag = true; }, "09"},
      {"Side", [](auto& o) { o.Side = TSide::kTop; }, "02 02"},
      {"Sides", [](auto& o) { o.Sides = {0b101}; }, "02 05"},
      {"Single", [](auto& o) { o.Single = -2; }, "05 00 00 00 00 00 00 00 80 00 C0"},
      {"Double", [](auto& o) { o.Double = 1.5; }, "05 00 00 00 00 00 00 00 C0 FF 3F"},
      {"Sum", [](auto& o) { o.Sum = {12500}; }, "05 00 00 00 00 00 00 00 A0 FF 3F"},
      {"When", [](auto& o) { o.When = {36526.5}; }, "13 00 B6 AD C9 DE 02 00 00"},
      {"Short", [](auto& o) { o.Short = "ab"; }, "06 02 61 62"},
      {"Wide", [](auto& o) { o.Wide = u"ab"; }, "06 02 61 62"},
      {"Lines.Strings", [](auto& o) { o.Lines.Strings.assign(2, "a"); }, "01 06 01 61 06 01 61 00"},
      {"Maybe", [](auto&) {}, "0D"},
  };
  for (const auto& c : cases) {
    TEverything object;
    c.set(object);
    const Listing expected = OneProperty(c.name, c.data);
    EXPECT_EQ(Write(object, c.name), expected);
    // With no target, the reader creates the object from the class name. Writing both objects in
    // full also shows that the properties not in the listing kept their initial values.
    EXPECT_EQ(Write(*Read(nullptr, expected).created), Write(object)) << c.name;
  }
}

TEST_F(Properties, AStringTurnsLongAt256Bytes) {
  TEverything object;
  // The short form, tag 06, has a one-byte length, so 255 (FF) is its limit. At 256 the tag turns
  // to 0C with a four-byte length, 00 01 00 00.
  object.Long.assign(255, 'a');
  EXPECT_THAT(Write(object, "Long").data, testing::StartsWith("06 FF 61"));
  object.Long.assign(256, 'a');
  EXPECT_THAT(Write(object, "Long").data, testing::StartsWith("0C 00 01 00 00 61"));
}

// The data holds a tag but not the original C++ type, so the type can change on the way: an
// int32_t 5 fits one byte and returns as uint8_t, while -5 returns as int16_t. An int64_t or
// uint16_t is sent as text and stays text.
TEST_F(Properties, VariantsArriveAsTheTypeOfTheirTag) {
  const struct {
    Variant sent;
    const char* data;
    // Defaults to the sent value, so a row names it just where the type changes.
    Variant arrives = sent;
  } cases[] = {
      {Variant(), "0D"},
      {Variant::Null{}, "00"},
      {int32_t{5}, "02 05", uint8_t{5}},
      {int32_t{-5}, "02 FB", int16_t{-5}},
      {uint8_t{200}, "03 C8 00", int16_t{200}},
      {int32_t{70000}, "04 70 11 01 00"},
      {1.5F, "0F 00 00 C0 3F"},
      {1.5, "05 00 00 00 00 00 00 00 C0 FF 3F"},
      {Currency{12500}, "10 D4 30 00 00 00 00 00 00"},
      {TDateTime{2.5}, "11 00 00 00 00 00 00 04 40"},
      {std::u16string(u"\u0416"), "12 01 00 00 00 16 04"},
      {false, "08"},
      {"ab", "06 02 61 62"},
      {int64_t{12}, "06 02 31 32", "12"},
      {uint16_t{7}, "06 01 37", "7"},
  };
  for (const auto& c : cases) {
    TEverything object;
    object.Any = c.sent;
    EXPECT_EQ(Write(object, "Any").data, c.data);
    // The old value makes sure that the read really assigns, even for the empty variant and null.
    object.Any = "stale";
    Read(&object, OneProperty("Any", c.data));
    EXPECT_TRUE(object.Any == c.arrives) << c.data;
  }
}

TEST_F(Properties, TheReaderTakesOtherSpellings) {
  TEverything object;
  object.Maybe = std::make_unique<TPoint>();
  // The class name T is not that of the target, and names match in any case: integer finds
  // Integer, and the ident "most" finds Most, which stands for 999. Letter comes as the number 41
  // hex, Double as the integer 012C hex (300), Long as UTF-16 and Wide as UTF-8.
  Read(&object, {"T integer Letter Side Sides Double When Long Wide Short Maybe Point /1",
                 "07 04 6D 6F 73 74 | 02 41 | 07 05 53 44 54 4F 50 | 0B 05 73 64 54 6F 70 00 |"
                 "03 2C 01 | 05 00 00 00 00 00 80 AE 8E 0E 40 | 12 01 00 00 00 61 00 |"
                 "14 03 00 00 00 E2 98 83 | 0C 07 00 00 00 61 62 63 64 65 66 67 | 0D | 0D"});
  EXPECT_EQ(object.Integer, 999);
  EXPECT_EQ(object.Letter, 'A');
  EXPECT_EQ(object.Side, TSide::kTop);
  EXPECT_EQ(object.Sides.bits, 0b100U);
  EXPECT_EQ(object.Double, 300);
  EXPECT_EQ(object.When.days, 36526.5);
  EXPECT_EQ(object.Long, "a");
  EXPECT_TRUE(object.Wide == u"\u2603");
  // Seven characters arrive, and the string keeps the five it has room for.
  EXPECT_EQ(object.Short.view(), "abcde");
  // The tag 0D is nil, so the point assigned before the read is released.
  EXPECT_EQ(object.Maybe, nullptr);
}

// Some values have the wrong kind, others do not fit: 2147483648 is one too many for int32_t, 128
// one too many for int8_t, and the exponent 5000 hex is far beyond a float. Long and Wide announce
// huge lengths with almost no data behind them, which has to end as a read error.
TEST_F(Properties, AValueThatDoesNotSuitFailsTheRead) {
  const struct {
    std::string name;
    const char* data;
    std::string reason;
  } cases[] = {
      {"Integer", "06 00", "Invalid property value"},
      {"Integer", "13 00 00 00 80 00 00 00 00", "Invalid property value"},
      {"Integer", "07 01 58", "Invalid integer ident X"},
      {"Side", "09", "Invalid enum value True"},
      {"Sides", "0B 01 58 00", "Invalid property value"},
      {"Letter", "06 02 61 62", "Invalid property value"},
      {"Any", "13 00 00 00 80 00 00 00 00", "Stream read error"},
      {"Long", "0C FF FF FF 7F 61", "Stream read error"},
      {"Wide", "12 FF FF FF FF", "Stream read error"},
      {"Form", "54 50 46 31", "Invalid stream format"},
      {"Tiny", "03 80 00", Thrown(ThrowRangeError).message},
      {"Single", "05 00 00 00 00 00 00 00 80 00 50", Thrown(ThrowRangeError).message},
  };
  for (const auto& c : cases) {
    // The reader wraps the cause in error 340, which adds the property and its class, so the inner
    // message must survive word for word.
    EXPECT_THAT(ErrorsOf([&] { Read(nullptr, OneProperty(c.name, c.data)); }),
                ElementsAre("340: Error reading property \"" + c.name + "\" of TEverything: \"" +
                            c.reason + '"'));
  }
  // The names of the root must end with level 1. A listing that closes level 2 there breaks the
  // structure itself, and is an assertion instead of a property error.
  EXPECT_THROW(Read(nullptr, {"TSample Count /2", "02 01"}), AssertionError);
}

TEST_F(Properties, DatesRoundToEvenMillisecondsOrStayFloats) {
  TEverything object;
  // A tie goes to the even neighbour: 42187.5 becomes 42188 (A4CC hex), while 126562.5 below
  // becomes 126562 (1EE62 hex). Rounding half up would give 126563 for the second.
  object.When = {1.0 / 2048};  // 42187.5 ms.
  EXPECT_EQ(Write(object, "When").data, "04 CC A4 00 00");
  object.When = {3.0 / 2048};  // 126562.5 ms.
  EXPECT_EQ(Write(object, "When").data, "04 62 EE 01 00");
  // So many days exceed any 64-bit count of milliseconds, and the write fails.
  object.When = {1e300};
  EXPECT_EQ(Thrown([&] { Write(object); }).code, 323);

  // With the switch off, the days are written directly as an extended float, with no rounding to
  // milliseconds.
  WriteForIntDate = false;
  object.When = {36526.5};
  EXPECT_EQ(Write(object, "When").data, "05 00 00 00 00 00 80 AE 8E 0E 40");
}

TEST_F(Properties, ABadEnumerationIsReportedAndWrittenOutsideTheClassicForm) {
  TBox box;
  box.Content.Side = static_cast<TSide>(9);
  // The plain form stores an enumeration as its number, so 9 can still be written after the error
  // is reported.
  EXPECT_THAT(ErrorsOf([&] { EXPECT_EQ(Write(box, "Content.Side").data, "02 09"); }),
              ElementsAre("322: Bad enum TSide value 9, property TEverything.Side writing"));
  // The classic form stores the name of the value, and 9 has none, so here the write has to fail.
  WriteAsClassicClasses().push_back(&TEverything::Class());
  EXPECT_EQ(Thrown([&] { Write(box); }).code, 323);

  const TypeInfo sides = DescribeEnum(TSide{});
  // The last argument chooses between a placeholder text and an exception.
  EXPECT_EQ(ManagedGetEnumName(sides, 9, false), "* Bad value 9 *");
  EXPECT_EQ(Thrown([&] { ManagedGetEnumName(sides, -1, true); }).message,
            "Bad value -1 for enumeration type TSide");
}

TEST_F(Properties, DefaultsAreLeftOutOnlyWhereNoItemSharesTheirNames) {
  DefWriteAllProperties = false;
  TEverything object;
  object.Point.Y = 1;
  // Point.X is 0 and is left out too, so the object in the middle of the path shows up just
  // through Point.Y.
  EXPECT_EQ(Write(object, "Big,Double,Long,Any,Point,Maybe,Lines"),
            OneProperty("Point.Y", "02 01"));

  TSample sample;
  sample.Items.Add();
  // A lone item at its default needs no name: 01 marks the item and 00 ends the collection.
  EXPECT_EQ(Write(sample, "Items"), (Listing{"TSample Items /2 /2 /1", "0E 01 00"}));
  // Both items now share one list of names, so Code is written for each, although it is 0 in both.
  sample.Items.Add();
  EXPECT_EQ(Write(sample, "Items"),
            (Listing{"TSample Items /2 Code /2 /1", "0E 01 02 00 01 02 00 00"}));
}

class TAccessors : public TPersistent {
 public:
  // Half can be read and set, Whole has no setter, Hidden is marked as not stored and Sink has no
  // getter in use. Letter has a condition that always says no.
  QUIB_STREAMABLE(TAccessors, TPersistent, Property<&Self::Half, &Self::SetHalf>("Half"),
                  Property<&Self::Whole>("Whole"), Property<&Self::whole_>("Hidden").NotStored(),
                  Property<&Self::whole_>("Sink").WriteOnly(),
                  QUIB_FIELD(Letter).StoredIf([](const TPersistent&) { return false; }),
                  QUIB_FIELD(Lines))

  char Letter = 'A';
  TStringList Lines;

  int32_t Whole() const { return whole_; }
  int32_t Half() const { return whole_ / 2; }
  void SetHalf(int32_t half) { whole_ = half * 2; }

 private:
  int32_t whole_ = 6;
};

TEST_F(Properties, OnlyWhatCanBeReadBackIsWritten) {
  TAccessors object;
  // Half is 6 / 2 = 3. Whole, Hidden and Sink are missing, while Letter is written in spite of its
  // condition.
  EXPECT_EQ(Write(object),
            (Listing{"TAccessors Half Letter Lines.Strings /1", "02 03 06 01 41 01 00"}));
  // SetHalf(5) makes the whole 10. The value 1 sent for Whole has no setter to go to, so it must
  // be consumed without changing that.
  Read(&object, {"T Half Whole /1", "02 05 02 01"});
  EXPECT_EQ(object.Whole(), 10);
}

// Writes names and values to separate streams, as a listing, but with ForXML set, which changes
// both the choice of properties and some encodings.
Listing WriteMarkup(TPersistent& object, std::string_view mask) {
  TMemoryStream structure;
  TMemoryStream data;
  TNetWriter writer(&structure, data, mask);
  writer.ForXML = true;
  writer.WritePersistent(&object);
  return ListingOf(structure.View(), data.View());
}

TEST_F(Properties, TheMarkupVariant) {
  TAccessors object;
  object.Lines.Strings = {"a"};
  // Markup is not meant to be read back into the object, so Whole and Hidden appear as well; Sink
  // still cannot be read. Letter turns into the number 41 hex, and strings into UTF-16 with a
  // four-byte length.
  EXPECT_EQ(WriteMarkup(object, "*"),
            (Listing{"TAccessors Half Whole Hidden Letter Lines.Strings /1",
                     "02 03 02 06 02 06 02 41 01 12 01 00 00 00 61 00 00"}));

  TBox box;
  box.Content.Any = int64_t{7};
  // The empty braces select nothing of the items, yet the collection still gets a ClassName, here
  // TGuests. The int64_t in Any is sent as the text "7".
  EXPECT_EQ(WriteMarkup(box.Content, "Any,Guests.{}"),
            (Listing{"TEverything Any Guests ClassName /2 /2 /1",
                     "12 01 00 00 00 37 00 0E 12 07 00 00 00 54 00 47 00 75 00 65 00 73 00 74 00 "
                     "73 00 00"}));

  WriteAsClassicClasses().push_back(&TEverything::Class());
  // In the classic form ClassName stands in the data among the collection's own properties. The
  // three zeros at the end close those properties, the items and Content.
  EXPECT_EQ(Hex(WriteMarkup(box, "Content.Branches").data),
            Hex("01 08") + "Branches" + Hex("0E 09") + "ClassName" +
                Hex("12 0B 00 00 00 54 00 43 00 6F 00 6C 00 6C 00 65 00 63 00 74 00 69 00 6F 00"
                    "6E 00 | 00 | 00 | 00"));
}

TEST_F(Properties, TheClassicFormHoldsItsNamesInTheData) {
  WriteAsClassicClasses().push_back(&TEverything::Class());
  TBox box;
  box.Content.Side = TSide::kRight;
  box.Content.Sides = {0b101};
  AddTo<TBranch>(box.Content.Branches).Place.X = 1;
  AddTo<TBranch>(box.Content.Branches).Place.Y = 2;
  box.Content.Guests.Add(7, "");
  // TBox itself is not classic, so its names stay in the structure, in declared order whatever the
  // order of the mask. Inside Content, names and enumeration values are length-prefixed text. An
  // item carries its own names here, so a coordinate at its default of 0 is dropped from one item
  // without affecting the other. The 02 07 before the guest's 01 is its ident, and the final 02 00
  // is Last of the box.
  const Listing listing = Write(box, "Last,Content.(Side,Sides,Branches.{Place},Guests.{Age})");
  EXPECT_EQ(listing.structure, "TBox Content Last /1");
  // clang-format off
  EXPECT_EQ(Hex(listing.data),
            Hex("01") +
            Hex("04") + "Side" + Hex("07 07") + "sdRight" +
            Hex("05") + "Sides" + Hex("0B 06") + "sdLeft" + Hex("05") + "sdTop" + Hex("00") +
            Hex("08") + "Branches" + Hex("0E") +
                Hex("01 07") + "Place.X" + Hex("02 01 00") +
                Hex("01 07") + "Place.Y" + Hex("02 02 00") + Hex("00") +
            Hex("06") + "Guests" + Hex("0E 00") +
                Hex("02 07 01 03") + "Age" + Hex("02 00 00") + Hex("00") +
            Hex("00 | 02 00"));
  // clang-format on
}

// Gives the properties values that are easy to lose: a Cardinal above the int32_t range, a Big
// beyond 32 bits, fractions with no exact binary form, an empty string between two others and a
// Long past the short form.
void Fill(TEverything& o) {
  o.Tiny = -7;
  o.Cardinal = 4'000'000'000;
  o.Integer = 70'000;
  o.Big = -(int64_t{1} << 40);
  o.Letter = 'z';
  o.Flag = true;
  o.Side = TSide::kTop;
  o.Sides = {0b110};
  o.Single = 0.1F;
  o.Double = 0.1;
  o.Sum = {-1234567};
  o.When = {45000.25};
  o.Short = "short";
  o.Long.assign(5000, 'x');
  o.Wide = u"wide";
  o.Any = Currency{5};
  o.Point.Y = 9;
  o.Lines.Strings = {"one", "", "three"};
  o.Branches.Add();
  auto& branch = AddTo<TBranch>(o.Branches);
  // A collection inside an item of a collection, with default items before and after the filled
  // one.
  AddTo<TBranch>(branch.Branches).Guests.Add(300, "Deep").Age = 200;
  branch.Weight = 4;
  o.Branches.Add();
  o.Guests.Hall = "Main";
  o.Guests.Add(-1, "Ann");
  o.Guests.Add(2, "Bob");
  o.Form = std::make_unique<TForm>();
  // The link leads from a child back to its owner, and the handler below to a method of the same
  // form, so both must end up at the new form after a read.
  o.Form->AddControl("Button", *o.Form).Buddy = o.Form.get();
  o.Form->OnClick = {CodeOf<TForm, &TForm::Click>, o.Form.get()};
  o.Last = 1;
}

TEST_F(Properties, EverythingSurvivesEachForm) {
  TBox box;
  Fill(box.Content);
  box.Last = 2;
  // Taken before any switch changes, this is the full plain form that the copies are compared
  // with.
  const Listing expected = Write(box);

  // Classic form for nothing, for the outer object, for small nested objects and for collections,
  // so both forms also occur nested in each other.
  const std::vector<const ClassInfo*> classic_classes[] = {
      {},
      {&TEverything::Class()},
      {&TPoint::Class(), &TStringList::Class()},
      {&TCollection::Class(), &TSortCollection::Class()}};
  for (const bool write_all : {true, false}) {
    for (const auto& classes : classic_classes) {
      DefWriteAllProperties = write_all;
      WriteAsClassicClasses() = classes;
      TMemoryStream stream;
      WritePersistent(&box, nullptr, stream, "*");
      // Names and values share one stream here, and reading must start at its beginning.
      stream.SetPosition(0);
      const auto copy = CheckedCast<TBox>(ReadOwnedObject(stream));

      // The copy has to be written with the settings used for expected; otherwise the listings
      // would differ even for equal objects.
      DefWriteAllProperties = true;
      WriteAsClassicClasses().clear();
      EXPECT_EQ(Write(*copy), expected) << write_all << ' ' << classes.size();
      EXPECT_FALSE(IsDiffProps(box.Content.Guests, copy->Content.Guests));
      // Equal listings show equal encodings, and Cardinal is encoded as a signed number, so the
      // value itself is checked too.
      EXPECT_EQ(copy->Content.Cardinal, 4'000'000'000);
      EXPECT_EQ(copy->Content.Sum, Currency{-1234567});
    }
  }
}

struct TOnlyLast : TPersistent {
  int32_t Point = 0;                      // No object, so that the paths through it lead nowhere.
  std::unique_ptr<TCollection> Branches;  // Missing.
  int32_t Last = 0;
  QUIB_STREAMABLE(TOnlyLast, TPersistent, QUIB_FIELD(Point), QUIB_FIELD(Branches), QUIB_FIELD(Last))
};

TEST_F(Properties, WhatTheClassLacksIsSkipped) {
  TEverything object;
  Fill(object);
  TOnlyLast target;
  // What has no place in the target must still be consumed to its exact end, nested collections
  // and form included. One byte too many or too few would leave Last with a wrong value.
  EXPECT_THAT(ErrorsOf([&] { Read(&target, Write(object)); }), IsEmpty());
  EXPECT_EQ(target.Last, 1);

  // A to G do not exist in the target, and their values carry different tags. The length of 12
  // counts two-byte characters, that of 14 and 0A bytes, so a skip that mixes them up would miss
  // the 02 05 for Last.
  Read(&target, {"T A B C D E F G Last /1",
                 "0F 00 00 00 00 | 11 00 00 00 00 00 00 00 00 | 12 01 00 00 00 61 00 |"
                 "14 01 00 00 00 61 | 0A 01 00 00 00 61 | 0B 01 61 00 | 82 01 | 02 05"});
  EXPECT_EQ(target.Last, 5);
}

struct TLoop : TPersistent {
  Link<TLoop> Next;
  int32_t Value = 0;
  QUIB_STREAMABLE(TLoop, TPersistent, QUIB_FIELD(Next), QUIB_FIELD(Value))
};

TEST_F(Properties, NestingAndNamesAreBounded) {
  TPoint point;
  // A hundred thousand opened lists and no end: the reader has to stop at a depth limit of its
  // own.
  const Listing deep_list{"T A /1", ToHex(std::string(100'000, vaList))};
  EXPECT_THAT(Thrown([&] { Read(&point, deep_list); }).message, HasSubstr("nested too deeply"));

  // "Next." 50 times and "Value" are just 255 bytes.
  std::array<TLoop, 52> chain;
  // From chain[1] there are 50 links to the last element, so the longest path is 50 * 5 + 5 = 255
  // bytes. Starting at chain[0] adds another "Next." and makes 260.
  for (size_t i = 1; i < chain.size(); ++i) chain[i - 1].Next = &chain[i];
  EXPECT_NO_THROW(Write(chain[1]));
  EXPECT_EQ(Thrown([&] { Write(chain[0]); }).code, 323);
  // An object linked to itself has a path without end, and the write must fail instead of running
  // on.
  chain[0].Next = chain.data();
  EXPECT_EQ(Thrown([&] { Write(chain[0]); }).code, 323);
}

TEST_F(Properties, AllLevelsOfTheFormatCanBeUsedAndNoMore) {
  TEverything object;
  TCollection* innermost = &object.Branches;
  // The root is level 1 and its Branches level 2. The 253 added branches lead to an empty
  // collection at level 255, the deepest one allowed.
  for (int level = 2; level < 255; ++level) innermost = &AddTo<TBranch>(*innermost).Branches;
  const Listing listing = Write(object);
  EXPECT_THAT(listing.structure, HasSubstr("/255"));
  EXPECT_EQ(Write(*Read(nullptr, listing).created), listing);
  // TPoint has no Branches, so the whole nest has to be skipped.
  TPoint knows_nothing;
  Read(&knows_nothing, listing);

  // This branch has collections of its own, which would need level 256.
  innermost->Add();
  EXPECT_EQ(Thrown([&] { Write(object); }).code, 323);
}

}  // namespace
}  // namespace quib::test
