# Sourced by the test scripts: starts an X server on $1 unless one answers
# there (LUMAREST_TEST_DISPLAY picks another number where that one is taken),
# stops it when the script exits, and points the tests at it. Widget tests run
# offscreen; window-automation tests talk to this X server.
display="${LUMAREST_TEST_DISPLAY:-$1}"
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
  # -noreset: by default the server resets whenever its last client leaves,
  # and a test connecting at that moment is refused (about one attempt in
  # five right after a close), which made the encoder tests skip now and then.
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
fi
export DISPLAY="$display"
export QT_QPA_PLATFORM=offscreen
