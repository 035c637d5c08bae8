#!/usr/bin/env bash
# ./kz installs missing packages in the machine's own environment: the drivers' install scripts must not see the
# checkout's folders (ODBCSYSINI, CUPS_SERVER, ...), or they register themselves where nothing else looks. With a
# stand-in dpkg-query that finds nothing installed and a stand-in apt-get that keeps the environment it was started
# with, apt-get must see exactly what ./kz was given, and no more than DEBIAN_FRONTEND besides (the shell's own "_"
# names the program).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
tr '\0' '\n' </proc/$$/environ | grep -v '^_=' | sort >"$KZ_TEST_SEEN.$1"
STUB
# The shell of this stand-in exports the folder it starts in, which no caller gave it.
cat >"$scratch/bin/sudo" <<'STUB'
#!/bin/sh
exec env -u PWD "$@"
STUB
chmod +x "$scratch/bin"/*

given=(PATH="$scratch/bin:/usr/bin:/bin" HOME="$scratch" KZ_TEST_SEEN="$scratch/seen" LANG=C)
env -i "${given[@]}" "$root/kz" install >"$scratch/out" 2>&1 || { cat "$scratch/out" >&2; exit 1; }

printf '%s\n' "${given[@]}" | sort >"$scratch/expected.update"
printf '%s\n' "${given[@]}" DEBIAN_FRONTEND=noninteractive | sort >"$scratch/expected.install"
failed=0
for step in update install; do
    [[ -f $scratch/seen.$step ]] || { echo "apt-get $step was not run" >&2; failed=1; continue; }
    diff -u "$scratch/expected.$step" "$scratch/seen.$step" >&2 ||
        { echo "apt-get $step saw another environment than the machine's own (above)" >&2; failed=1; }
done
grep -q '^Installing .*ccache' "$scratch/out" || { echo "./kz did not say what it installs" >&2; failed=1; }
exit "$failed"
