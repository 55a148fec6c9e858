// The Qt child: one run of the real program in its real Qt window (offscreen), started as
// main starts it, the list following the run as a user would watch it. "empty" shows the
// window and closes it once painted, for the start-up time and the memory of a window
// without rows; "direct" and "visual" clean the folder and report the run's time, the
// gaps of the window's event loop, the rows and the count (bench_child.h).
#pragma once

#include <string>

namespace sweep::bench {

int QtChild(int argc, char** argv, const std::string& mode, const std::string& folder);

}  // namespace sweep::bench
