// The hostile-folder suite on Linux: names no other program would give a file, every kind
// of entry a folder can hold, races at exact moments of a run, files that cannot be
// deleted even by root, and sizes and counts at their edges. Every case runs in both
// modes and is checked by RunAndCheck: what was not to go is there unchanged, everything
// beside the folder is untouched, and what was to go went or was not counted.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "cleaning/cleaning.h"
#include "cleaning/start_command.h"
#include "file_hooks_posix.h"
#include "hostile_check.h"

namespace sweep {
namespace {

using enum Control;
using namespace sweep::testing;
namespace fs = std::filesystem;

// A root holding the folder to clean, "target", and "outside" beside it, which holds what
// the folder's links and hard links lead to. Nothing under "outside" may change.
struct Scene {
  TempFolder root;
  fs::path folder = root.path() / "target";
  fs::path outside = root.path() / "outside";
  Scene() {
    fs::create_directory(folder);
    fs::create_directory(outside);
    Write(outside / "precious.tmp", "outside the folder");
    fs::create_directory(outside / "folder.tmp");
    Write(outside / "folder.tmp" / "inside.tmp", "in a folder outside");
  }
  void File(const std::string& name, const std::string& bytes = "junk") const { Write(folder / name, bytes); }
};

TEST(HostileNames, EveryNameIsListedAndDeletedByItsOwnBytes) {
  const std::vector<std::string> names = {
      "\xFF\xFE.tmp", "\xC3\x28.tmp", "\xED\xA0\x80.tmp", "\xE6\x97.tmp",  // not UTF-8
      "\x01\x1F\x7F.tmp", "tab\there.tmp", "new\nline.tmp", "\\back\\slash.tmp",
      std::string(251, 'a') + ".tmp", std::string(255, 'b'), std::string(252, 'c') + ".tx",
      ".tmp", "..tmp", "...", "notes.", "a.tmp.", "a.tmp.txt", "archive.tmp.bak",
      "文件.tmp", "x.文件", "文.件.TMP", "x.无", "无", "é.tmp", "a.tmpé",
      "case.tmp", "CASE.TMP", "Case.Tmp", "README", "Makefile", "-dash.tmp", " space .tmp",
      "*?[].tmp", "keep.txt", "photo.JPG",
  };
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    Scene scene;
    for (const std::string& name : names) scene.File(name, "bytes of " + name);
    MainWindow window;
    const CheckedRun run = RunAndCheck(scene.root.path(), scene.folder, mode, window);
    EXPECT_TRUE(run.stayed.empty()) << run.stayed.size() << " files stayed, such as " << *run.stayed.begin();
    EXPECT_EQ(run.gone.size(), 25u);
  }
}

// Links are deleted themselves, never what they lead to; a link to a folder is a folder.
// FIFOs, sockets and device nodes are entries like files: deleted, never opened.
TEST(HostileEntries, EveryKindOfEntryIsHandledAsItsKindAsks) {
  for (Control mode : kModes) {
    SCOPED_TRACE(Definition(mode).name);
    Scene scene;
    const fs::path& f = scene.folder;
    scene.File("target-of-link.txt", "kept: the links to it go, not it");
    fs::create_symlink("target-of-link.txt", f / "link-inside.tmp");
    fs::create_symlink(scene.outside / "precious.tmp", f / "link-outside.tmp");
    fs::create_symlink(scene.outside / "folder.tmp", f / "link-to-folder.tmp");
    fs::create_directory(f / "sub");
    fs::create_symlink("sub", f / "link-to-sub");
    fs::create_symlink(f / "nowhere", f / "dangling.tmp");
    fs::create_symlink("loop.tmp", f / "loop.tmp");
    fs::create_symlink("ping.tmp", f / "pong.tmp");
    fs::create_symlink("pong.tmp", f / "ping.tmp");
    fs::create_directory(f / "folder.tmp");
    Write(f / "folder.tmp" / "junk.tmp", "in a folder named like junk");
    fs::create_directory(f / "NOSUFFIX");
    Write(f / "NOSUFFIX" / "README", "in a folder without a suffix");
    ASSERT_EQ(mkfifo((f / "pipe.tmp").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((f / "pipe.txt").c_str(), 0644), 0);
    {
      const int s = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = (f / "socket.tmp").string();
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
      close(s);
    }
    const bool devices = mknod((f / "null.tmp").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    fs::create_hard_link(scene.outside / "precious.tmp", f / "hard.tmp");
    scene.File("plain.tmp");

    MainWindow window;
    const CheckedRun run = RunAndCheck(scene.root.path(), scene.folder, mode, window);
    EXPECT_TRUE(run.stayed.empty());
    std::set<fs::path> expected = {"link-inside.tmp", "link-outside.tmp", "dangling.tmp", "loop.tmp",
                                   "ping.tmp", "pong.tmp", "pipe.tmp", "socket.tmp", "hard.tmp",
                                   "plain.tmp"};
    if (devices) expected.insert("null.tmp");
    EXPECT_EQ(run.gone, expected);
    EXPECT_TRUE(fs::exists(scene.outside / "precious.tmp"));
    EXPECT_TRUE(fs::is_directory(f / "folder.tmp"));
  }
}

int Count(const MainWindow& window) { return TextToInteger(window.ReadText(结果_已经删除)); }

void Click(MainWindow& window, const fs::path& folder, Control mode) {
  window.SetChecked(mode, true);
  window.WriteText(输入_清理目录, folder.string() + "/");
  StartCommand runs(window);
  ASSERT_EQ(runs.Start(), StartCommand::StartResult::Started);
  runs.Wait();
}

std::string StatusOf(const MainWindow& window, const std::string& name) {
  for (int r = 0; r < window.RowCount(结果_文件列表); ++r)
    if (window.GetCell(结果_文件列表, r, 0) == name) return window.GetCell(结果_文件列表, r, 3);
  return "(not listed)";
}

// What a race does to the folder at its moment, and whether the entry it leaves under
// the raced name is then deleted (and counted).
struct Race {
  const char* what;
  void (*act)(const Scene&);
  bool goes;
};

// Between sizing b.tmp and deleting it, b.tmp turns into something else. Whatever it
// became, only an entry that is not a folder, named b.tmp in the folder, can go.
TEST(HostileRaces, BetweenSizingAndDeletingTheFileChanges) {
  const Race races[] = {
      {"it vanishes", [](const Scene& s) { fs::remove(s.folder / "b.tmp"); }, false},
      {"it becomes a folder",
       [](const Scene& s) {
         fs::remove(s.folder / "b.tmp");
         fs::create_directory(s.folder / "b.tmp");
         Write(s.folder / "b.tmp" / "inside.tmp", "in the new folder");
       },
       false},
      {"it becomes a link out of the folder",
       [](const Scene& s) {
         fs::remove(s.folder / "b.tmp");
         fs::create_symlink(s.outside / "precious.tmp", s.folder / "b.tmp");
       },
       true},
      {"it becomes a FIFO",
       [](const Scene& s) {
         fs::remove(s.folder / "b.tmp");
         mkfifo((s.folder / "b.tmp").c_str(), 0644);
       },
       true},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.what);
    Scene scene;
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "keep.txt"}) scene.File(name);
    const Snapshot outside = TakeSnapshot(scene.outside);
    MainWindow window;
    {
      FileHooks hooks([&](const std::string& name) { if (name == "b.tmp") race.act(scene); }, nullptr);
      Click(window, scene.folder, 操作方式_直接);
    }
    EXPECT_EQ(TakeSnapshot(scene.outside), outside);
    EXPECT_FALSE(fs::exists(scene.folder / "a.tmp"));
    EXPECT_FALSE(fs::exists(scene.folder / "c.tmp"));
    EXPECT_TRUE(fs::exists(scene.folder / "keep.txt"));
    EXPECT_EQ(Count(window), race.goes ? 3 : 2);
    if (race.goes) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(scene.folder / "b.tmp")));
    }
    if (fs::is_directory(fs::symlink_status(scene.folder / "b.tmp"))) {
      EXPECT_TRUE(fs::exists(scene.folder / "b.tmp" / "inside.tmp"));
    }
  }
}

