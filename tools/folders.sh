# Where a checkout's services keep their state. The caller sets $root.

# Whether USER can pass into FOLDER; where the user is not made yet (its package is about to be installed), whether
# any other user can pass into it and every folder above it.
user_reaches() {
    if id "$1" >/dev/null 2>&1; then
        (cd / && runuser -u "$1" -- test -x "$2") 2>/dev/null
        return
    fi
    local folder=$2
    while [[ -n $folder ]]; do
        (($(stat -c %a "$folder") % 2)) || return 1
        folder=${folder%/*}
    done
}

# A folder below build/ of the checkout for what SERVICE keeps; as root the service runs as USER, and when USER
# cannot reach the checkout (one below a private home), the folder is one of this checkout's own below /var/tmp.
# A new checkout has no build folder yet, and the checkout's own folder tells.
service_folder() {
    local service=$1 user=$2 folder=$root/build
    [[ -d $folder ]] || folder=$root
    if ((EUID == 0)) && ! user_reaches "$user" "$folder"; then
        folder=/var/tmp/kz-$service-$(cksum <<<"$root" | cut -d' ' -f1)
        claim_folder "$folder" || return 1
        echo "$folder"
    else
        echo "$root/build/$service"
    fi
}

# Makes FOLDER root's own, passable but not listable by the service's user. /var/tmp is open to every user: one made
# there by another user first, or a link, is refused, since what root writes into it would be theirs to read or steer.
claim_folder() {
    mkdir -m 0711 "$1" 2>/dev/null || true
    if [[ -L $1 || ! -d $1 || $(stat -c %u "$1") != 0 ]]; then
        echo "$1 is not root's own folder: remove it, then start again" >&2
        return 1
    fi
    chmod 0711 "$1"
}

# Empties FOLDER, or makes it, keeping the folder itself, which may be one that claim_folder holds.
empty_folder() {
    mkdir -p "$1"
    find "$1" -mindepth 1 -delete
}
