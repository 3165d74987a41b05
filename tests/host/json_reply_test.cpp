/*
 * Checks the JSON that goes out and the JSON that comes in. The reply tests fix the exact bytes of
 * an answer: key order, escapes, line end, status and content type. The request tests cover field
 * lookup without regard to case, type checks, the time a very large body takes, and agreement with
 * the nlohmann parser on a list of good and broken texts. The tests call the functions directly
 * and share no state, so they can run in any order.
 */
#include "common/json_reply.h"
#include "common/request_fields.h"
#include "common/request_json.h"
#include "nsvc/save_request.h"

#include <time.h>

#include <chrono>

#include <gtest/gtest.h>

using namespace orv;

TEST(JsonReply, CompactSortedEscapedWithLineEnd) {
  EXPECT_EQ(jsonText(json{{"ok", true}, {"error", "<b>&</b>"}, {"available", false}}),
            "{\"available\":false,\"error\":\"\\u003cb\\u003e\\u0026\\u003c/b\\u003e\",\"ok\":true}\n");
  ordered_json ordered;
  ordered["z"] = 1;
  ordered["a"] = "x";
  EXPECT_EQ(jsonText(ordered), "{\"z\":1,\"a\":\"x\"}\n");
}

TEST(JsonReply, ErrorAndMethodAnswers) {
  httplib::Response res;
  replyError(res, 400, "bad");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, "{\"error\":\"bad\",\"ok\":false}\n");
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/json");
  // Answers into the response that already holds the error above, so status, body and content type
  // must all be replaced, not added to.
  replyMethodNotAllowed(res);
  EXPECT_EQ(res.status, 405);
  EXPECT_EQ(res.body, "method not allowed\n");
  EXPECT_EQ(res.get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST(RequestFields, KeysMatchWithoutCaseAndTypesAreChecked) {
  auto fields = RequestFields::parse(R"({"KIND":"channel","Count":3,"flag":true,"extra":[1],"name":null})");
  ASSERT_TRUE(fields);
  // A lookup has two layers. The outer one fails when the value has the wrong type; the inner one
  // is empty when the key is missing or null. Callers can thus tell a bad request from a field
  // left out.
  EXPECT_EQ(fields->text("kind").value(), "channel");
  EXPECT_EQ(fields->integer("count").value(), 3);
  EXPECT_EQ(fields->flag("FLAG").value(), true);
  EXPECT_EQ(fields->text("name").value(), std::nullopt);    // null is absent
  EXPECT_EQ(fields->text("missing").value(), std::nullopt);
  EXPECT_FALSE(fields->text("count"));                      // a number is not a text
  EXPECT_FALSE(fields->flag("kind"));
  // The last of several matching keys wins.
  EXPECT_EQ(RequestFields::parse(R"({"kind":"a","Kind":"b"})")->text("kind").value(), "b");
}

TEST(RequestFields, RefusesWhatIsNotAnObject) {
  for (const char* body : {"", "[]", "\"x\"", "{", "{\"a\":1}x"}) EXPECT_FALSE(RequestFields::parse(body)) << body;
}

TEST(RequestFields, ManyMembersDecodeInTimeLinearInTheBody) {
  // 200,000 members (2.7 MB), at the top and inside a list element; a search per member took ~28 s.
  std::string members;
  // Every member ends in a comma, so `members` is valid only with one more member after it. Both
  // texts below add one.
  for (int i = 0; i < 200000; ++i) members += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // The thread's own processor time, which a loaded machine does not stretch.
  auto spent = [] {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  };
  auto start = spent();
  // "Token" and "token" count as the same key, and the later one must win even behind 200,000
  // others.
  auto top = RequestFields::parse("{" + members + "\"Token\":\"first\",\"token\":\"last\"}");
  ASSERT_TRUE(top);
  EXPECT_EQ(top->text("TOKEN").value(), "last");
  auto nested = decodeNSVCSaveRequest(R"({"services":[{)" + members + R"("name":"n"}]})");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->services.at(0).name, "n");
  // The bound covers both decodes together. Work that grows with the square of the member count
  // would pass it by far.
  EXPECT_LT(spent() - start, std::chrono::seconds(5));
}

TEST(RequestFields, ReadsJsonExactlyAsTheLibraryDoes) {
  // The list mixes valid and broken texts on purpose and does not say which is which, since the
  // library's verdict is the expected value. The long numbers sit on both sides of the 64-bit
  // limits, where an integer no longer fits.
  const std::string texts[] = {
      "{}", "[]", " {\"a\" : [1, -2, 3.5e2, 1E-2, true, false, null, \"x\"]} ", "\xEF\xBB\xBF{}",
      R"({"s":"\u00e9\ud83d\ude00\n\/\"\\\b\f\r\t"})", "18446744073709551615", "18446744073709551616",
      "-9223372036854775808", "-9223372036854775809", "-0", "0", "01", "1.", ".5", "1e", "-", "+1",
      R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", "\"\x01\"", "\"\xC3\x28\"", "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\xAC\xF0\x9F\x98\x80\"", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1:2}",
      "[1 2]", "tru", "nul", "\"abc", "[", "]", "{\"a\":1}}", "", " ", R"("\x")", R"(["\uZZZZ"])", "1 2",
      "[[[[]]],{\"a\":{\"b\":[{}]}}]", "{\"a\":1,\"A\":2,\"a\":3}",
      // Which quote ends a text depends on the backslashes before it.
      R"(["a\\","b"])", R"(["a\\\"b"])", R"(["\"\"\\\\"])", R"(["a\"])", R"(["a\\\"])", R"({"a":"b\\"})",
      "[\"plain \x7f then\x1f\"]", "[\"plain then \xC3\xA9 then \\u00e9 plain\"]",
  };
  for (const auto& text : texts) {
    auto mine = parseRequestJson(text);
    // With exceptions off, the library returns a discarded value for a broken text, which can be
    // compared with the empty result of `parseRequestJson`.
    auto theirs = ordered_json::parse(text, nullptr, false);
    EXPECT_EQ(mine.has_value(), !theirs.is_discarded()) << text;
    // For the text with "a" twice only the acceptance is compared, not the content. For the others
    // the dumps must match, which covers key order and number form as well as values.
    if (mine && !theirs.is_discarded() && text.find("\"a\":3") == std::string::npos) {
      EXPECT_EQ(mine->dump(), theirs.dump()) << text;
    }
  }
}
