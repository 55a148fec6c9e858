// The window as a screen reader reads it: every control through AccessibleObjectFromWindow
// (oleacc), its role and its name, and the figures' values. Each control's name is checked
// everywhere; its role where the system gives one (Wine answers "client" for most kinds of
// control, where Windows names the kind: the test says so for each such control). The
// system's own answer, without the program's help, is printed beside it.
#include <windows.h>
#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/folder_dialog.h"
#include "platform/win32/text_win32.h"
#include "ui/win32/main_view_win32.h"
#include "window/control_table.h"

namespace sweep::testing {
namespace {

using enum Control;

class NoDialog : public platform::FolderDialog {
 public:
  Text Browse(const platform::BrowseParameters&) override { return {}; }
};

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

long WindowsRole(ControlKind kind) {
  switch (kind) {
    case ControlKind::GroupBox: return ROLE_SYSTEM_GROUPING;
    case ControlKind::Label: return ROLE_SYSTEM_STATICTEXT;
    case ControlKind::Edit: return ROLE_SYSTEM_TEXT;
    case ControlKind::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case ControlKind::RadioButton: return ROLE_SYSTEM_RADIOBUTTON;
    case ControlKind::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case ControlKind::List: return ROLE_SYSTEM_LIST;
    case ControlKind::ProgressBar: return ROLE_SYSTEM_PROGRESSBAR;
  }
  return 0;
}

std::string Utf8(const std::wstring& wide) {
  std::string utf8(wide.size() * 3, '\0');
  utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                           utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
  return utf8;
}

std::string RoleText(long role) {
  switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_STATICTEXT: return "static text";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_RADIOBUTTON: return "radio button";
    case ROLE_SYSTEM_CHECKBUTTON: return "check box";
    case ROLE_SYSTEM_LIST: return "list";
    case ROLE_SYSTEM_PROGRESSBAR: return "progress bar";
  }
  return "role " + std::to_string(role);
}

// What an accessible object says of itself: role, name and value ("" when it has none).
struct Reading {
  long role = 0;
  std::wstring name, value;
};

Reading Read(IAccessible* object) {
  Reading reading;
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) reading.role = role.lVal;
  VariantClear(&role);
  BSTR text = nullptr;
  if (SUCCEEDED(object->get_accName(self, &text)) && text) reading.name = text;
  SysFreeString(text);
  text = nullptr;
  if (SUCCEEDED(object->get_accValue(self, &text)) && text) reading.value = text;
  SysFreeString(text);
  return reading;
}

// As a screen reader asks: the window is asked first (WM_GETOBJECT).
bool ReadAsAScreenReader(HWND hwnd, Reading& reading) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      !object)
    return false;
  reading = Read(object);
  object->Release();
  return true;
}

// What the system's own rules say, without asking the window.
Reading ReadAsTheSystemSees(HWND hwnd) {
  IAccessible* object = nullptr;
  if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&object))) ||
      !object)
    return {};
  const Reading reading = Read(object);
  object->Release();
  return reading;
}

std::wstring ExpectedName(Control control) {
  for (const AccessibleDef& a : AccessibleTable())
    if (a.control == control) return win32::WideFromUtf8(a.name);
  return win32::WideFromUtf8(Definition(control).caption);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class ScreenReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(view.Create(SW_SHOWNORMAL));
    PumpMessages();
  }
  void TearDown() override { OleUninitialize(); }

  Program program{std::make_unique<NoDialog>(), [](const Text&) {}};
  win32::MainView view{program.window(), program};
};

TEST_F(ScreenReader, EveryControlHasTheRoleAndNameAScreenReaderReads) {
  const bool wine = UnderWine();
  for (const ControlDef& def : ControlTable()) {
    SCOPED_TRACE(def.name);
    const HWND hwnd = view.Widget(def.id);
    Reading read;
    ASSERT_TRUE(ReadAsAScreenReader(hwnd, read));
    const Reading system = ReadAsTheSystemSees(hwnd);
    EXPECT_EQ(read.name, ExpectedName(def.id));
    const long role = WindowsRole(def.kind);
    if (read.role != role && wine && read.role == ROLE_SYSTEM_CLIENT) {
      std::printf("[          ] %s: Wine gives the role \"%s\" where Windows gives \"%s\"\n", def.name,
                  RoleText(read.role).c_str(), RoleText(role).c_str());
    } else {
      EXPECT_EQ(read.role, role) << RoleText(read.role) << " instead of " << RoleText(role);
    }
    std::printf("[          ] %s read: %s \"%s\"%s%s; the system's own object: %s \"%s\"\n", def.name,
                RoleText(read.role).c_str(), Utf8(read.name).c_str(), read.value.empty() ? "" : " value ",
                Utf8(read.value).c_str(), RoleText(system.role).c_str(), Utf8(system.name).c_str());
  }
}

// The figures are read by what they count, and their value is the figure shown now.
TEST_F(ScreenReader, TheFiguresAreReadByTheirNamesWithTheirValues) {
  const struct {
    Control figure;
    const char* name;
    const char* value;
  } figures[] = {{结果_已经删除, "已经清理", "12"}, {结果_清理大小, "清理大小", "3.5"}};
  for (const auto& f : figures) {
    Reading read;
    ASSERT_TRUE(ReadAsAScreenReader(view.Widget(f.figure), read));
    EXPECT_EQ(read.name, win32::WideFromUtf8(f.name));
    EXPECT_EQ(read.value, L"0");
    program.window().WriteText(f.figure, platform::TextFromUtf8(f.value));
  }
  view.Refresh();
  for (const auto& f : figures) {
    Reading read;
    ASSERT_TRUE(ReadAsAScreenReader(view.Widget(f.figure), read));
    EXPECT_EQ(read.name, win32::WideFromUtf8(f.name)) << "the name follows the text";
    EXPECT_EQ(read.value, win32::WideFromUtf8(f.value));
  }
}

}  // namespace
}  // namespace sweep::testing
