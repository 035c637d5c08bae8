#!/usr/bin/env bash
# Run by tools/isolated. Wine keeps protected secrets in a prefix's registry files, which any reader of them can
# decrypt; every prefix that the checkout makes is readable by its user only, as is the one that they are copied from.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/tools/wine.sh"

failed=0
for prefix in "$WINEPREFIX" "$pristine_prefix"; do
    mode=$(stat -c %a "$prefix")
    [[ $mode == 700 ]] || { echo "$prefix has mode $mode, not 700" >&2; failed=1; }
done
exit "$failed"