// Once the scan has listed the files and before the first is deleted, the folder changes.
// Each row deletes only its own entry, in the folder it was listed from.
TEST(HostileRaces, AfterListingTheFolderChanges) {
  const Race races[] = {
      {"a listed file vanishes", [](const Scene& s) { fs::remove(s.folder / "b.tmp"); }, false},
      {"a listed file becomes a folder",
       [](const Scene& s) {
         fs::remove(s.folder / "b.tmp");
         fs::create_directory(s.folder / "b.tmp");
       },
       false},
      {"a new junk file appears", [](const Scene& s) { Write(s.folder / "new.tmp", "new"); }, true},
      {"the folder box names another folder",
       [](const Scene&) {}, true},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.what);
    Scene scene;
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "keep.txt"}) scene.File(name);
    const fs::path other = scene.root.path() / "other";
    fs::create_directory(other);
    Write(other / "b.tmp", "in another folder");
    const Snapshot outside = TakeSnapshot(scene.outside), otherBefore = TakeSnapshot(other);
    MainWindow window;
    bool acted = false;
    {
      FileHooks hooks(nullptr, [&](const std::string&) {
        if (std::exchange(acted, true)) return;
        race.act(scene);
        window.WriteText(输入_清理目录, other.string() + "/");
      });
      Click(window, scene.folder, 操作方式_可视);
    }
    EXPECT_TRUE(acted);
    EXPECT_EQ(TakeSnapshot(scene.outside), outside);
    EXPECT_EQ(TakeSnapshot(other), otherBefore) << "the run went to the folder the box names now";
    EXPECT_EQ(window.RowCount(结果_文件列表), 3);
    EXPECT_EQ(StatusOf(window, "a.tmp"), DeletedStatus());
    EXPECT_EQ(StatusOf(window, "c.tmp"), DeletedStatus());
    EXPECT_EQ(StatusOf(window, "b.tmp"), race.goes ? DeletedStatus() : NotDeletedStatus());
    EXPECT_EQ(Count(window), race.goes ? 3 : 2);
    EXPECT_TRUE(fs::exists(scene.folder / "keep.txt"));
    if (fs::exists(scene.folder / "new.tmp")) {
      // Not listed by this click; the next click lists and deletes it.
      Click(window, scene.folder, 操作方式_可视);
      EXPECT_FALSE(fs::exists(scene.folder / "new.tmp"));
      EXPECT_EQ(StatusOf(window, "new.tmp"), DeletedStatus());
    }
  }
}

