// Streamable classes for the tests and the fuzzer.
#pragma once

#include <memory>
#include <string>

#include "streaming/class_registry.h"
#include "streaming/collection.h"
#include "streaming/component.h"
#include "streaming/sort_collection.h"
#include "streaming/string_list.h"

namespace quib::test {

enum class TSide : uint8_t { kLeft, kRight, kTop };
// Indexed by the value of TSide, so the order must follow the enumeration: kTop is 2 and yields
// sdTop.
inline constexpr std::string_view kSideNames[] = {"sdLeft", "sdRight", "sdTop"};
// The argument just picks the overload by its type; its value is ignored.
constexpr TypeInfo DescribeEnum(TSide) { return Enumeration("TSide", kSideNames); }

// The declared defaults let a coordinate of 0 be left out when not all properties are written.
struct TPoint : TPersistent {
  int32_t X = 0;
  int32_t Y = 0;
  QUIB_STREAMABLE(TPoint, TPersistent, QUIB_FIELD(X).Default(0), QUIB_FIELD(Y).Default(0))
};

struct TSampleItem : TCollectionItem {
  int32_t Code = 0;
  QUIB_STREAMABLE(TSampleItem, TCollectionItem, QUIB_FIELD(Code).Default(0))
};

struct TSample : tAutoCreatePersistent {
  int32_t Count = 0;
  std::string Title;
  bool Active = false;
  TCollection Items{TSampleItem::Class()};
  QUIB_STREAMABLE(TSample, tAutoCreatePersistent, QUIB_FIELD(Count), QUIB_FIELD(Title),
                  QUIB_FIELD(Active), QUIB_FIELD(Items))
};

// Name and Age declare no default, unlike the coordinates of TPoint. The ident comes from the base
// class.
struct TGuest : TIntegerId {
  std::string Name;
  uint8_t Age = 0;
  QUIB_STREAMABLE(TGuest, TIntegerId, QUIB_FIELD(Name), QUIB_FIELD(Age))
};

struct TGuests : TSortCollection {
  // The item class given here is what makes the cast in Add valid.
  TGuests() : TSortCollection(TGuest::Class()) {}
  std::string Hall;
  QUIB_STREAMABLE(TGuests, TSortCollection, QUIB_FIELD(Hall))

  TGuest& Add(int32_t ident, const std::string& name) {
    auto& guest = static_cast<TGuest&>(*AddNewItem(ident));
    guest.Name = name;
    return guest;
  }
};

// An item that holds collections of both kinds, its own among them.
struct TBranch : TCollectionItem {
  TPoint Place;
  // The collection is given the item class but starts empty, so a branch can hold branches without
  // endless construction.
  TCollection Branches{TBranch::Class()};
  TGuests Guests;
  int32_t Weight = 0;
  QUIB_STREAMABLE(TBranch, TCollectionItem, QUIB_FIELD(Place), QUIB_FIELD(Branches),
                  QUIB_FIELD(Guests), QUIB_FIELD(Weight))
};

struct TControl : TComponent {
  int32_t Width = 0;
  Link<TControl> Buddy;
  TMethod OnClick;
  QUIB_STREAMABLE(TControl, TComponent, QUIB_FIELD(Width), QUIB_FIELD(Buddy), QUIB_FIELD(OnClick))
};

struct TForm : TControl {
  QUIB_STREAMABLE(TForm, TControl)

  int clicks = 0;
  void Click() { ++clicks; }
  // Pairs the published name with the code address, so that a handler such as OnClick can be
  // stored as a name. The table is static because the returned span does not own it.
  std::span<const MethodInfo> PublishedMethods() const override {
    static constexpr MethodInfo kMethods[] = {{"Click", CodeOf<TForm, &TForm::Click>}};
    return kMethods;
  }
  // RegisterSampleClasses does not register TControl; the form names it here instead.
  std::vector<const ClassInfo*> FieldClasses() const override { return {&TControl::Class()}; }

  // Ownership and parentage are separate: the form owns the control, while parent may be the form
  // or another component. The returned reference is valid as long as the form keeps the control.
  TControl& AddControl(std::string_view name, TComponent& parent) {
    auto& control = static_cast<TControl&>(InsertComponent(std::make_unique<TControl>()));
    control.SetName(name);
    control.SetParentComponent(&parent);
    return control;
  }
};

// Lets the data give 999 by name for a property that is declared with these idents.
inline constexpr IntegerIdent kLimits[] = {{"Most", 999}};

// A property of every kind.
struct TEverything : tAutoCreatePersistent {
  int8_t Tiny = 0;
  uint32_t Cardinal = 0;
  int32_t Integer = 0;
  int64_t Big = 0;
  char Letter = 0;
  bool Flag = false;
  TSide Side = TSide::kLeft;
  SetOf<TSide> Sides;
  float Single = 0;
  double Double = 0;
  Currency Sum{};
  TDateTime When{};
  // Holds five characters; longer text is cut when read.
  ShortString<5> Short;
  std::string Long;
  std::u16string Wide;
  Variant Any;
  TPoint Point;
  // Null at first, which is written as nil, in contrast to Point, which is always there.
  std::unique_ptr<TPoint> Maybe;
  TStringList Lines;
  TCollection Branches{TBranch::Class()};
  TGuests Guests;
  std::unique_ptr<TForm> Form;
  // Declared last on purpose for the tests: a reader that loses its place in an earlier value gets
  // this one wrong.
  int32_t Last = 0;

  // Properties are written in the order given here, which the expected listings depend on.
  QUIB_STREAMABLE(TEverything, tAutoCreatePersistent, QUIB_FIELD(Tiny), QUIB_FIELD(Cardinal),
                  QUIB_FIELD(Integer).Idents(kLimits), QUIB_FIELD(Big), QUIB_FIELD(Letter),
                  QUIB_FIELD(Flag), QUIB_FIELD(Side), QUIB_FIELD(Sides), QUIB_FIELD(Single),
                  QUIB_FIELD(Double), QUIB_FIELD(Sum), QUIB_FIELD(When), QUIB_FIELD(Short),
                  QUIB_FIELD(Long), QUIB_FIELD(Wide), QUIB_FIELD(Any), QUIB_FIELD(Point),
                  QUIB_FIELD(Maybe), QUIB_FIELD(Lines), QUIB_FIELD(Branches), QUIB_FIELD(Guests),
                  QUIB_FIELD(Form), QUIB_FIELD(Last))
};

// Holds a TEverything as a nested object, so that its class can be switched to the classic form
// while the root stays plain. Last follows it to show that reading resumes at the right byte.
struct TBox : tAutoCreatePersistent {
  TEverything Content;
  int32_t Last = 0;
  QUIB_STREAMABLE(TBox, tAutoCreatePersistent, QUIB_FIELD(Content), QUIB_FIELD(Last))
};

// The cast is unchecked: Item must be the item class the collection was constructed with, or a
// base of it.
template <class Item>
Item& AddTo(TCollection& collection) {
  return static_cast<Item&>(collection.Add());
}

template <class Item>
Item& ItemOf(const TCollection& collection, size_t index) {
  return static_cast<Item&>(collection.At(index));
}

// A read without a target finds the class by name, so the root classes must be registered first.
// TBranch and TSampleItem are not listed, since their collections already hold the item class.
inline void RegisterSampleClasses() {
  for (const ClassInfo* type :
       {&TPoint::Class(), &TSample::Class(), &TGuest::Class(), &TGuests::Class(), &TForm::Class(),
        &TEverything::Class(), &TBox::Class()}) {
    RegisterClass(*type);
  }
}

}  // namespace quib::test
