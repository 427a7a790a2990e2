#!/bin/sh
# The tour acts on screens only through input (taps, drags, typed text at the control's place):
# no step may call what a control would call. Reading a screen's state to wait for it, or a
# view's frame to find where to tap, stays allowed, so screen headers may be included; what is
# denied is the calls that act: actions of sheets, lists and controls, the screen roles that
# open screens, navigation pushes and pops, fields set directly, the screens' own button and
# selection handlers, the link router's screens (a page reached by a link is reached by tapping
# one), and a screen's composed state cleared or flagged by assignment.
#
# Every hit fails, but for a line that stands for something the member has no control for (a
# moment of a movie, which has no time slider) and says so in a comment: "no control for it:"
# and why. Those lines are listed.
#
# Usage: tour-acts-by-input.sh DIR (the tour's sources, app/tour)
set -eu
dir=${1:?the tour folder}
denied='clickButtonAtIndex
dismissWithClickedButtonIndex
tapRowAtIndexPath
selectRowAtIndexPath
sendActionsForControlEvents
setSelectedIndex(
setSelectedSegmentIndex(
setOn(
setText(
becomeFirstResponder
resignFirstResponder
showChatForDialog
showPostComments
showWall(
showNewsSearch
showInFront(
showBrowser
LinkScreens::
pushViewController
popViewController
presentViewController
presentModalViewController
dismissViewController
dismissModalViewController
didSelect
attachMessages
closeSearch
openMembers
ButtonPressed
ButtonClick
buttonPressed
playButtonClick
seekToProgress
stopPlaying
setCurrentPlaybackTime
->dismiss(
attachments.clear(
Selected = '
hits=$(cd "$dir" && printf '%s\n' "$denied" | grep -n -F -f - -- *Steps.cpp TourScreens.cpp | grep -v -E '^[^:]+:[0-9]+:[[:space:]]*//' || true)
waiting=$(printf '%s\n' "$hits" | grep -E 'no control for it:' || true)
acting=$(printf '%s\n' "$hits" | grep -v -E 'no control for it:' | grep . || true)
[ -n "$waiting" ] && printf 'by call where no control exists, each saying why:\n%s\n' "$waiting"
if [ -n "$acting" ]; then
    printf 'tour steps that act by calling what a control would call, not through input:\n%s\n' "$acting"
    exit 1
fi
echo "no tour step acts by call; $(printf '%s' "$waiting" | grep -c . || true) line(s) set what no control sets, each saying why"
