// The writer: trees of components, and references into them.
#include "streaming/component.h"
#include "streaming/nesting.h"
#include "streaming/net_writer.h"
#include "streaming/reports.h"

namespace quib {

void TNetWriter::WriteDescendent(TComponent& root) {
  UnderRoot(&root, [&] {
    WriteBytes(kComponentSignature);
    WriteComponent(root);
  });
}

void TNetWriter::WriteComponent(TComponent& component) {
  const auto nesting = NestingScope::OfValue();
  const ScopedValue writing(component.State.writing, true);
  const bool is_inline = component.State.is_inline;
  if (is_inline) WriteValue(static_cast<TValueType>(kPrefixMark | ffInline));
  TraceStreaming("Write component %s of class %s position=%d",
                 {component.Name(), component.ClassName(), DataPosition()});
  WriteName(component.ClassName());
  WriteName(component.Name());
  WriteProperties(component);
  WritePropListEnd();

  UnderRoot(is_inline ? &component : Root(), [&] {
    for (TComponent* child : component.GetChildren()) WriteComponent(*child);
  });
  WriteListEnd();
}

// Empty for a component that cannot be named.
std::string TNetWriter::ReferenceTo(const TComponent& component) const {
  if (&component == Root()) return std::string(kRootReference);
  const TComponent* owner = component.Owner();
  if (owner == Root() || component.Name().empty()) return component.Name();
  if (owner != nullptr && !owner->Name().empty()) {
    return owner->Name() + kPathSeparator + component.Name();
  }
  return component.Name() + kPathSeparator + std::string(kRootReference);
}

}  // namespace quib
