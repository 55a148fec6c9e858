#include "cleaning/start_command.h"

#include "cleaning/cleaning.h"

namespace sweep {

StartCommand::StartCommand(MainWindow& window) : window_(window) {}

StartCommand::~StartCommand() { StopAndWait(); }

// The folder is read once: the whole run lists, sizes and deletes in this folder, whatever
// the folder box says later. It is read before mutex_ is taken, so that mutex_ is never
// held while waiting for the model.
StartCommand::StartResult StartCommand::Start() {
  const Text folderText = window_.ReadText(Control::输入_清理目录);
  std::lock_guard lock(mutex_);
  if (state_ != State::Idle) return StartResult::Busy;
  std::unique_ptr<platform::Folder> folder = platform::Folder::Open(folderText);
  if (!folder) return StartResult::NoFolder;
  if (worker_.joinable()) worker_.join();  // the previous run has ended
  state_ = State::Running;
  worker_ = std::thread(&StartCommand::Run, this, std::move(folder));
  return StartResult::Started;
}

void StartCommand::Run(std::unique_ptr<platform::Folder> folder) {
  // The window's thread comes before the run whenever both are ready: the run is long,
  // and the window must answer within a frame meanwhile.
  platform::RunInBackground();
  {
    // One click lists, then deletes what the list holds: the deletion begins only when
    // the scan has ended, so it takes in every row the scan appended. The folders close
    // when the run ends.
    // The count, the freed size and the rows' statuses are shown by a thread of their own,
    // everything shown before the run ends.
    ShownDeletions shown(window_, ShownDeletions::When::InBatches);
    shown.SetAfterEachRecord(afterEachDeletion_);
    RunFolders folders(std::move(folder));
    if (beforeFirstFile_) beforeFirstFile_();
    FolderScan(window_, *folders.Opened(), stop_, shown);
    if (!stop_.load()) DeleteListed(window_, folders, stop_, shown);
    shown.Finish();
  }
  std::lock_guard lock(mutex_);
  if (state_ == State::Running) state_ = stop_.load() ? State::Closed : State::Idle;
}

bool StartCommand::Active() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Running;
}

void StartCommand::Stop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  if (state_ == State::Idle) state_ = State::Closed;
}

void StartCommand::Wait() {
  if (worker_.joinable()) worker_.join();
}

void StartCommand::SetBeforeFirstFile(std::function<void()> hook) { beforeFirstFile_ = std::move(hook); }

void StartCommand::SetAfterEachDeletion(std::function<void()> hook) { afterEachDeletion_ = std::move(hook); }

void StartCommand::StopAndWait() {
  Stop();
  Wait();
}

}  // namespace sweep

