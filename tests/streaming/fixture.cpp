#include "tests/streaming/fixture.h"

#include <sstream>

#include "foundation/error_context.h"
#include "foundation/error_exceptions.h"
#include "sim/faults32/control.h"

namespace quib::test {
namespace {

std::vector<std::string> ReportsOf(const std::function<void()>& action, bool errors) {
  sim::faults32::StartRecording();
  try {
    action();
  } catch (const ProcessErrorException&) {
    // Its report is among those answered.
  }
  std::vector<std::string> texts;
  for (const sim::faults32::Report& report : sim::faults32::StopRecording()) {
    const int32_t code = report.info.Code;
    if ((code >= kFirstErrorCode) != errors) continue;
    texts.push_back(std::to_string(code) + ": " + report.text);
  }
  return texts;
}

}  // namespace

StreamingTest::StreamingTest() {
  StartStreaming();
  StartErrors();
  RegisterSampleClasses();
}

StreamingTest::~StreamingTest() {
  EXPECT_EQ(sim::faults32::OpenProtocolLevels(), 0);
  StopStreaming();
}

Listing ListingOf(std::string_view structure, std::string_view data) {
  std::string names;
  for (ByteReader bytes(structure); !bytes.AtEnd();) {
    const std::string name(bytes.ReadShortString());
    if (!names.empty()) names += ' ';
    names += name.empty() ? '/' + std::to_string(bytes.Read<uint8_t>()) : name;
  }
  return {names, ToHex(data)};
}

std::string StructureBytes(const std::string& names) {
  std::string bytes;
  std::istringstream words(names);
  for (std::string word; words >> word;) {
    bytes += word[0] == '/' ? std::string{'\0', static_cast<char>(std::stoi(word.substr(1)))}
                            : static_cast<char>(word.size()) + word;
  }
  return bytes;
}

Listing Write(TPersistent& object, std::string_view mask) {
  TMemoryStream structure;
  TMemoryStream data;
  WritePersistent(&object, &structure, data, mask);
  return ListingOf(structure.View(), data.View());
}

ReadResult Read(TPersistent* target, const Listing& listing) {
  TMemoryStream structure(StructureBytes(listing.structure));
  TMemoryStream data(Hex(listing.data));
  ReadResult result = ReadPersistent(target, &structure, data);
  EXPECT_EQ(structure.Remaining(), 0);
  EXPECT_EQ(data.Remaining(), 0);
  return result;
}

std::vector<std::string> ErrorsOf(const std::function<void()>& action) {
  return ReportsOf(action, true);
}

std::vector<std::string> TracesOf(const std::function<void()>& action) {
  return ReportsOf(action, false);
}

}  // namespace quib::test
