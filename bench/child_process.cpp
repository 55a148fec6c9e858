/*
 * Starts a child process with its standard output on a pipe, gathers all it prints until it has
 * exited, and turns its key=value lines into numbers in an Outcome. It also builds the command
 * lines for the children: this same executable re-run through /proc/self/exe, or the Windows child
 * under Wine. Spawn times the child from just before posix_spawnp to after the last read.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace fs = std::filesystem;

namespace sweep::bench {

bool Spawn(const std::vector<std::string>& command, Outcome& outcome) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The write end becomes the child's standard output, and the child does not keep the read end.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  outcome.spawned = Clock::now();
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its own copy of the write end at once, so only the child and what it starts
  // hold it.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    std::fprintf(stderr, "FAILED: cannot start %s\n", argv[0]);
    return false;
  }
  // The output is read until the child has ended, not until the pipe closes: under Wine
  // the processes the child starts (the desktop, the services) keep it open.
  std::string said;
  char buffer[4096];
  // Non-blocking, so each drain returns when the pipe is empty and the loop goes back to waitpid.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  for (bool ended = false;;) {
    pollfd ready{out[0], POLLIN, 0};
    poll(&ready, 1, 20);
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
    // The loop breaks only on the turn after waitpid saw the end, so whatever the child wrote just
    // before exiting is still read.
    if (ended) break;
    ended = waitpid(child, &status, WNOHANG) == child;
  }
  close(out[0]);
  outcome.wallMs = Milliseconds(Clock::now() - outcome.spawned);
  outcome.output = said;
  for (std::size_t at = 0; at < said.size();) {
    // A last line without a newline still counts: find gives npos and min turns it into the end.
    // For "run_ms=12.5\ncount=3" said gets run_ms 12.5 and count 3; lines without '=', such as the
    // gap lines, are skipped.
    const std::size_t end = std::min(said.find('\n', at), said.size());
    const std::string line = said.substr(at, end - at);
    if (const auto eq = line.find('='); eq != std::string::npos)
      outcome.said[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
    at = end + 1;
  }
  // The status is judged only after the output is kept, so a failed child's output stays in
  // outcome.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "FAILED: %s ended with status %d\n", argv[0], status);
    return false;
  }
  return true;
}

std::vector<std::string> ChildCommand(const Options& options, const std::string& mode, const fs::path& folder) {
  if (!options.win32) return SelfCommand(mode, folder);
  // The Linux path under Z: with slashes turned to backslashes: /tmp/f becomes Z:\tmp\f.
  std::string windowsFolder = "Z:" + folder.string();
  for (char& c : windowsFolder)
    if (c == '/') c = '\\';
  return {"wine", options.win32Child, "--child", mode, "--folder", windowsFolder};
}

std::vector<std::string> SelfCommand(const std::string& mode, const fs::path& folder) {
  return {"/proc/self/exe", "--child", mode, "--folder", folder.string()};
}

}  // namespace sweep::bench
