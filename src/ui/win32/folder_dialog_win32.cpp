/*
 * Shows the shell's folder chooser and returns the chosen folder, or empty text on cancel or when
 * the item has no file-system path. Browse passes a DialogWindow through lParam, and the shell
 * hands it back on each callback. The callback records the dialog handle, so SetSelection and
 * SetStatusText can message the open dialog, and forwards initialization and each selection change
 * to the caller's callback.
 */
#include "ui/win32/folder_dialog_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/text_win32.h"

namespace sweep::win32 {

namespace {

// The dialog as the chooser's callback sees it, for as long as the dialog is open.
class DialogWindow : public platform::FolderDialogWindow {
 public:
  explicit DialogWindow(const platform::BrowseParameters& parameters) : parameters_(parameters) {}

  void SetSelection(const Text& path) override {
    const std::wstring wide = WideFromText(path);
    SendMessageW(dialog_, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  void SetStatusText(const Text& text) override {
    const std::wstring wide = WideFromText(text);
    SendMessageW(dialog_, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }

  static int CALLBACK Callback(HWND dialog, UINT message, LPARAM parameter, LPARAM data) {
    auto* self = reinterpret_cast<DialogWindow*>(data);
    self->dialog_ = dialog;
    const platform::BrowseParameters& p = self->parameters_;
    if (!p.callback) return 0;
    if (message == BFFM_INITIALIZED) {
      p.callback(*self, platform::BrowseMessage::Initialized, nullptr, p.data);
    } else if (message == BFFM_SELCHANGED) {
      wchar_t path[MAX_PATH];
      // A selection with no file-system path, such as a virtual folder, reaches the caller's
      // callback as null rather than as empty text.
      const bool hasPath = SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(parameter), path);
      const Text selected = hasPath ? TextFromWide(path) : Text();
      p.callback(*self, platform::BrowseMessage::SelectionChanged, hasPath ? &selected : nullptr, p.data);
    }
    return 0;
  }

 private:
  // Held by reference: Browse keeps both the parameters and this object alive on its stack until
  // the dialog closes.
  const platform::BrowseParameters& parameters_;
  HWND dialog_ = nullptr;
};

}  // namespace

Text ShellFolderDialog::Browse(const platform::BrowseParameters& parameters) {
  const std::wstring title = WideFromText(parameters.title);
  DialogWindow window(parameters);
  // No owner: the main window stays usable while the dialog is open. No root: it starts
  // at the desktop.
  BROWSEINFOW browse{};
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_NEWDIALOGSTYLE;
  browse.lpfn = &DialogWindow::Callback;
  browse.lParam = reinterpret_cast<LPARAM>(&window);
  PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
  if (!item) return {};
  wchar_t path[MAX_PATH];
  const bool hasPath = SHGetPathFromIDListW(item, path);
  // The returned item list is the caller's to free, and it is freed whether or not it had a path.
  CoTaskMemFree(item);
  return hasPath ? TextFromWide(path) : Text();
}

}  // namespace sweep::win32
