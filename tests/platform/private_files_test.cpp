/*
 * Checks that paths in messages lose the data folder and show the home folder as "~", under a HOME
 * set for the test and put back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/private_files.h"

namespace tl {
namespace {

TEST(PrivateFilesTest, PathsInTextNameNeitherTheDataFolderNorTheHomeFolder) {
  const char* oldHome = std::getenv("HOME");
  // Copied, because the pointer from getenv may not survive the setenv below.
  std::string saved = oldHome ? oldHome : "";
  ::setenv("HOME", "/home/ana", 1);
  // Lies inside the home folder, so it has to be matched first: once the home part became "~",
  // this prefix would no longer be found.
  const std::string data = "/home/ana/.local/share/Traceling/";
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"/home/ana/.local/share/Traceling/save.dat", "save.dat"},
      {"cannot replace /home/ana/.local/share/Traceling/save.dat: denied (twice: "
       "/home/ana/.local/share/Traceling/save.dat)",
       "cannot replace save.dat: denied (twice: save.dat)"},
      {"/home/ana/Desktop/scene.json: bad", "~/Desktop/scene.json: bad"},
      {"/tmp/other/file", "/tmp/other/file"},
      {"no path at all", "no path at all"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrivateFiles::HidePaths(c.text, data), c.shown);
  EXPECT_EQ(PrivateFiles::ForLog("/home/ana/.local/share/Traceling/sub/x.dat", data), "sub/x.dat");
  if (oldHome)
    ::setenv("HOME", saved.c_str(), 1);
  else
    ::unsetenv("HOME");
}

}  // namespace
}  // namespace tl
