// What the object writer and the object reader have in common.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/checked.h"
#include "runtime/scope.h"
#include "runtime/stream.h"

namespace quib {

class TComponent;
class TNetReader;
class TNetWriter;

class TFiler {
 public:
  using ReaderProc = std::function<void(TNetReader&)>;
  using WriterProc = std::function<void(TNetWriter&)>;
  using StreamProc = std::function<void(TStream&)>;

  TFiler(const TFiler&) = delete;
  TFiler& operator=(const TFiler&) = delete;
  virtual ~TFiler() = default;

  // For TPersistent::DefineProperties. The routines, either of which may be empty, move exactly
  // one value. A property without data counts as having its default.
  virtual void DefineProperty(std::string_view name, const ReaderProc& read,
                              const WriterProc& write, bool has_data) = 0;
  virtual void DefineBinaryProperty(std::string_view name, const StreamProc& read,
                                    const StreamProc& write, bool has_data) = 0;

  // The component in which references and method names are looked up, if any.
  TComponent* Root() const { return root_; }
  virtual void SetRoot(TComponent* root) { root_ = root; }

  // The level of the present list: 1 for the root's. The classic form has no levels. Leaving 0 to
  // 255 raises OverflowError.
  uint8_t Level() const { return level_; }
  void IncLevel() {
    if (!classic_) level_ = CheckedAdd(level_, 1);
  }
  void DecLevel() {
    if (!classic_) level_ = CheckedSub(level_, 1);
  }

 protected:
  TFiler() = default;

  template <class Body>
  void AtNextLevel(const Body& body) {
    IncLevel();
    TryFinally(body, [this] { DecLevel(); });
  }

  template <class Body>
  void UnderRoot(TComponent* root, const Body& body) {
    TComponent* outer = root_;
    SetRoot(root);
    TryFinally(body, [&] { SetRoot(outer); });
  }

  bool classic_ = false;  // Inside the classic form.

 private:
  TComponent* root_ = nullptr;
  uint8_t level_ = 1;
};

}  // namespace quib
