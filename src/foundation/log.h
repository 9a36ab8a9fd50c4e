// The module's one log file. Any thread may call any of these.
//
// The file is opened and closed for every line, so others may read, move or delete it at any time.
// Failing to write it is never an error: the line is lost, and the next one tries again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

// The file's full path. Empty, as it is at first, switches logging off.
std::string LogName();
void SetLogName(std::string path);

// Appends the bytes as they are, and CR LF. Creates the file and its folder when they are missing.
void Log(std::string_view line);

// Keeps the file within `limit` bytes.
//
// Above 2,000,000, a file that has reached the limit becomes ".tx1", and the earlier ".tx1" becomes
// ".tx2". Up to that, a file more than 32 KB over the limit is cut in place to the line "|Cut|" and
// its newest part; one of 2 GiB or more raises RangeError.
void CutLogIfMore(int32_t limit);

void StopLog();

}  // namespace quib
