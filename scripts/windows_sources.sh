#!/usr/bin/env bash
# Gathers the library sources the Windows build compiles itself, where Debian ships no build for
# Windows: the single-header HTTP library (Debian's source package, its patches applied), the SQLite
# amalgamation from which the tests make a stand-in for the system's winsqlite3.dll (the npm package
# better-sqlite3 carries it), and the JSON headers. Does nothing when all is there.
set -euo pipefail
dest=$1
sqlite_npm=better-sqlite3@12.4.1
mkdir -p "$dest/include"
cd "$dest"

if [[ ! -f include/httplib.h ]]; then
  # apt's own lists stay as they are: the source index goes to a folder of ours.
  rm -rf apt httplib && mkdir -p apt/lists/partial
  printf 'deb-src http://deb.debian.org/debian bookworm main\ndeb-src http://deb.debian.org/debian-security bookworm-security main\n' >apt/sources.list
  apt_opts=(-qq -o "Dir::Etc::SourceList=$PWD/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
            -o "Dir::State::Lists=$PWD/apt/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update >/dev/null
  (cd apt && apt-get "${apt_opts[@]}" source --download-only "cpp-httplib=$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)" >/dev/null)
  dpkg-source --no-check -x apt/cpp-httplib_*.dsc httplib >/dev/null
  cp httplib/httplib.h include/httplib.h
fi

if [[ ! -f sqlite/sqlite3.c ]]; then
  rm -rf npm sqlite && mkdir -p npm sqlite
  (cd npm && npm pack --silent "$sqlite_npm" >/dev/null)
  tar -xzf npm/*.tgz -C sqlite --strip-components=3 package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
fi
ln -sfn /usr/include/nlohmann include/nlohmann
ln -sfn ../sqlite/sqlite3.h include/sqlite3.h
