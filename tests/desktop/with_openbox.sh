#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a fresh X server (Xvfb) of the given size, with the openbox window manager or
# without any, and a panel's room kept free at the top or the bottom of the screen (openbox's
# screen margins, which it leaves out of the work area as it does for a panel).
#   with_openbox.sh WIDTHxHEIGHT openbox|none top|bottom|no PANEL_PIXELS COMMAND...
# Exits 77, which ctest takes for a skip, where Xvfb or openbox is not installed.
set -euo pipefail
size=$1 manager=$2 edge=$3 panel=$4
shift 4
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
if [[ $manager == openbox ]]; then
  command -v openbox >/dev/null || { echo "openbox is not installed: skipped"; exit 77; }
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes the number of a free display once it takes connections.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 600); do
  [[ -s $work/display ]] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start within 60 s"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

export ARB_WINDOW_MANAGER=$manager
if [[ $manager == openbox ]]; then
  top=0 bottom=0
  [[ $edge == top ]] && top=$panel
  [[ $edge == bottom ]] && bottom=$panel
  cat >"$work/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$top</top><bottom>$bottom</bottom><left>0</left><right>0</right></margins>
  <desktops><number>1</number></desktops>
</openbox_config>
XML
  openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
  pids+=($!)
  # The command waits for the window manager itself (its check window and work area).
fi
"$@"
