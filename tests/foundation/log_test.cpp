#include "foundation/log.h"

#include <map>

#include "platform/file.h"
#include "runtime/exceptions.h"
#include "tests/support/support.h"

namespace quib {
namespace {

using platform::FileExists;
using test::ReadWholeFile;
using test::WriteWholeFile;

constexpr int32_t kRotationLimit = 2'000'001;

class LogTest : public testing::Test {
 protected:
  LogTest() { SetLogName(log_); }
  ~LogTest() override { StopLog(); }

  test::TempFolder folder_;
  std::string log_ = folder_.Path("quib.log");
  std::string previous_ = folder_.Path("quib.tx1");
  std::string oldest_ = folder_.Path("quib.tx2");
};

TEST_F(LogTest, AppendsLinesAndCreatesTheirFolder) {
  SetLogName(folder_.Path("a/b/quib.log"));
  const std::string long_line(8001, 'x');
  Log("one");
  Log("");
  Log(long_line);
  EXPECT_EQ(ReadWholeFile(LogName()), "one\r\n\r\n" + long_line + "\r\n");
}

TEST_F(LogTest, ALineThatCannotBeWrittenIsLostSilently) {
  WriteWholeFile(folder_.Path("file"), "");
  SetLogName(folder_.Path("file/quib.log"));
  Log("lost");
  CutLogIfMore(kRotationLimit);
  SetLogName("");
  Log("off");
  SetLogName(log_);
  Log("kept");
  EXPECT_EQ(ReadWholeFile(log_), "kept\r\n");
}

TEST_F(LogTest, RotatesAtTheLimitThroughTwoGenerations) {
  WriteWholeFile(previous_, "previous");
  WriteWholeFile(oldest_, "oldest");
  WriteWholeFile(log_, std::string(kRotationLimit - 1, 'x'));
  CutLogIfMore(kRotationLimit);
  EXPECT_EQ(ReadWholeFile(previous_), "previous");

  WriteWholeFile(log_, std::string(kRotationLimit, 'x'));
  CutLogIfMore(kRotationLimit);
  EXPECT_FALSE(FileExists(log_));
  EXPECT_EQ(ReadWholeFile(previous_).size(), size_t{kRotationLimit});
  EXPECT_EQ(ReadWholeFile(oldest_), "previous");
}

TEST_F(LogTest, RotationWithoutAnEarlierGenerationMovesOnlyTheFile) {
  CutLogIfMore(kRotationLimit);
  EXPECT_EQ(ReadWholeFile(log_), "") << "The check creates the file it finds missing";
  EXPECT_FALSE(FileExists(previous_));

  WriteWholeFile(log_, std::string(kRotationLimit, 'x'));
  CutLogIfMore(kRotationLimit);
  EXPECT_FALSE(FileExists(log_));
  EXPECT_FALSE(FileExists(oldest_));
  Log("next");
  EXPECT_EQ(ReadWholeFile(log_), "next\r\n");
  EXPECT_EQ(ReadWholeFile(previous_).size(), size_t{kRotationLimit});
}

TEST_F(LogTest, RotatesAFileWhoseSizeHasLowBitsBelowTheLimit) {
  {
    auto file = platform::File::Open(log_, FileMode::kCreate);  // Sparse: it takes no disk.
    file->Seek((int64_t{1} << 32) + 5, SeekOrigin::kStart);
    ASSERT_TRUE(file->Truncate());
  }
  CutLogIfMore(kRotationLimit);
  EXPECT_TRUE(FileExists(previous_));
}

TEST_F(LogTest, CutsInPlaceToTheMarkAndWholeBlocks) {
  std::string content;
  for (int i = 0; content.size() < 100'000 + 32'768; ++i) content += std::to_string(i);
  content.resize(100'000 + 32'768);
  WriteWholeFile(log_, content);
  CutLogIfMore(100'000);
  EXPECT_TRUE(ReadWholeFile(log_) == content);

  WriteWholeFile(log_, content += '!');
  CutLogIfMore(100'000);
  EXPECT_TRUE(ReadWholeFile(log_) == "|Cut|\r\n" + content.substr(content.size() - 3 * 32'768));
  CutLogIfMore(100);
  EXPECT_EQ(ReadWholeFile(log_), "|Cut|\r\n");
}

TEST_F(LogTest, AFileOfTwoGibibytesIsNotCutInPlace) {
  {
    auto file = platform::File::Open(log_, FileMode::kCreate);  // Sparse: it takes no disk.
    file->Seek(int64_t{1} << 31, SeekOrigin::kStart);
    ASSERT_TRUE(file->Truncate());
  }
  EXPECT_THROW(CutLogIfMore(100'000), RangeError);
  Log("still logging");
  auto file = platform::File::Open(log_, FileMode::kRead);
  EXPECT_EQ(file->Seek(0, SeekOrigin::kEnd), (int64_t{1} << 31) + 15);
}

TEST_F(LogTest, LinesFromEightThreadsArriveWholeDuringRotation) {
  // Enough to rotate once or twice, and too little for a third rotation to drop any.
  constexpr int kLines = 30;
  constexpr size_t kLength = 20'000;
  test::OnThreads(8, [&](int thread) {
    for (int i = 0; i < kLines; ++i) {
      Log(std::string(kLength, static_cast<char>('a' + thread)));
      CutLogIfMore(kRotationLimit);
      SetLogName(log_);
    }
  });
  ASSERT_TRUE(FileExists(previous_));

  std::map<char, int> lines;
  for (const std::string& path : {oldest_, previous_, log_}) {
    const std::string text = FileExists(path) ? ReadWholeFile(path) : "";
    for (size_t at = 0; at < text.size(); at += kLength + 2) {
      ASSERT_TRUE(text.substr(at, kLength + 2) == std::string(kLength, text[at]) + "\r\n");
      ++lines[text[at]];
    }
  }
  EXPECT_THAT(lines,
              testing::AllOf(testing::SizeIs(8), testing::Each(testing::Pair(testing::_, kLines))));
}

}  // namespace
}  // namespace quib
