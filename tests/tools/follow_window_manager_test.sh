#!/usr/bin/env bash
# Run by tools/isolated, whose display has no window manager and whose prefix starts with Wine drawing the frames:
# once a window manager says that it is there, the frames are left to it, and when it is gone, they are Wine's again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tools/wine.sh"

managed() {
    wine reg query 'HKCU\Software\Wine\X11 Driver' /v Managed | sed -n 's/.*REG_SZ[[:space:]]*//p' | tr -d '\r'
}
expect() {
    local found
    found=$(managed)
    [[ $found == "$1" ]] || { echo "with $2, Managed is '$found' instead of '$1'" >&2; exit 1; }
}

# What a window manager puts on the root window when it starts.
xprop -root -f _NET_SUPPORTING_WM_CHECK 32c -set _NET_SUPPORTING_WM_CHECK 1
follow_window_manager
expect Y "a window manager"
xprop -root -remove _NET_SUPPORTING_WM_CHECK
follow_window_manager
expect N "the window manager gone"
