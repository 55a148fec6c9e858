// The view suite's driver for the stand-in view of the program tests.
#include <chrono>
#include <thread>

#include "support/counters.h"
#include "support/stand_in_view.h"
#include "views/view_driver.h"

namespace sweep::testing {
namespace {

class StandInDriver : public ViewDriver {
 public:
  StandInDriver(MainWindow& window, WindowEvents& events) : window_(window), view_(window, events) {}

  void Show() override {}
  void Click(Control control) override {
    view_.Click(control);
    view_.RunPending();
  }
  void Press(Key key) override {
    switch (key) {
      case Key::Tab: view_.PressTab(false); break;
      case Key::ShiftTab: view_.PressTab(true); break;
      case Key::Escape: view_.PressEscape(); break;
      case Key::Enter: view_.PressEnter(); break;
      case Key::Space: view_.PressSpace(); break;
    }
    view_.RunPending();
  }
  std::optional<Control> Focus() override { return view_.Focus(); }

  std::string Text(Control control) override {
    const ControlDef& def = Definition(control);
    if (def.kind == ControlKind::Label || def.kind == ControlKind::Edit)
      return Utf8(view_.Shown().values[Index(control)].text);
    return Utf8(view_.Caption(control));  // captions of buttons and group boxes never change
  }
  bool Checked(Control control) override { return view_.Shown().values[Index(control)].checked; }
  int Rows() override { return view_.ShownRows(); }
  std::string Cell(int row, int column) override {
    // Like a virtual list: the rows shown are read from the model when drawn.
    return row < view_.ShownRows() ? Utf8(window_.GetCell(kList, row, column)) : std::string();
  }
  std::string ColumnTitle(int column) override { return ColumnTable()[static_cast<std::size_t>(column)].title; }
  BarState Bar() override { return {view_.Shown().progressMax, view_.Shown().progressPosition}; }

  std::vector<CloseWay> CloseWays() override { return {CloseWay::Escape, CloseWay::CloseBox}; }
  void Close(CloseWay way) override {
    if (way == CloseWay::Escape) Press(Key::Escape);
    else view_.Close();
  }
  bool Open() override { return view_.Open(); }

  bool WaitUntil(const std::function<bool()>& condition, int milliseconds) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      view_.RunPending();
      if (condition()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  MainWindow& window_;
  StandInView view_;
};

}  // namespace

std::unique_ptr<ViewDriver> MakeViewDriver(MainWindow& window, WindowEvents& events) {
  return std::make_unique<StandInDriver>(window, events);
}

}  // namespace sweep::testing
