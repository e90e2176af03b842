#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a command that opens windows on a private virtual X display (xvfb-run, 1024 x 768, 24 bits)
# and makes sure it ends:
#   - no session bus is reachable and none is started: DBUS_SESSION_BUS_ADDRESS names a socket
#     that does not exist, so a program that looks for the bus fails at once instead of
#     launching a bus daemon for the display (dbus-x11's autolaunch), which outlives the program
#     and keeps anything that waits for all its children (strace -f, a pipe) waiting;
#   - after SECONDS the command and everything it started are stopped, and the run fails with a
#     message and status 124.
# A private runtime folder is used where XDG_RUNTIME_DIR is unset, as on build machines.
# Usage: scripts/on-xvfb.sh SECONDS COMMAND [ARG]...
set -euo pipefail
seconds=${1:?usage: scripts/on-xvfb.sh SECONDS COMMAND [ARG]...}
shift
[ $# -gt 0 ] || { echo "usage: scripts/on-xvfb.sh SECONDS COMMAND [ARG]..." >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR=$scratch/runtime
fi

status=0
timeout --kill-after=10 "$seconds" xvfb-run -a -s "-screen 0 1024x768x24" "$@" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "on-xvfb: '$*' did not finish within $seconds s and was stopped" >&2
    exit 124
fi
exit "$status"
