#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/memory_stream.h"
#include "streaming/streaming.h"
#include "tests/streaming/sample_classes.h"
#include "tests/support/support.h"

namespace quib::test {

// Starts the streaming with the sample classes, and checks that no protocol level is left open.
class StreamingTest : public testing::Test {
 protected:
  StreamingTest();
  ~StreamingTest() override;
};

// The two streams of an object in a form that can be read and compared: the structure as its names
// and list ends, "TSample Count Items /2 Code /2 /1", and the data as a hexadecimal listing.
struct Listing {
  std::string structure;
  std::string data;

  friend bool operator==(const Listing&, const Listing&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Listing& listing) {
    return out << listing.structure << " || " << listing.data;
  }
};

Listing ListingOf(std::string_view structure, std::string_view data);
std::string StructureBytes(const std::string& names);

Listing Write(TPersistent& object, std::string_view mask = "*");
// Fails the test unless the read takes up both streams.
ReadResult Read(TPersistent* target, const Listing& listing);

// The reports that `action` makes, as "code: text". It may raise.
std::vector<std::string> ErrorsOf(const std::function<void()>& action);
std::vector<std::string> TracesOf(const std::function<void()>& action);

}  // namespace quib::test
