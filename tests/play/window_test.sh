#!/usr/bin/env bash
# The real program in a real window of 800 x 600: window_test.sh EXECUTABLE, under an X server.
set -euo pipefail

game=$1
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS=disabled: HOME
HOME=$(mktemp -d)
log="$HOME/Documents/Kestrava Vorundale III/Startup.log"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$HOME"' EXIT
cd /

fail() {
  echo "$1" >&2
  exit 1
}

await_log() {
  for _ in {1..600}; do
    grep -qs "$1" "$log" && return
    sleep 0.1
  done
  fail "the log never said: $1"
}

start() {
  rm -f "$log"
  "$game" &
  await_log 'Enter through main menu'
}

expect_clean_exit() {
  await_log 'Game Successfully shut down!'
  wait $! || fail "$1 ended with status $?"
}

start
"$game" 2>/dev/null && fail 'a second copy started'
kill -TERM $!
expect_clean_exit SIGTERM

# Skip the logo and close the tip by their key, then click Quit.
start
xdotool mousemove 660 510 sleep 0.5 key Escape sleep 1 key Escape sleep 0.5 click 1
expect_clean_exit Quit
