#!/bin/sh
# A zenity for tests. Each call takes the first line of "answers" beside it ("0 <path>" chooses that path,
# any other status fails with it); with none queued, the line in "always"; without that, a cancel.
# Every call's arguments are added to "calls", and while a file "hold" lies beside it the dialog stays open.
dir=$(dirname "$0")
printf '%s\n' "$*" >> "$dir/calls"
while [ -f "$dir/hold" ]; do sleep 0.05; done
line=$(head -n 1 "$dir/answers" 2>/dev/null)
if [ -n "$line" ]; then sed -i 1d "$dir/answers"; else line=$(cat "$dir/always" 2>/dev/null); fi
[ -n "$line" ] || exit 1
code=${line%% *}
[ "$code" = 0 ] && printf '%s\n' "${line#* }"
exit "$code"
