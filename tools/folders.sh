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
        echo "/var/tmp/kz-$service-$(cksum <<<"$root" | cut -d' ' -f1)"
    else
        echo "$root/build/$service"
    fi
}
