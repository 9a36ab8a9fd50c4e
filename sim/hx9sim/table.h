// Figures as a person reads them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace quib::sim {

inline constexpr char kIndent[] = "   ";

// 6840 reads "68.40".
std::string Money(int64_t hundredths);

// Indented rows of ASCII text, each column as wide as its widest cell.
class Table {
 public:
  using Row = std::vector<std::string>;

  // `alignment` has an 'l' or an 'r' for each column.
  Table(std::string alignment, Row first) : alignment_(std::move(alignment)) {
    Add(std::move(first));
  }

  void Add(Row row) { rows_.push_back(std::move(row)); }

  friend std::ostream& operator<<(std::ostream& out, const Table& table);

 private:
  std::string alignment_;
  std::vector<Row> rows_;
};

}  // namespace quib::sim
