# A printer of this checkout: a cupsd of its own under build/printer (or where tools/folders.sh says) that listens
# only on a socket there, with one queue of PDF files as the default printer. Every job ends as a file in its pdf
# folder, which the tests read back.
# Wine reaches it through CUPS_SERVER (tools/wine.sh).

kz_services+=(printer)

# tools/wine.sh names the folder, and the queue's socket in it, to Wine.
printer_folder=${printer_folder:-$(service_folder printer lp)}
printer_queue=korvane-pdf

printer_running() {
    [[ -S $printer_folder/cups.sock && -f $printer_folder/cupsd.pid ]] && kill -0 "$(<"$printer_folder/cupsd.pid")" 2>/dev/null
}

# The programs that cupsd runs, as the system has them, but for the backend that writes the PDF files.
printer_make_programs() {
    local programs=$printer_folder/programs entry
    rm -rf "$programs"
    mkdir -p "$programs/backend"
    for entry in /usr/lib/cups/*; do
        [[ $entry == */backend ]] || ln -s "$entry" "$programs/"
    done
    for entry in /usr/lib/cups/backend/*; do
        [[ $entry == */cups-pdf ]] || ln -s "$entry" "$programs/backend/"
    done
    if ((EUID == 0)); then
        # CUPS-PDF reads its settings only from the system's folder: it gets ours in a mount namespace of its own.
        cat >"$programs/backend/cups-pdf" <<EOF
#!/bin/sh
exec unshare -m sh -c 'mount --bind "\$0" /etc/cups/cups-pdf.conf && exec /usr/lib/cups/backend/cups-pdf "\$@"' \\
    '$printer_folder/cups-pdf.conf' "\$@"
EOF
        chmod 0700 "$programs/backend/cups-pdf"
    else
        # Without root, CUPS-PDF cannot run; this backend turns the filters' PostScript into the same PDF file.
        cat >"$programs/backend/cups-pdf" <<EOF
#!/bin/sh
[ \$# -eq 0 ] && { echo 'file cups-pdf:/ "Korvane PDF" "Korvane PDF"'; exit 0; }
# Named, as CUPS-PDF names it, after the job's title, with what a file name cannot hold turned into underscores.
title=\$(printf '%s' "\$3" | tr -c 'A-Za-z0-9._-' '_')
exec gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite \
    -sOutputFile='$printer_folder/pdf/'"\${title:+\$title-}"'job_'"\$1"'.pdf' "\${6:--}"
EOF
        chmod 0755 "$programs/backend/cups-pdf"
    fi
}

printer_write_settings() {
    # As root the filters run as lp and root administers; otherwise everything runs as the user.
    local accounts=$'User lp\nGroup lp\nSystemGroup root'
    ((EUID == 0)) || accounts="SystemGroup $(id -gn)"
    cat >"$printer_folder/cupsd.conf" <<EOF
Listen $printer_folder/cups.sock
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$printer_folder/cups-files.conf" <<EOF
ServerRoot $printer_folder/etc
RequestRoot $printer_folder/spool
CacheDir $printer_folder/cache
StateDir $printer_folder/state
TempDir $printer_folder/tmp
ServerBin $printer_folder/programs
DataDir /usr/share/cups
ErrorLog $printer_folder/log/error_log
AccessLog $printer_folder/log/access_log
PageLog $printer_folder/log/page_log
$accounts
Sandboxing Relaxed
FatalErrors none
EOF
    cat >"$printer_folder/cups-pdf.conf" <<EOF
Out $printer_folder/pdf
AnonDirName $printer_folder/pdf
Spool $printer_folder/cups-pdf-spool
Label 2
Grp root
UserUMask 0022
EOF
}

printer_start() {
    printer_running && return 0
    # cupsd and lpadmin are in the system's sbin folder, which a user's PATH on Debian leaves out.
    case ":$PATH:" in *:/usr/sbin:*) ;; *) PATH=$PATH:/usr/sbin ;; esac
    command -v cupsd >/dev/null || { echo "The printer queue needs cupsd (package cups)." >&2; return 1; }
    echo "Starting the printer queue"
    empty_folder "$printer_folder"
    mkdir -p "$printer_folder"/{etc/ppd,spool,cache,state,tmp,log,pdf,cups-pdf-spool}
    chmod 1777 "$printer_folder/tmp"
    printer_make_programs
    printer_write_settings
    cp "$printer_folder/cupsd.conf" "$printer_folder/etc/cupsd.conf"
    cp "$printer_folder/cups-files.conf" "$printer_folder/etc/cups-files.conf"
    # In the foreground of a session of its own, so that its id is known and no terminal's signal reaches it.
    setsid cupsd -f -c "$printer_folder/etc/cupsd.conf" -s "$printer_folder/etc/cups-files.conf" \
        </dev/null >>"$printer_folder/log/cupsd.out" 2>&1 &
    echo $! >"$printer_folder/cupsd.pid"
    local tries
    for tries in {1..100}; do
        printer_running && break
        sleep 0.1
    done
    printer_running || { echo "The printer queue did not start: see $printer_folder/log/error_log" >&2; return 1; }
    # lpadmin warns that drivers are deprecated; CUPS-PDF comes only with one.
    { lpadmin -h "$printer_folder/cups.sock" -p "$printer_queue" -v cups-pdf:/ -E \
        -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=A4 &&
        lpadmin -h "$printer_folder/cups.sock" -d "$printer_queue"; } 2> >(grep -v 'deprecated' >&2)
}

printer_stop() {
    printer_running || return 0
    local pid
    pid=$(<"$printer_folder/cupsd.pid")
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    rm -f "$printer_folder/cups.sock"
}
