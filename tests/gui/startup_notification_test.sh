#!/usr/bin/env bash
# Started from its desktop entry (StartupNotify=true), the program ends the desktop's busy
# feedback itself: under Xvfb, launched with DESKTOP_STARTUP_ID as a launcher sets it, it sends
# "remove: ID=<that id>" to the root window exactly once, when its window shows after the
# start-up load. The program runs as scripts/xvfb_program.sh starts it, against the e2e peers.
# Usage: startup_notification_test.sh PATH_TO_KURSY PATH_TO_GUARD
# shellcheck source-path=SCRIPTDIR/../../scripts source=xvfb_program.sh
source "$(dirname "$0")/../../scripts/xvfb_program.sh" || exit 1
xvfb_test "startup notification"

if [ "${1:-}" = --inside-display ]; then
    work=$2 log=$3
    messages=$work/startup-messages.txt
    XVFB_FAIL_SHOWS=$messages
    python3 "$here/startup_messages.py" >"$messages" &
    listener=$!
    trap 'xvfb_stop; kill "$listener" 2>/dev/null || true' EXIT
    poll grep -qx listening "$messages" || fail "the listener did not start"

    id="kursy-test-$$_TIME0"
    DESKTOP_STARTUP_ID=$id xvfb_start "$work"
    [ -n "$WINDOW" ] || fail "the window did not show"
    poll grep -qx "remove: ID=$id" "$messages" || fail "no 'remove: ID=$id' after the window showed"
    [ "$(grep -c '^remove:' "$messages")" = 1 ] || fail "more than one 'remove' message"
    # The start-up load ran; it comes before the window in the program's start-up.
    grep -q 'XML_daily.asp' "$log" || fail "the start-up load did not reach the nginx"
    echo "startup notification: 'remove: ID=$id' sent once the window showed"
    exit 0
fi

program=${1:?usage: startup_notification_test.sh PATH_TO_KURSY PATH_TO_GUARD}
guard=${2:?usage: startup_notification_test.sh PATH_TO_KURSY PATH_TO_GUARD}
trap xvfb_cleanup EXIT
xvfb_prepare "$program" "$guard"
xvfb_display "$here/startup_notification_test.sh" --inside-display "$XVFB_WORK" \
    "$PEERS_DIR/nginx-access.log"
