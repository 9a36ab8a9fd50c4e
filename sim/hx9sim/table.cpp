/*
 * Formats sums and prints tables in two passes: the first measures every cell, the second pads and
 * writes the rows.
 */
#include "sim/hx9sim/table.h"

#include <algorithm>
#include <ostream>

#include "foundation/money_text.h"

namespace quib::sim {

std::string Money(int64_t hundredths) { return MoneyToStr(hundredths, rr1Cent, false); }

std::ostream& operator<<(std::ostream& out, const Table& table) {
  std::vector<size_t> widths(table.alignment_.size());
  for (const Table::Row& row : table.rows_) {
    // A row with more cells than the alignment has letters makes at() raise; a shorter one is
    // fine.
    for (size_t i = 0; i < row.size(); ++i) widths.at(i) = std::max(widths.at(i), row[i].size());
  }
  for (const Table::Row& row : table.rows_) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      const std::string padding(widths[i] - row[i].size(), ' ');
      line += kIndent + (table.alignment_[i] == 'r' ? padding + row[i] : row[i] + padding);
    }
    // For a line of blanks only, npos + 1 is 0, so all of it goes.
    out << line.erase(line.find_last_not_of(' ') + 1) << '\n';
  }
  return out;
}

}  // namespace quib::sim
