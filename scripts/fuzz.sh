#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, with AddressSanitizer and UBSan) and runs
# each for a bounded time, starting from the seed corpus in fuzz/corpus; the inputs it
# finds on the way go to build/fuzz/corpus, not into the repository. Fails when a target
# finds a failing input, which it leaves in build/fuzz/findings.
#
#   scripts/fuzz.sh [SECONDS_EACH] [TARGET ...]    (20 s each, every target, by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(text_to_real text_to_integer real_to_text suffix type_filter tally)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target"
  if build/fuzz/"${target}"_fuzz -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="build/fuzz/findings/${target}-" \
       "build/fuzz/corpus/$target" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -m1 'stat::number_of_executed_units' "build/fuzz/$target.log" | awk '{print $2}') inputs in ${seconds} s, nothing found"
  else
    echo "fuzz: $target found a failing input:" >&2
    grep -E -A3 'check failed|ERROR' "build/fuzz/$target.log" | head -20 >&2
    status=1
  fi
done
exit $status
