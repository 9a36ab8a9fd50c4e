#include "tests/streaming/fixture.h"

namespace quib::test {
namespace {

using Components = StreamingTest;
using testing::ElementsAre;
using testing::HasSubstr;

// The listing of names without tags.
std::string Names(const std::string& names) { return ToHex(StructureBytes(names)); }

std::string Tidy(const std::string& listing) { return ToHex(Hex(listing)); }

constexpr const char* kSignature = "54 50 46 30 ";

// Main holds Panel, which holds Ok; each refers to one that comes later or is the root.
Listing FormListing() {
  return {"TForm Width Buddy OnClick /1 Width Buddy OnClick /1 Width Buddy OnClick /1",
          Tidy(kSignature + Names("TForm Main") + "| 02 01 | 07" + Names("Ok") + "0D" +
               Names("TControl Panel") + "| 02 02 | 07" + Names("Owner") + "0D" +
               Names("TControl Ok") + "| 02 03 | 0D | 07" + Names("Click") + "00 | 00 | 00")};
}

TEST_F(Components, ATreeIsWrittenDepthFirst) {
  TForm form;
  form.SetName("Main");
  TControl& panel = form.AddControl("Panel", form);
  TControl& ok = form.AddControl("Ok", panel);
  form.Width = 1;
  form.Buddy = &ok;
  panel.Width = 2;
  panel.Buddy = &form;
  ok.Width = 3;
  ok.OnClick = {CodeOf<TForm, &TForm::Click>, &form};
  EXPECT_EQ(Write(form), FormListing());
}

TEST_F(Components, ATreeIsReadWithItsReferencesAndMethods) {
  const auto form = CheckedCast<TForm>(Read(nullptr, FormListing()).created);
  auto& panel = dynamic_cast<TControl&>(*form->FindComponent("panel"));
  auto& ok = dynamic_cast<TControl&>(*form->FindComponent("Ok"));
  EXPECT_EQ(form->Name(), "Main");
  EXPECT_EQ(ok.Owner(), form.get());
  EXPECT_EQ(ok.GetParentComponent(), &panel);
  EXPECT_EQ(form->Buddy.get(), &ok);
  EXPECT_EQ(panel.Buddy.get(), form.get());
  EXPECT_FALSE(ok.State.loading || ok.State.reading);
  ok.OnClick();
  EXPECT_EQ(form->clicks, 1);
}

TEST_F(Components, AnOldRootLosesItsComponentsAndGetsAUniqueName) {
  TForm form;
  const Link<TControl> old = &form.AddControl("Ok", form);
  TForm main;
  main.SetName("Main");
  TForm main_1;
  main_1.SetName("MAIN_1");
  AddGlobalComponent(main);
  AddGlobalComponent(main_1);
  Read(&form, FormListing());
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_EQ(form.Name(), "Main_2");
  EXPECT_EQ(form.GetChildren().size(), 1U);

  form.State.designing = true;
  form.SetName("Mine");
  Read(&form, FormListing());
  EXPECT_EQ(form.Name(), "Mine");
}

TEST_F(Components, AForeignComponentIsNamedThroughItsOwner) {
  TForm form;
  TForm other;
  TControl& foreign = other.AddControl("Ok", other);
  form.Buddy = &foreign;
  const auto reference = [&] { return Hex(Write(form, "Buddy").data).substr(11); };
  EXPECT_EQ(reference(), Hex("07" + Names("Ok.Owner") + "00"));
  other.SetName("Other");
  EXPECT_EQ(reference(), Hex("07" + Names("Other.Ok") + "00"));
  const Listing written = Write(form);
  const auto early = CheckedCast<TForm>(Read(nullptr, written).created);
  EXPECT_EQ(early->Buddy.get(), nullptr);

  // Once the root is in the global name space, the reference finds it, and so does one that was
  // read before, at the end of the next read.
  AddGlobalComponent(other);
  EXPECT_EQ(FindGlobalComponent("other").get(), &other);
  EXPECT_EQ(CheckedCast<TForm>(Read(nullptr, written).created)->Buddy.get(), &foreign);
  EXPECT_EQ(early->Buddy.get(), &foreign);
  RemoveGlobalComponent(other);
  EXPECT_FALSE(FindGlobalComponent("Other"));
  {
    TForm gone;
    gone.SetName("Gone");
    AddGlobalComponent(gone);
  }
  EXPECT_FALSE(FindGlobalComponent("Gone"));
  foreign.SetName("");
  EXPECT_EQ(Write(form, "Buddy").structure, "TForm /1");
}

TEST_F(Components, WithoutARootAComponentIsWrittenInline) {
  TBox box;
  box.Content.Form = std::make_unique<TForm>();
  box.Content.Form->Width = 5;
  const Listing expected{
      "TBox Content.Form Width /1 Last /1",
      Tidy(std::string(kSignature) + "F4" + Names("TForm") + "00 02 05 00 02 00")};
  EXPECT_EQ(Write(box, "Last,Content.Form.Width"), expected);
  EXPECT_EQ(CheckedCast<TBox>(Read(nullptr, expected).created)->Content.Form->Width, 5);
}

struct TButton : TPersistent {
  TMethod OnClick;
  QUIB_STREAMABLE(TButton, TPersistent, QUIB_FIELD(OnClick))
};

TEST_F(Components, AMethodNeedsARootOrAnEvent) {
  TButton button;
  EXPECT_EQ(Write(button).data, "0D");
  button.OnClick.code = CodeOf<TForm, &TForm::Click>;
  EXPECT_EQ(Thrown([&] { Write(button); }).code, 323);
  EXPECT_EQ(Thrown([&] { Read(&button, {"T OnClick /1", "07 01 58"}); }).code, 340);

  TMemoryStream structure;
  TMemoryStream data;
  TNetWriter writer(&structure, data, "*");
  writer.OnWriteMethodProp = [](TNetWriter& w, TPersistent&, const PropInfo& property) {
    w.WritePropName(property.name);
    w.WriteIdent("X");
  };
  writer.WritePersistent(&button);
  EXPECT_EQ(ListingOf(structure.View(), data.View()), (Listing{"TButton OnClick /1", "07 01 58"}));
}

// A root without values around the blocks of its children, which have none either.
Listing AroundChildren(int count, const std::string& blocks) {
  Listing listing{"TForm /1", kSignature + Names("TForm Main") + blocks + "00"};
  for (int i = 0; i < count; ++i) listing.structure += " /1";
  return listing;
}

TEST_F(Components, AnInheritedChildIsFoundAndMoved) {
  const Listing listing = AroundChildren(3, Names("TControl A") + "00" + Names("TControl B") +
                                                "00 | F3 02 00" + Names("TControl B") + "00");
  const auto form = CheckedCast<TForm>(Read(nullptr, listing).created);
  EXPECT_THAT(form->GetChildren(), ElementsAre(form->FindComponent("B"), form->FindComponent("A")));
}

TEST_F(Components, AChildThatCannotBeHadFailsTheRead) {
  const std::pair<std::string, const char*> cases[] = {
      {Names("TNobody A") + "00", "Class TNobody not found"},
      {Names("TPoint A") + "00", "Class TPoint not found"},
      {"F1" + Names("TControl A") + "00", "Ancestor for 'A' not found"},
      {Names("TControl A.B") + "00", "'A.B' is not a valid component name"},
      {Names("TControl A") + "00" + Names("TControl a"), "A component named a already exists"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Thrown([&] { Read(nullptr, AroundChildren(2, c.first)); }).message, c.second);
  }

  std::string endless;
  for (int i = 0; i < 5000; ++i) endless += Names("TControl") + "00";
  EXPECT_THAT(Thrown([&] { Read(nullptr, AroundChildren(5000, endless)); }).message,
              HasSubstr("nested too deeply"));
}

struct TTolerantReader : TNetReader {
  using TNetReader::TNetReader;
  bool Error(std::string_view) override { return true; }
};

TEST_F(Components, AReaderMayLetAnUnknownChildPass) {
  const Listing listing =
      AroundChildren(3, Names("TNobody A TControl Inner") + "00 00" + Names("TControl B") + "00");
  TMemoryStream structure(StructureBytes(listing.structure));
  TMemoryStream data(Hex(listing.data));
  TForm form;
  TTolerantReader(structure, data).ReadPersistent(&form);
  EXPECT_THAT(form.GetChildren(), ElementsAre(form.FindComponent("B")));
  EXPECT_EQ(form.FindComponent("Inner"), nullptr);
}

}  // namespace
}  // namespace quib::test
