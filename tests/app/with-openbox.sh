#!/bin/sh
# Runs the command on the X display with openbox managing the windows.
openbox >/dev/null 2>&1 &
wm=$!
for i in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
done
"$@"
status=$?
kill $wm
exit $status
