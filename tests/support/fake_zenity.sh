#!/bin/sh
# A zenity for tests. Each call takes the first line of "answers" beside it ("0 <path>" chooses that
# path, "0" says yes to a question, any other status fails with it); with none queued, the line in
# "always"; without that, a cancel. Every call's arguments are added to "calls" (one line each), and
# the last dialog's and the last question's go NUL-separated to "args" and "question". Its process id
# goes to "pid"; "errors" is copied to its standard error; while a file "hold" lies beside it, the
# dialog stays open.
PATH=/usr/bin:/bin
dir=$(dirname "$0")
echo $$ > "$dir/pid"
printf '%s\n' "$*" >> "$dir/calls"
if [ "$1" = --question ]; then printf '%s\0' "$@" > "$dir/question"; else printf '%s\0' "$@" > "$dir/args"; fi
while [ -f "$dir/hold" ]; do sleep 0.05; done
[ -f "$dir/errors" ] && cat "$dir/errors" >&2
line=$(head -n 1 "$dir/answers" 2>/dev/null)
if [ -n "$line" ]; then sed -i 1d "$dir/answers"; else line=$(cat "$dir/always" 2>/dev/null); fi
[ -n "$line" ] || exit 1
code=${line%% *}
[ "$code" = 0 ] && [ "$line" != "$code" ] && printf '%s\n' "${line#* }"
exit "$code"
