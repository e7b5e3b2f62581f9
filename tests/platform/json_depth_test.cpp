#include <gtest/gtest.h>

#include <string>

#include "platform/json_depth.h"

namespace tl {
namespace {

// Brackets count only where the parser would see them: not inside strings (escaped quotes
// included) or comments; the first bracket past the bound is the one reported.
TEST(JsonDepthTest, CountsOnlyStructuralBracketsAndNamesTheFirstTooDeep) {
  struct Case {
    const char* text;
    const char* error;  // none when within a bound of 2
  };
  const Case cases[] = {
      {"", nullptr},
      {"[[1], {\"a\": 2}, []]", nullptr},
      {"[[[1]]]", "values nested too deeply (more than 2 levels) at line 1, column 3"},
      {"{\"a\": [\n  {\"b\": 1}]}", "at line 2, column 3"},
      {"[\"[[[\", \"\\\"[[[\", \"\\\\\", [1]]", nullptr},
      {"[\"\\\\\"[[]]]", "at line 1, column 7"},
      {"[ // [[[\n [1]]", nullptr},
      {"[ /* [[[ */ [1] ]", nullptr},
      {"[ /* [[[ \n */ [[1]] ]", "at line 2, column 6"},
      {"]]]] [[1]]", nullptr},
      {"[\"unterminated [[[", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> error = JsonDepth::Check(c.text, 2);
    if (!c.error) {
      EXPECT_FALSE(error) << c.text << " -> " << *error;
    } else {
      ASSERT_TRUE(error) << c.text;
      EXPECT_NE(error->find(c.error), std::string::npos) << c.text << " -> " << *error;
    }
  }
}

}  // namespace
}  // namespace tl
