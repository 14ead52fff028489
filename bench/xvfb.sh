# Sourced by the bench scripts: starts an Xvfb of its own on a display nobody else uses and
# exports DISPLAY; `xvfb` holds its pid. Usage: start_xvfb 1080x1920x24
start_xvfb() {
  local n=${BENCH_DISPLAY:-140}
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "Xvfb on :$n did not come up" >&2
  return 1
}
