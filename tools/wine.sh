# Wine prefixes of a checkout. The caller sets $root.

export WINEDEBUG=${WINEDEBUG:--all,err+module} WINEARCH=win64 WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe='
export LC_ALL=C.UTF-8
source "$root/tools/folders.sh"
# Wine's printers are those of the checkout's own queue (tools/services/printer.sh), whose filters run as "lp".
printer_folder=$(service_folder printer lp)
export CUPS_SERVER=${KZ_CUPS_SERVER:-$printer_folder/cups.sock} KZ_PRINTED=$printer_folder/pdf
# Wine's ODBC is a bridge to the host's driver manager. Its system data sources and drivers are the checkout's own,
# which tools/services/ writes again at each start; the user's own data sources stay in the user's file (ODBCINI, else
# ~/.odbc.ini), which nothing here writes.
export ODBCSYSINI=$root/build/odbc
# The machine's demo data source on the sample database file $1, as an installation of the product registers it: a
# user's first start finds it and makes the database profile of the same name.
sampledb_demo_source() {
    printf '%s\n' '[CVX Demo DB V170]' 'Driver=SQLite3' "Database=$1" 'FKSupport=1' 'NoCreat=1'
}
pristine_prefix=${KZ_PRISTINE_PREFIX:-$root/build/wine/pristine}

# The launcher on the PATH prefers the 32-bit loader, which the build machines cannot execute.
wine() { /usr/lib/wine/wine64 "$@"; }
wineserver() { /usr/lib/wine/wineserver64 "$@"; }

# The printers that Wine lists in a prefix, as the keys of its system.reg.
prefix_printers() {
    sed -n 's/^\[\(System\\\\CurrentControlSet\\\\Control\\\\Print\\\\Printers\\\\[^]\\]*\)\].*/\1/p' "$1/system.reg"
}

# Whether the checkout's queue is up with a printer in it.
queue_has_printers() { grep -q '^printer ' <<<"$(lpstat -h "$CUPS_SERVER" -p 2>/dev/null)"; }

# The prefix that nothing ever runs in; all others are copies of it. Wine lists the queue's printers when it makes the
# prefix. One made while the queue was down has none, and its copies print without the printers' font table
# (add_printer_fonts), several times slower: it is made again once the queue is up, but only once, so that a Wine that
# lists no printers at all does not make it at every copy.
make_pristine_prefix() (
    mkdir -p "$(dirname "$pristine_prefix")"
    exec 9>"$pristine_prefix.lock"
    flock 9
    if [[ -d $pristine_prefix ]]; then
        [[ -z $(prefix_printers "$pristine_prefix") && ! -e $pristine_prefix/made-with-queue ]] && queue_has_printers ||
            return 0
    fi

    export WINEPREFIX=$pristine_prefix.new
    unset DISPLAY
    rm -rf "$WINEPREFIX"
    echo "Making the Wine prefix that every run copies (once; about a minute)"
    # Wine keeps the user's protected secrets in the prefix's registry files, whose key any reader of them holds.
    mkdir -m 0700 "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1
    ! queue_has_printers || touch "$WINEPREFIX/made-with-queue"
    # Debian's Wine does not find its own fonts, among them the one that draws caption buttons.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # A crash prints its backtrace and ends the program; it never waits at a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
    wineserver -w
    # The copies made from the old one keep their own links to its files.
    rm -rf "$pristine_prefix"
    mv "$WINEPREFIX" "$pristine_prefix"
)

# Wine's PostScript driver uses a printer's own fonts only for the faces in its substitution table; these name each
# standard printer font that the print layer asks for by its own name, as a PostScript printer on Windows takes it.
add_printer_fonts() {
    local printers
    printers=$(prefix_printers "$1")
    [[ -n $printers ]] || return 0
    while read -r printer; do
        printf '\n[%s\\\\PrinterDriverData\\\\FontSubTable]\n"Courier"="Courier"\n"Helvetica"="Helvetica"\n"Times"="Times"\n' \
            "$printer"
    done <<<"$printers" >>"$1/system.reg"
}

# copy_prefix FOLDER: Wine's own binaries are shared by hard links, whatever may be written is copied.
copy_prefix() {
    make_pristine_prefix
    # Under a shared hold of the pristine's lock, which it is made again under.
    (
        flock -s 9
        cp -al "$pristine_prefix" "$1"
        cd "$pristine_prefix" && cp --remove-destination --parents ./*.reg drive_c/windows/*.ini "$1"
    ) 9>"$pristine_prefix.lock"
    chmod 0700 "$1"
    add_printer_fonts "$1"
}

use_project_prefix() {
    export WINEPREFIX=$root/build/wine/project
    mkdir -p "$root/build/wine"
    [[ -d $WINEPREFIX ]] || copy_prefix "$WINEPREFIX"
    # A prefix made before its folder was kept private is made private too.
    chmod 0700 "$WINEPREFIX"
}

# Wine leaves the windows' frames, captions and maximized sizes to the window manager. A display that has none, such
# as a bare Xvfb, would show the windows without captions and a maximized frame larger than its window, so there Wine
# draws and places them itself.
follow_window_manager() {
    local managed=N
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q '^_NET_SUPPORTING_WM_CHECK(' && managed=Y
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null
}