// Between two rows of the list deletion, the folder itself goes or is swapped. The run
// goes on in the folder it opened, or fails its rows; it never follows the path elsewhere.
TEST(HostileRaces, BetweenTwoRowsTheFolderIsRenamedRemovedOrReplaced) {
  const Race races[] = {
      {"renamed, and a new folder of the same files made at its path",
       [](const Scene& s) {
         fs::rename(s.folder, s.folder.parent_path() / "moved");
         fs::create_directory(s.folder);
         for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp"}) Write(s.folder / name, "new folder");
       },
       true},
      {"removed with everything in it", [](const Scene& s) { fs::remove_all(s.folder); }, false},
      {"replaced by a link to the folder beside it",
       [](const Scene& s) {
         fs::rename(s.folder, s.folder.parent_path() / "moved");
         for (const char* name : {"b.tmp", "c.tmp", "d.tmp"}) Write(s.outside / name, "outside");
         fs::create_directory_symlink(s.outside, s.folder);
       },
       true},
  };
  for (const Race& race : races) {
    SCOPED_TRACE(race.what);
    Scene scene;
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp"}) scene.File(name);
    MainWindow window;
    bool acted = false;
    Snapshot afterRace;
    std::set<std::string> goneBefore;  // rows done when the race came
    {
      FileHooks hooks(nullptr, [&](const std::string& name) {
        if (acted) return;
        // The rows before b.tmp's were deleted with nothing in their way. Their statuses
        // are shown a little later, from another thread, so they are noted here.
        if (name != "b.tmp") {
          goneBefore.insert(name);
          return;
        }
        acted = true;
        race.act(scene);
        afterRace = TakeSnapshot(scene.root.path());
      });
      Click(window, scene.folder, 操作方式_可视);
    }
    ASSERT_TRUE(acted);
    // Whatever stands at the folder's path or beside it now was made by the race and
    // must be as the race left it; only the opened folder's own files went.
    const Snapshot now = TakeSnapshot(scene.root.path());
    for (const auto& [path, state] : afterRace) {
      if (path.parent_path() == "moved") continue;
      const auto found = now.find(path);
      EXPECT_TRUE(found != now.end() && found->second == state) << path << " changed after the race";
    }
    const fs::path moved = scene.root.path() / "moved";
    EXPECT_EQ(Count(window), race.goes ? 4 : static_cast<int>(goneBefore.size()));
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp"}) {
      const bool went = race.goes || goneBefore.count(name);
      EXPECT_EQ(StatusOf(window, name), went ? DeletedStatus() : NotDeletedStatus()) << name;
      if (race.goes) {
        EXPECT_FALSE(fs::exists(moved / name)) << name;
      }
    }
  }
}

