#include <gtest/gtest.h>

#include <optional>

#include "chooser/chooser.h"

namespace sweep {
namespace {

using platform::BrowseMessage;

// Stands in for the folder dialog: shows itself to the callback as a real dialog would
// (initialised, then one selection), and is closed with a chosen path.
class FakeDialog : public platform::FolderDialog, public platform::FolderDialogWindow {
 public:
  Text choice;                   // what the user picks; empty: cancelled
  std::optional<Text> browsed;   // the selection the dialog moves through
  platform::BrowseParameters seen;
  std::optional<Text> preselected, status;

  Text Browse(const platform::BrowseParameters& parameters) override {
    seen = parameters;
    parameters.callback(*this, BrowseMessage::Initialized, nullptr, parameters.data);
    parameters.callback(*this, BrowseMessage::SelectionChanged, browsed ? &*browsed : nullptr,
                        parameters.data);
    return choice;
  }
  void SetSelection(const Text& path) override { preselected = path; }
  void SetStatusText(const Text& text) override { status = text; }
};

// A path written with "/", in the form of the system the tests run on.
Text Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = platform::kPathSeparator;
  return path;
}

TEST(ChooseFolder, WritesTheChosenFolderEndingInTheSeparator) {
  const struct {
    const char* chosen;
    const char* box;
  } cases[] = {
      {"/home/user/junk", "/home/user/junk/"},
      {"/", "/"},
      {"/tmp/already/", "/tmp/already/"},
      {"/data/文件", "/data/文件/"},
  };
  for (const auto& c : cases) {
    MainWindow window;
    FakeDialog dialog;
    dialog.choice = Native(c.chosen);
    ChooseFolder(window, dialog);
    EXPECT_EQ(window.ReadText(Control::输入_清理目录), Native(c.box)) << c.chosen;
    EXPECT_EQ(RememberedFolder(), Native(c.chosen));
  }
}

TEST(ChooseFolder, ACancelledDialogLeavesTheFolderBoxAsItWas) {
  MainWindow window;
  window.WriteText(Control::输入_清理目录, Native("/home/user/junk/"));
  FakeDialog dialog;  // closed without a choice
  ChooseFolder(window, dialog);
  EXPECT_EQ(window.ReadText(Control::输入_清理目录), Native("/home/user/junk/"));
  EXPECT_EQ(RememberedFolder(), "");
}

// The separator is found as the last character, not the last byte: in GBK the second
// byte of a double-byte character can be 0x5C, the backslash.
TEST(WithTrailingSeparator, LooksAtTheLastCharacter) {
  const struct {
    const char* path;
    CodePage cp;
    char separator;
    const char* box;
  } cases[] = {
      {"C:\\Windows", CodePage::Gbk, '\\', "C:\\Windows\\"},
      {"D:\\", CodePage::Gbk, '\\', "D:\\"},
      {"C:\\\xB1\x5C", CodePage::Gbk, '\\', "C:\\\xB1\x5C\\"},      // a character ending in 0x5C
      {"C:\\\xB1\x5C\\", CodePage::Gbk, '\\', "C:\\\xB1\x5C\\"},  // that character, then one
      {"C:\\a\xB1", CodePage::Gbk, '\\', "C:\\a\xB1\\"},             // a lead byte at the end
      {"C:\\\xB1\x5C", CodePage::Utf8, '\\', "C:\\\xB1\x5C"},         // in UTF-8 0x5C is itself
      {"/home/\xE6\x96\x87", CodePage::Utf8, '/', "/home/\xE6\x96\x87/"},
      {"/", CodePage::Utf8, '/', "/"},
      {"", CodePage::Utf8, '/', "/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithTrailingSeparator(c.path, c.cp, c.separator), c.box) << c.path;
}

TEST(ChooseFolder, DialogGetsTheTitleAndTheCallbackShowsTheSelection) {
  MainWindow window;
  FakeDialog dialog;
  dialog.browsed = Native("/var/tmp");
  dialog.choice = Native("/var/tmp");
  ChooseFolder(window, dialog);
  EXPECT_EQ(dialog.seen.title, platform::TextFromUtf8("请您选择需要清理的目录!"));
  EXPECT_EQ(dialog.seen.data, 0);
  EXPECT_EQ(dialog.preselected, "");  // the button preselects nothing
  EXPECT_EQ(dialog.status, Native("/var/tmp"));
}

TEST(BrowseForFolder, PreselectsTheInitialFolderAndRemembersTheResult) {
  FakeDialog dialog;
  dialog.choice = Native("/srv/logs");
  EXPECT_EQ(BrowseForFolder(dialog, "title", Native("/srv")), Native("/srv/logs"));
  EXPECT_EQ(dialog.preselected, Native("/srv"));
  EXPECT_EQ(RememberedFolder(), Native("/srv/logs"));
  // A selection with no path in the file system shows no status text.
  EXPECT_FALSE(dialog.status.has_value());
  ReleaseRememberedFolder();
  EXPECT_EQ(RememberedFolder(), "");
}

}  // namespace
}  // namespace sweep
