#include "front_end/json_writer.h"

#include <gtest/gtest.h>

namespace ormiva {
namespace {

TEST(JsonString, EscapesWhatRfc8259RequiresAndKeepsTheRest) {
  struct Case {
    std::string_view text;
    const char* json;
  };
  using namespace std::string_view_literals;
  for (auto [text, json] : {
           Case{"", R"("")"},
           {R"(say "hi")", R"("say \"hi\"")"},
           {R"(C:\WINDOWS\WIN.INI)", R"("C:\\WINDOWS\\WIN.INI")"},
           {"a\r\nb\tc\b\f", R"("a\r\nb\tc\b\f")"},
           {"\x01\x1a\x1f"sv, R"("\u0001\u001a\u001f")"},
           {"\0x"sv, R"("\u0000x")"},
           // "/" and DEL need no escape; printable ASCII stays as it is.
           {"/ \x7f ~", "\"/ \x7f ~\""},
       }) {
    EXPECT_EQ(jsonString(text), json) << text;
  }
}

TEST(JsonString, ReadsEveryByteAboveAsciiAsLatin1) {
  // Byte n is U+00nn, in UTF-8: nothing is lost, and the text is valid UTF-8 whatever it held.
  EXPECT_EQ(jsonString("caf\xE9"), "\"caf\xC3\xA9\"");
  EXPECT_EQ(jsonString("\x80\xFF"), "\"\xC2\x80\xC3\xBF\"");
  // UTF-8 as input is two Latin-1 characters, not one é.
  EXPECT_EQ(jsonString("\xC3\xA9"), "\"\xC3\x83\xC2\xA9\"");
}

TEST(JsonWriter, PutsCommasBetweenMembersAndElementsOnly) {
  JsonWriter json;
  json.beginObject();
  json.key("n");
  json.value(-3);
  json.key("list");
  json.beginArray();
  json.value(true);
  json.null();
  json.beginObject();
  json.endObject();
  json.beginArray();
  json.endArray();
  json.value("x");
  json.endArray();
  json.key("f\xE9");
  json.value(false);
  json.endObject();
  EXPECT_EQ(json.text(), "{\"n\":-3,\"list\":[true,null,{},[],\"x\"],\"f\xC3\xA9\":false}");
}

}  // namespace
}  // namespace ormiva
