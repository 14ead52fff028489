# Sourced by the bench scripts: starts an Xvfb of its own on a display nobody else uses and
# exports DISPLAY; `xvfb` holds its pid. Usage: start_xvfb 1080x1920x24
start_xvfb() {
  local n=${BENCH_DISPLAY:-140} tries
  for tries in 1 2 3 4 5; do
    while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=:$n
    for _ in $(seq 100); do
      # Another bench starting at the same moment may have taken the number: its server would
      # answer, so the display is ours only when the lock names our server.
      kill -0 "$xvfb" 2>/dev/null || break
      if xwininfo -root >/dev/null 2>&1; then
        [[ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" == "$xvfb" ]] && return 0
        break
      fi
      sleep 0.05
    done
    kill "$xvfb" 2>/dev/null || true
    n=$((n + 1))
  done
  echo "Xvfb did not come up" >&2
  return 1
}

# What every windowed bench starts with: a scratch folder `work`, an Xvfb of its own (start_xvfb),
# and on any way out the game (`app`, when set) and the server killed and the folder removed; then
# `ticks PID` (user + system clock ticks of a process) and `hz` to turn them into seconds.
# Usage: bench_session 1200x2100x24
bench_session() {
  work=$(mktemp -d)
  app=
  xvfb=
  trap '[[ -n "$app" ]] && kill $app 2>/dev/null; [[ -n "$xvfb" ]] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  start_xvfb "$1"
  hz=$(getconf CLK_TCK)
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
