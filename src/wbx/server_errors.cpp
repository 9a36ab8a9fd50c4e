/*
 * Turns the card server's answer codes into translated texts and reports them through the error
 * records defined here. WBXServerError chooses the record by the code and lets the caller decide
 * whether it raises. RaiseNoAccess builds the same 3813 report for one fixed code, but through
 * RaiseError, so control does not come back.
 */
#include "wbx/server_errors.h"

#include <string>

#include "foundation/localize.h"
#include "runtime/checked.h"
#include "runtime/format.h"
#include "wbx/codes.h"

namespace quib {

// The code is the index into the table of 20 texts: 19 gives the last one, and 20 gives "Error
// 20". A negative code fails in Narrow before the table is read.
std::string TranslatedText(int32_t code) {
  const auto index = Narrow<size_t>(code);
  if (index < WBXErrors.size()) return Translate(WBXErrors[index]);
  return Format(Translate("Error %d"), {code});
}

constinit tPERec err3813{.n = 3813, .e = 1, .ns = 1, .i = 1, .s = R"(%s: Server error "%s"(%d))"};
constinit tPERec err3814{
    .n = 3814, .e = 1, .ns = 1, .s = R"(WBX: Unknown server error running function "%s")"};
constinit tPERec err3815{
    .n = 3815, .e = 1, .ns = 1, .s = "WBX: Bad answer len for CQGetImage request"};
// Shares the number 3815 with the record above, so only the text tells the two apart.
constinit tPERec err3815OneCard{
    .n = 3815, .e = 1, .ns = 1, .s = "WBX: Bad answer len for CQOneCard request"};
constinit tPERec err3816{
    .n = 3816,
    .e = 1,
    .ns = 1,
    .s = "WBX: too big additional information (max 65535 bytes of packed data)"};
constinit tPERec err3817{
    .n = 3817, .e = 1, .ns = 1, .s = "WBX: too big card code (exceeds 32 bit integer)"};
constinit tPERec err3818{
    .n = 3818, .ns = 1, .s = "WBX: old wbx_trmx.dll do not support protocol 31+"};
constinit tPERec err3819{.n = 3819,
                         .ns = 1,
                         .s = "WBX: The card server gave no status, so these count as posted: %s",
                         .ll = llError};
constinit tPERec err3820{.n = 3820,
                         .ns = 1,
                         .s = "WBX: The rollback did not go through. Still posted: %s",
                         .ll = llError};

void RaiseNoAccess(std::string_view intf_name) {
  RaiseError(err3813, {intf_name, TranslatedText(CEAccess), int32_t{CEAccess}});
}

void WBXServerError(std::string_view intf_name, int32_t code, std::string_view func,
                    bool raise_error) {
  const int raise = raise_error ? 1 : 0;
  // Code 0 belongs on this side: its text in the table is "Ok", which would make no sense as a
  // server error under 3813.
  if (code < 1) {
    ProcessError(err3814, raise, raise, {func});
  } else {
    ProcessError(err3813, raise, raise, {intf_name, TranslatedText(code), code});
  }
}

}  // namespace quib
