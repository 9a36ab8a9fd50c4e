// The two file forms of TDictionary.
#include <array>
#include <optional>

#include "foundation/dictionary.h"
#include "foundation/string_stream.h"
#include "runtime/checked.h"
#include "runtime/file_stream.h"
#include "runtime/number_text.h"
#include "runtime/path.h"
#include "runtime/text.h"
#include "xml/xml.h"

namespace quib {
namespace {

constexpr std::string_view Signature = "\x04LNG";
// The line in front of each setting.
constexpr std::string_view ExDatSign = " ";
constexpr uint8_t kScramble = 0x5A;
constexpr size_t kLongestLine = 255;

bool StartsXml(std::string_view head) { return head == "<?xm" || head == "\xEF\xBB\xBF<"; }

// The lines that end in LF, without it.
std::vector<std::string_view> WholeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t end = 0; (end = text.find(TDictionary::Eol)) != std::string_view::npos;) {
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

void WriteLines(TStream& stream, std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) {
    stream.WriteBytes(line.substr(0, kLongestLine));
    stream.WriteValue<char>(TDictionary::Eol);
  }
}

}  // namespace

void TDictionary::LoadFromFile(const std::string& file_name) {
  TFileStream file(file_name, FileMode::kRead);
  std::string head(Signature.size(), '\0');
  head.resize(file.Read(head.data(), head.size()));
  if (StartsXml(head)) return LoadFromXML(file_name);

  tStringStream body;
  if (head != Signature || !OpenData(file, body)) return;
  body.SetPosition(0);
  LoadFromStream(body);
  Extension = UpperCase(ExtensionOf(file_name));
  SFileName = file_name;
}

void TDictionary::LoadFromStream(TStream& stream) {
  const std::string body = stream.ReadRest();
  const std::vector<std::string_view> lines = WholeLines(body);
  if (lines.empty()) return;
  LangName = lines[0];

  size_t next = 1;
  const auto has_pair = [&] { return next + 1 < lines.size(); };
  const auto take_setting = [&]() -> std::optional<std::string_view> {
    if (!has_pair() || lines[next] != ExDatSign) return std::nullopt;
    next += 2;
    return lines[next - 1];
  };
  if (const auto layout = take_setting()) LayoutID = *layout;
  if (const auto number = take_setting()) Charset = TryStrToInt(*number).value_or(Charset);
  if (const auto number = take_setting()) OrgCharset = TryStrToInt(*number).value_or(OrgCharset);

  for (; has_pair(); next += 2) {
    if (!Trim(lines[next]).empty()) AddTranslate(lines[next], lines[next + 1], true);
  }
}

void TDictionary::LoadFromXML(const std::string& file_name) {
  const IXmlDocument document = LoadXmlDocument(file_name);
  SFileName = file_name;
  Extension = ExtensionOf(file_name);
  const IXmlNode data = document->SelectSingleNode("Data");
  if (!data) return;

  OrgCharset = Narrow<int32_t>(data->GetIntAttr("fromCharset"));
  Charset = Narrow<int32_t>(data->GetIntAttr("toCharset"));
  LangName = Utf8ToString(data->GetAttr("langName"), Charset);
  LayoutID = Utf8ToString(data->GetAttr("layoutID"), Charset);
  for (const IXmlNode& item : data->Children()) {
    const std::string translation = Utf8ToString(item->GetAttr("to"), Charset);
    AddTranslate(Utf8ToString(item->GetAttr("from"), OrgCharset), translation, true);
  }
}

void TDictionary::SaveToStream(TStream& stream) const {
  WriteLines(stream, {LangName, ExDatSign, LayoutID, ExDatSign, std::to_string(Charset), ExDatSign,
                      std::to_string(OrgCharset)});
  for (const auto& entry : entries_) WriteLines(stream, {entry->key, entry->value});
}

void TDictionary::SaveToFile(const std::string& file_name) {
  tStringStream body;
  SaveToStream(body);
  body.SetPosition(0);

  const std::string path = WithExtension(file_name, Extension);
  TFileStream file(path, FileMode::kCreate);
  file.WriteBytes(Signature);
  if (!CloseData(body, file)) ThrowStreamWriteError();
  SFileName = path;
}

bool TDictionary::OpenData(TStream& sour, TStream& dest) {
  std::array<uint8_t, 256> block{};
  while (const size_t count = sour.Read(block.data(), block.size())) {
    for (uint8_t& byte : block) byte ^= kScramble;
    if (dest.Write(block.data(), count) != count) return false;
  }
  return true;
}

}  // namespace quib
