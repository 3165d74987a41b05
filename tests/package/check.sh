#!/usr/bin/env bash
# Checks the Debian package on this machine: lintian, the desktop entry, installing it, the installed
# program, the list types a file manager sees, and removing it again. The package is removed at the
# end whatever fails, so the machine is left as it was found.
set -uo pipefail
[[ -f $1 ]] || { echo "FAIL: no package $1: run make package first"; exit 1; }
deb=$(realpath "$1")
lists=$(realpath "$(dirname "$0")/../fixtures/lists")
status=0
fail() { echo "FAIL: $*"; status=1; }
pass() { echo "ok: $*"; }

# What a file manager sees: the generic resolver reads the shared MIME database itself, the GNOME one
# goes through GIO, and each weighs names against contents in its own way.
filetype() {  # resolver, file
  if [[ $1 == gnome ]]; then XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$2"
  else env -u DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION xdg-mime query filetype "$2"; fi
}
defaultapp() { env -u DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION xdg-mime query default "$1"; }

# Each sample and the type it must have once the package is installed; plain .xml and .bin files
# keep their usual types.
samples=(
  "receiver.chl     application/x-velmora-chl"
  "framed.bin       application/x-velmora-chl"
  "array.bin        application/x-velmora-chl"
  "receiver.nsvc    application/x-velmora-nsvc"
  "channel_list.xml application/x-velmora-channel-list+xml"
  "fav_list.xml     application/x-velmora-channel-list+xml"
  "firmware.bin     application/octet-stream"
  "backup_list.xml  application/xml"
)
types=(application/x-velmora-chl application/x-velmora-nsvc application/x-velmora-channel-list+xml)

if dpkg-query -W -f='${Status}' orvanta 2>/dev/null | grep -q 'ok installed'; then
  echo "FAIL: orvanta is already installed here; remove it (apt-get purge orvanta) to run these checks"
  exit 1
fi

work=$(mktemp -d)
server=""
# lintian reads only the package file: it runs while the package is installed and tried.
lintian --allow-root --fail-on error "$deb" >"$work/lintian" 2>&1 &
lint=$!
cleanup() {
  kill "$lint" 2>/dev/null
  [[ -z $server ]] || kill "$server" 2>/dev/null
  dpkg-query -W -f='${Status}' orvanta 2>/dev/null | grep -q 'ok installed' &&
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq orvanta >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM  # so an interrupted run still removes the package

export DEBIAN_FRONTEND=noninteractive
if ! apt-get install -y -qq --no-install-recommends "$deb" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  fail "apt-get install $deb"
  exit 1
fi
pass "installed"
dpkg-query -L orvanta >"$work/files"

desktop-file-validate /usr/share/applications/orvanta.desktop && pass "desktop-file-validate" ||
  fail "desktop-file-validate"

if usage=$(orvanta -help 2>&1) && grep -q -- '-no-window' <<<"$usage"; then pass "orvanta -help"
else fail "orvanta -help: $usage"; fi

for resolver in generic gnome; do
  for sample in "${samples[@]}"; do
    read -r file want <<<"$sample"
    got=$(filetype "$resolver" "$lists/$file")
    [[ $got == "$want" ]] && pass "$resolver: $file is $want" || fail "$resolver: $file is '$got', not $want"
  done
done
for type in "${types[@]}"; do
  got=$(defaultapp "$type")
  [[ $got == orvanta.desktop ]] && pass "$type opens in Orvanta" || fail "$type opens in '$got'"
done

# The installed program takes the start-up file as the desktop entry gives it, and writes only into
# its cache folder.
mkfifo "$work/out"
XDG_CACHE_HOME="$work/cache" orvanta -no-window "$lists/receiver.chl" >"$work/out" 2>&1 &
server=$!
exec 3<"$work/out"  # kept open while the program runs, so its later lines never meet a closed pipe
address=""
while [[ -z $address ]] && read -r -u 3 line; do
  [[ $line =~ http://127\.0\.0\.1:[0-9]+/ ]] && address=${BASH_REMATCH[0]}
done
answer=$(curl -s "${address}api/startup-file")
if grep -q '"available":true' <<<"$answer" && grep -q '"name":"receiver.chl"' <<<"$answer"; then
  pass "the start-up file is offered to the page"
else
  fail "start-up file: '$answer' from '$address'"
fi
kill "$server"; wait "$server" 2>/dev/null; server=""; exec 3<&-
[[ -n $(find "$work/cache/Orvanta" -name '*.log' 2>/dev/null) ]] && pass "the log is in the cache folder" ||
  fail "no log in the cache folder"
# Other programs may be installed meanwhile: only files no package owns count.
beside=$(find /usr/bin -maxdepth 1 -newer "$work/files" -exec sh -c 'dpkg -S "$1" >/dev/null 2>&1 || echo "$1"' _ {} \;)
[[ -z $beside ]] && pass "nothing written beside the executable" || fail "written beside the executable: $beside"

if apt-get purge -y -qq orvanta >"$work/purge.log" 2>&1; then pass "purged"; else cat "$work/purge.log"; fail "apt-get purge"; fi
left=$(while read -r path; do [[ -f $path || -L $path ]] && echo "$path"; done <"$work/files")
[[ -z $left ]] && pass "no file of the package is left" || fail "left after purging: $left"
got=$(filetype generic "$lists/receiver.chl")
[[ $got != application/x-velmora-chl ]] && pass "the list types are gone with the package" ||
  fail "receiver.chl is still $got after purging"

if wait "$lint"; then pass "lintian finds no error"; else fail "lintian"; fi
cat "$work/lintian"
exit $status
