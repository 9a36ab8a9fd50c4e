// Bounds recursion that a stream, or a cycle of objects, would otherwise drive off the stack.
#pragma once

namespace quib {

// Counts one level of the calling thread's nesting while it lives. Raises StreamError when there
// are too many.
class [[nodiscard]] NestingScope {
 public:
  // A list, a sub-object or a component.
  static NestingScope OfValue();
  // A whole stream inside a value of another, as an object among arguments is. Each holds a copy
  // of its bytes, so far fewer are allowed.
  static NestingScope OfStream();

  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  ~NestingScope() { --depth_; }

 private:
  NestingScope(int& depth, int limit);

  int& depth_;
};

}  // namespace quib
