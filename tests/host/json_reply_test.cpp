#include "common/json_reply.h"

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
  replyMethodNotAllowed(res);
  EXPECT_EQ(res.status, 405);
  EXPECT_EQ(res.body, "method not allowed\n");
  EXPECT_EQ(res.get_header_value("Content-Type"), "text/plain; charset=utf-8");
}

TEST(RequestFields, KeysMatchWithoutCaseAndTypesAreChecked) {
  auto fields = RequestFields::parse(R"({"KIND":"channel","Count":3,"flag":true,"extra":[1],"name":null})");
  ASSERT_TRUE(fields);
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
