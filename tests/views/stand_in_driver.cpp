// The view suite's driver for the stand-in view of the program tests.
#include <gtest/gtest.h>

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

  // It has no keyboard and draws no captions: its Tab order, keys and captions would be
  // the very tables the scenarios compare with.
  bool Can(Ability) override { return false; }

  void Show() override {}
  void Click(Control control) override {
    view_.Click(control);
    view_.RunPending();
  }
  void Press(Key) override { ADD_FAILURE() << "the stand-in view has no keyboard"; }
  std::optional<Control> Focus() override {
    ADD_FAILURE() << "the stand-in view has no keyboard";
    return std::nullopt;
  }

  std::string Text(Control control) override {
    const ControlKind kind = Definition(control).kind;
    if (kind != ControlKind::Label && kind != ControlKind::Edit) ADD_FAILURE() << "the stand-in view draws no captions";
    return Utf8(view_.Shown().values[Index(control)].text);
  }
  bool Checked(Control control) override { return view_.Shown().values[Index(control)].checked; }
  int Rows() override { return view_.ShownRows(); }
  std::string Cell(int row, int column) override {
    // Like a virtual list: the rows shown are read from the model when drawn.
    return row < view_.ShownRows() ? Utf8(window_.GetCell(kList, row, column)) : std::string();
  }
  std::string ColumnTitle(int) override {
    ADD_FAILURE() << "the stand-in view draws no captions";
    return {};
  }
  BarState Bar() override { return {view_.Shown().progressMax, view_.Shown().progressPosition}; }

  std::vector<CloseWay> CloseWays() override { return {CloseWay::CloseBox}; }
  void Close(CloseWay) override { view_.Close(); }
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
