#!/bin/bash
# The workbench on a structure document, as a user starts it: seconds from
# the start of `vek FILE` under Xvfb to the first paint of the document's
# tree (the program notes it under the logging category vek.structure) and
# the peak memory, beside `vekxml valid FILE` of the same file.
#
#   bench/first_paint.sh build-bench/bin /tmp/s1m.xml [RUNS [PROGRAM]]
#
# A document for it: build-bench/bench/bench_structure --write=FILE --size=1000000
set -euo pipefail

bin=${1:?program directory, e.g. build-bench/bin}
file=${2:?structure document}
runs=${3:-3}
program=${4:-vek}  # another build of the workbench in the same folder
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 1400x950x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

log=$(mktemp)
for ((run = 1; run <= runs; ++run)); do
  /usr/bin/time -f "valid: %e s, peak %M KB" "$bin/vekxml" valid "$file" >/dev/null 2>"$log" ||
    true
  tail -n 1 "$log"

  : >"$log"
  DISPLAY=$display QTWEBENGINE_DISABLE_SANDBOX=1 QT_LOGGING_RULES="vek.structure.info=true" \
    /usr/bin/time -f "vek: peak %M KB" "$bin/$program" "$file" 2>"$log" &
  timer=$!
  for ((wait = 0; wait < 1200; ++wait)); do
    grep -q "painted" "$log" && break
    sleep 0.1
  done
  grep -o "read of .* done [0-9.]* s" "$log" | sed 's/.* done /vek: read done at /' || true
  grep -o "page of .* added [0-9.]* s" "$log" | sed 's/.* added /vek: page added at /' || true
  grep -o "painted [0-9.]* s" "$log" | sed 's/painted /vek: tree painted at /' || echo "vek: no paint"
  # The workbench itself is the child of time.
  for child in $(pgrep -P "$timer"); do kill -TERM "$child" 2>/dev/null || true; done
  wait "$timer" 2>/dev/null || true
  grep "peak" "$log" || true
  # The next read does not share the machine with this one's exit.
  sleep 3
done
rm -f "$log"
