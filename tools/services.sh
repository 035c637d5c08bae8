# The services that the IDE, the tests and the benchmarks use: a database server, a printer queue.
# Each file in tools/services/ adds its name to kz_services and defines <name>_start and <name>_stop.
# They keep their state under build/, so that each checkout has services of its own. The caller sets $root.

source "$root/tools/folders.sh"

kz_services=()
for service_file in "$root"/tools/services/*.sh; do
    [[ -e $service_file ]] && source "$service_file"
done
unset service_file

start_services() {
    local service
    for service in "${kz_services[@]}"; do "${service}_start"; done
}

stop_services() {
    local service
    for service in "${kz_services[@]}"; do "${service}_stop"; done
}
