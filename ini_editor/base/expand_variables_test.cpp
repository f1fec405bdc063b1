#include "base/expand_variables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "testing/test_fakes.h"

namespace ormiva {
namespace {

using Variables = std::map<std::string, std::string>;

// One row of the table: the text, the variables and the two switches go in; `expanded` and the
// complete console `output` are what must come out.
struct Case {
  const char* text;
  Variables variables;
  bool silent;
  bool verbose;
  std::string expanded;
  std::string output;
};

TEST(ExpandVariables, ReplacesNamesAndReportsThem) {
  // 34 characters: 26 letters, five digits and XYZ. The row that uses it stores a variable under
  // the first 31, upper-cased, while the message must still show all 34.
  const std::string name34 = "abcdefghijklmnopqrstuvwxyz01234XYZ";
  const Case cases[] = {
      {"a%%b%%%%", {}, false, false, "a%b%%", ""},
      {"x%USER%y",
       {{"USER", "joe"}},
       false,
       true,
       "xjoey",
       "Environment variable <USER> is <joe>\n"},
      // The name is looked up upper-cased but reported as written.
      {"%user%", {{"USER", "joe"}}, false, true, "joe", "Environment variable <user> is <joe>\n"},
      {"%user%", {{"USER", "joe"}}, true, false, "joe", ""},
      // A variable stored in lower case is never found.
      {"+[s]k=%windir%;",
       {{"windir", "C:\\WIN"}},
       false,
       false,
       "+[s]k=;",
       "Warning: Environment variable <windir> not found\n"},
      {"+[s]k=%windir%", {}, true, true, "+[s]k=", ""},
      {"%EMPTY%x",
       {{"EMPTY", ""}},
       false,
       false,
       "x",
       "Warning: Environment variable <EMPTY> not found\n"},
      {"%A% %B%",
       {{"B", "2"}},
       false,
       true,
       " 2",
       "Warning: Environment variable <A> not found\nEnvironment variable <B> is <2>\n"},
      // A value is not expanded again.
      {"%A%", {{"A", "%B%"}, {"B", "x"}}, false, false, "%B%", ""},
      // A "%" without a second one stays, with what follows it.
      {"50% off", {}, false, false, "50% off", ""},
      {"a%B%c%d e", {{"B", "1"}}, false, false, "a1c%d e", ""},
      {"%", {}, false, false, "%", ""},
      // Only the first 31 characters of a name count.
      {"%abcdefghijklmnopqrstuvwxyz01234XYZ%",
       {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", "hit"}},
       false,
       true,
       "hit",
       "Environment variable <" + name34 + "> is <hit>\n"},
  };
  for (const Case& c : cases) {
    // A new platform for each row, so that no variables or console output carry over from the row
    // before.
    testing::FakePlatform platform;
    platform.environment.variables = c.variables;
    platform.runtime.options.silent = c.silent;
    platform.runtime.options.verbose = c.verbose;
    EXPECT_EQ(expandVariables(platform.runtime, c.text).str(), c.expanded) << c.text;
    EXPECT_EQ(platform.console.output, c.output) << c.text;
  }
}

TEST(ExpandVariables, KeepsValuesAndResultWithin255Characters) {
  testing::FakePlatform platform;
  // 300 characters in two letters, so the number of w's shows where a cut fell: 200 + 55 = 255 for
  // the value alone.
  platform.environment.variables["LONG"] = std::string(200, 'v') + std::string(100, 'w');
  EXPECT_EQ(lookupVariable(platform.environment, "long").str(),
            std::string(200, 'v') + std::string(55, 'w'));
  // The literal "+[s]k=" takes 6 of the 255 characters, which leaves 249 for the value: 200 v's
  // and 49 w's.
  const ShortText expanded = expandVariables(platform.runtime, "+[s]k=%LONG%");
  EXPECT_EQ(expanded.str(), "+[s]k=" + std::string(200, 'v') + std::string(49, 'w'));
}

/// An environment whose values go into INI text in another form, as on Windows.
class AnsiEnvironment : public testing::FakeEnvironment {
 public:
  std::string lookupText(std::string_view name) override { return "ansi:" + lookup(name); }
};

TEST(ExpandVariables, ValuesOfAUtf8CommandLineGoIntoItsCodePage) {
  const struct {
    int codePage;
    std::string value;
    std::string expanded;
  } cases[] = {
      {0, "J\xC3\xBCrgen", "+[Net]User=ansi:J\xC3\xBCrgen"},
      {1252, "J\xC3\xBCrgen", "+[Net]User=J\xFCrgen"},
      // A value that is not UTF-8, or that the code page can't hold, as the host gives INI text.
      {1252, "J\xFCrgen", "+[Net]User=ansi:J\xFCrgen"},
      {1252, "\xE4\xB8\xAD", "+[Net]User=ansi:\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    testing::FakePlatform platform;
    AnsiEnvironment environment;
    environment.variables["WHO"] = c.value;
    Runtime runtime{platform.console,        environment, platform.files, platform.membership,
                    platform.shellVariables, {}};
    EXPECT_EQ(expandVariables(runtime, ShortText("+[Net]User=%WHO%"), nullptr, c.codePage).str(),
              c.expanded)
        << c.value;
  }
}

}  // namespace
}  // namespace ormiva