// What stops even root from deleting a file, put up and then taken away again.
struct Obstacle {
  const char* what;
  // Makes a folder at `folder` whose file blocked.tmp cannot be deleted; false when this
  // machine does not allow the obstacle.
  bool (*put)(const fs::path& folder);
  void (*lift)(const fs::path& folder);
  void (*clear)(const fs::path& folder);
};

unsigned Flags(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  unsigned flags = 0;
  if (fd >= 0) ioctl(fd, FS_IOC_GETFLAGS, &flags);
  if (fd >= 0) close(fd);
  return flags;
}

bool SetImmutable(const fs::path& file, bool immutable) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  unsigned flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

// The folder a bind mount shows at f: beside the root, so the check sees its files once.
fs::path BindSource(const fs::path& f) {
  return f.parent_path().parent_path() / (f.parent_path().filename().string() + "-source");
}

const Obstacle kObstacles[] = {
    {"an immutable file (chattr +i)",
     [](const fs::path& f) {
       fs::create_directory(f);
       Write(f / "blocked.tmp", "immutable");
       return SetImmutable(f / "blocked.tmp", true) && (Flags(f / "blocked.tmp") & FS_IMMUTABLE_FL);
     },
     [](const fs::path& f) { SetImmutable(f / "blocked.tmp", false); },
     [](const fs::path& f) { SetImmutable(f / "blocked.tmp", false); }},
    {"a read-only bind mount",
     [](const fs::path& f) {
       const fs::path source = BindSource(f);
       fs::create_directory(source);
       fs::create_directory(f);
       Write(source / "blocked.tmp", "on a read-only mount");
       return mount(source.c_str(), f.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
              mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
     },
     [](const fs::path& f) { mount(nullptr, f.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr); },
     [](const fs::path& f) {
       umount2(f.c_str(), MNT_DETACH);
       fs::remove_all(BindSource(f));
     }},
    {"a read-only tmpfs",
     [](const fs::path& f) {
       fs::create_directory(f);
       if (mount("none", f.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
       Write(f / "blocked.tmp", "on a read-only tmpfs");
       return mount("none", f.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
     },
     [](const fs::path& f) { mount("none", f.c_str(), "tmpfs", MS_REMOUNT, "size=1m"); },
     [](const fs::path& f) { umount2(f.c_str(), MNT_DETACH); }},
};

// A file that cannot be deleted is not deleted, not counted, and its row says so; once the
// obstacle is gone, the next click deletes it (by its old row in visual mode).
TEST(HostileObstacles, AFileNoOneMayDeleteStaysUntilTheObstacleGoes) {
  for (const Obstacle& obstacle : kObstacles) {
    for (Control mode : kModes) {
      SCOPED_TRACE(std::string(obstacle.what) + ", " + Definition(mode).name);
      TempFolder root;
      const fs::path folder = root.path() / "target";
      if (!obstacle.put(folder)) {
        obstacle.clear(folder);
        std::printf("[  SKIPPED ] %s: this machine does not allow it\n", obstacle.what);
        continue;
      }
      MainWindow window;
      const CheckedRun blocked = RunAndCheck(root.path(), folder, mode, window);
      EXPECT_EQ(blocked.stayed, std::set<fs::path>{"blocked.tmp"});
      if (mode == 操作方式_可视) {
        EXPECT_EQ(StatusOf(window, "blocked.tmp"), NotDeletedStatus());
      }

      obstacle.lift(folder);
      const CheckedRun lifted = RunAndCheck(root.path(), folder, mode, window);
      EXPECT_EQ(lifted.gone, std::set<fs::path>{"blocked.tmp"});
      EXPECT_EQ(Count(window), 1);
      if (mode == 操作方式_可视) {
        EXPECT_EQ(window.RowCount(结果_文件列表), 1) << "the file was listed again";
        EXPECT_EQ(StatusOf(window, "blocked.tmp"), DeletedStatus());
      }
      obstacle.clear(folder);
    }
  }
}

// Sizes at their edges, each in a folder of its own: the size column and the freed size
// show the true size (sparse files: no disk is used).
TEST(HostileSizes, EmptyAndHugeFilesShowTheirTrueSize) {
  const struct {
    std::uintmax_t bytes;
    const char* column;
    const char* direct;
    const char* visual;  // added as the column shows it
  } cases[] = {
      {0, "0", "0", "0"},
      {5ull << 30, "5.24288e+006", "5", "5"},
      {3ull << 40, "3.22123e+009", "3072", "3072.00432"},
  };
  for (const auto& c : cases) {
    for (Control mode : kModes) {
      SCOPED_TRACE(std::string(c.column) + ", " + Definition(mode).name);
      TempFolder root;
      const fs::path folder = root.path() / "target";
      fs::create_directory(folder);
      std::ofstream(folder / "size.tmp").close();
      fs::resize_file(folder / "size.tmp", c.bytes);
      MainWindow window;
      const CheckedRun run = RunAndCheck(root.path(), folder, mode, window);
      EXPECT_EQ(run.gone, std::set<fs::path>{"size.tmp"});
      const bool visual = mode == 操作方式_可视;
      if (visual) {
        EXPECT_EQ(window.GetCell(结果_文件列表, 0, 2), c.column);
      }
      EXPECT_EQ(window.ReadText(结果_清理大小), visual ? c.visual : c.direct);
      EXPECT_EQ(window.ReadText(结果_大小单位), c.bytes >= (1ull << 30) ? "Gb" : "Kb");
    }
  }
}

TEST(HostileSizes, NoneOneAndAHundredThousandFiles) {
  const fs::path memory = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  for (int files : {0, 1, 100000}) {
    for (Control mode : kModes) {
      SCOPED_TRACE(std::to_string(files) + " files, " + Definition(mode).name);
      TempFolder root(memory);
      const fs::path folder = root.path() / "target";
      fs::create_directory(folder);
      for (int i = 0; i < files; ++i) std::ofstream(folder / ("f" + std::to_string(i) + ".tmp")).close();
      std::ofstream(folder / "keep.txt").close();
      MainWindow window;
      const CheckedRun run = RunAndCheck(root.path(), folder, mode, window);
      EXPECT_EQ(static_cast<int>(run.gone.size()), files);
      EXPECT_TRUE(run.stayed.empty());
      EXPECT_EQ(window.Snapshot().progressMax, mode == 操作方式_可视 ? std::min(files / 10, 32767) : 0);
    }
  }
}

}  // namespace
}  // namespace sweep
