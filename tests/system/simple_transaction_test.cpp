/*
 * Checks a call that does two jobs for one request: it posts a sum to an account on a simulated
 * card server, then prices an order and writes the result back into the request. The tests change
 * the one shared request between calls, so whatever a call leaves in its order is what the next
 * call starts from. The names of the requests that reach the server show which job ran and in what
 * order, while the server's entries and the order text show what remained after a failure.
 */
#include "tests/system/fixture.h"

namespace quib::test {
namespace {

using namespace sim;

class SimpleTransaction : public SystemTest {
 protected:
  SimpleTransaction() { Open(); }

  // Returns the requests that reached the card server.
  Lines Send() {
    return RequestsOf([&] { EXPECT_EQ(instance().SimpleTransaction(request_), 0); });
  }
  ExceptionDescription Failure() {
    return Thrown([&] { instance().SimpleTransaction(request_); });
  }

  // The sum lies outside 32 bits, so it would not compare equal in the ledger if it were cut short
  // on the way.
  SimpleTransactionRequest request_{.station = 261,
                                    .card = "1001",
                                    .order = TypicalOrder(),
                                    .account = 501,
                                    .kind = 3,
                                    .sum = -5000000001,
                                    .date = 45001,
                                    .check_number = 16};
};
QUIB_AT_EVERY_LEVEL(SimpleTransaction);

TEST_P(SimpleTransaction, PostsAndThenPrices) {
  EXPECT_EQ(Send(), (Lines{"packet", "receipt", "image"}));
  EXPECT_EQ(request_.order, AnnsPricedOrder());
  // Unlike in a check, the unit is the low byte of the station's ident, not of its code.
  const LedgerEntry entry{.account = 501,
                          .kind = 3,
                          .sum = -5000000001,
                          .restaurant = 12,
                          .date = 45001,
                          .unit = 5,
                          .check = 16,
                          .packet_number = 1,
                          .card_code = level() < 29 ? std::nullopt : std::optional<int64_t>(1001)};
  EXPECT_EQ(server().Entries(), std::vector{entry});
}

TEST_P(SimpleTransaction, EitherHalfMayBeLeftOut) {
  request_.order = "";
  EXPECT_EQ(Send(), Lines{"packet"});
  EXPECT_EQ(request_.order, "");
  request_.account = 0;
  EXPECT_EQ(Send(), Lines());
  request_.order = TypicalOrder();
  EXPECT_EQ(Send(), (Lines{"receipt", "image"}));
}

// A document refused for want of access fails the pricing, after the posting, which stays; the
// host's order stays as it was.
TEST_P(SimpleTransaction, ARefusedDocumentFailsThePricingAfterThePosting) {
  FailRequests(server(), "receipt", CardServer::AnswerCode(kNoAccess), 4);
  EXPECT_EQ(RequestsOf([&] {
              EXPECT_EQ(Failure().message,
                        R"(TVNERR(3813):: Server error "Unsufficient access level"(4))");
            }),
            (Lines{"packet", "receipt"}));
  server().FaultsFired();
  EXPECT_EQ(request_.order, TypicalOrder());
  EXPECT_EQ(server().Entries().size(), 1U);
}

TEST_P(SimpleTransaction, AFailedPostingPricesNothingButAFailedPricingStaysPosted) {
  server().JudgeNextPacket({.statuses = {13}});
  EXPECT_EQ(Failure().message, R"(TVNERR(3813):: Server error "Card was deleted"(13))");
  // This is 2^32 + 501: cut to 32 bits it would name the usual account 501, so it must raise
  // before anything is posted.
  request_.account = 0x1000001F5;
  EXPECT_EQ(Failure().class_name, "RangeError");
  EXPECT_EQ(request_.order, TypicalOrder());
  EXPECT_EQ(server().LastReceipt().document, "");
  EXPECT_EQ(server().Entries().size(), 0U);

  request_.account = 501;
  // The tags do not match, so the pricing fails once account 501 has been posted.
  request_.order = "<Order>x</Bill>";
  Failure();
  EXPECT_EQ(request_.order, "<Order>x</Bill>");
  EXPECT_EQ(server().Entries().size(), 1U);
}

}  // namespace
}  // namespace quib::test
