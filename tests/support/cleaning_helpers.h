// What the cleaning tests share: runs over a temporary folder and the list as they left it.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "text/text.h"
#include "cleaning/start_command.h"
#include "window/main_window.h"
#include "support/temp_folder.h"

namespace sweep::testing {

struct Listed {
  std::string suffix, size, status;
};

// The list's rows by name.
std::map<std::string, Listed> ListedRows(const MainWindow& window);

// The scan alone, in visual mode: the folder's files are listed and none is deleted.
void ListOnce(MainWindow& window, const Text& folderText);
void ListOnce(MainWindow& window, const TempFolder& folder);

// One click on Start with the folder box naming the folder, waited for to its end.
void RunOnce(MainWindow& window, const TempFolder& folder, std::function<void()> afterEachDeletion = {});

// Keeps the runs of `runs` at their first file, the folder open and nothing touched, until
// Release or the gate's end (or 10 s), so that a test acts at that moment of a run. Made
// before Start; once released, later runs pass it by.
class FirstFileGate {
 public:
  explicit FirstFileGate(StartCommand& runs);
  ~FirstFileGate() { Release(); }
  FirstFileGate(const FirstFileGate&) = delete;
  FirstFileGate& operator=(const FirstFileGate&) = delete;

  void Release();

 private:
  // Shared with the run's hook, which outlives the gate.
  struct State {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sweep::testing
