// The floor: the least a run can cost, the system calls the program must make and nothing
// else. No window, no model, no texts: the folder is listed in reads of 64 KiB, each name
// is judged by the starting choices' rule (written again here, plainly, not the program's
// code), and each junk file's size is read and the file deleted relative to the open
// folder. "floor-nosize" is the same loop without the size read, and "floor-twopass" the
// same calls in a visual run's order: every junk file listed and sized first, then each
// deleted. Each runs as a child of its own and reports its time and the files it deleted
// (bench_child.h).
#pragma once

#include <string>

namespace sweep::bench {

enum class FloorKind { Sized, NoSize, TwoPass };

// Runs the loop over folder, reporting run_ms and count.
int FloorChild(const std::string& folder, FloorKind kind);

}  // namespace sweep::bench
