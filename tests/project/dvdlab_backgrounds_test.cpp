#include "project/dvdlab_backgrounds.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace lum {
namespace {

TEST(DvdLabBackgrounds, BesideAWritableProgramElseInTheUsersDataFolder) {
  testing::TempFolder tmp;
  const std::string data = tmp.make_folder("data") + "/";
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string kept = old ? old : "";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);

  const std::string own = tmp.make_folder("DVDlabPro2") + "/";
  EXPECT_EQ(dvdlab_backgrounds_folder(own), own + "Backgrounds/");
  // A folder this user cannot write: root may write anywhere, so one that
  // is not there stands for it.
  EXPECT_EQ(dvdlab_backgrounds_folder(tmp.path() + "usr/lib/lumarest/DVDlabPro2/"),
            data + "lumarest/DVDlabPro2/Backgrounds/");

  if (old) ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace lum
