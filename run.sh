#!/usr/bin/env bash
# Installs what is missing, builds the program and the stand-in music service (Release),
# starts the service and then Melvanto; the service stops when Melvanto ends.
# The service takes 127.0.0.1:8707, the program's own address. When anything else holds
# that port, the service takes a free port instead and the program is told with --service:
# whatever answers on 8707 is not trusted to be a music service.
set -euo pipefail
cd "$(dirname "$0")"
say() { echo "run.sh: $*"; }

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display available; run it headless with: xvfb-run ./run.sh" >&2
    exit 1
fi

say "checking packages"
scripts/install-deps
build=build-release
say "configuring $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMELVANTO_TESTS=OFF -DMELVANTO_BENCH=OFF >/dev/null
say "building melvanto and the music service"
cmake --build "$build" --target melvanto music-service

service=$build/tools/music-service/music-service
service_log=$build/music-service.log
scratch=$(mktemp -d)
service_pid=""
finish() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# Starts the service on port $1 (0: a free one); sets service_pid and port. Fails when it
# cannot listen there or names no port within 20 s.
start_service() {
    : >"$scratch/port"
    "$service" --port "$1" >"$scratch/port" 2>"$service_log" &
    service_pid=$!
    for _ in $(seq 400); do
        if read -r port <"$scratch/port"; then return 0; fi
        if ! kill -0 "$service_pid" 2>/dev/null; then
            wait "$service_pid" 2>/dev/null || true
            service_pid=""
            return 1
        fi
        sleep 0.05
    done
    kill "$service_pid" 2>/dev/null || true
    wait "$service_pid" 2>/dev/null || true
    service_pid=""
    return 1
}

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Asked first, since a server that shares its port (SO_REUSEPORT) lets the bind succeed.
program_args=()
if ! port_answers 8707 && start_service 8707; then
    say "music service on 127.0.0.1:8707 (log: $service_log)"
elif start_service 0; then
    say "127.0.0.1:8707 is taken; music service on 127.0.0.1:$port (log: $service_log)"
    program_args=(--service "127.0.0.1:$port")
else
    echo "run.sh: the music service did not start; see $service_log" >&2
    exit 1
fi

# Qt wants a private runtime folder; a desktop session has one, xvfb-run and su do not.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

say "starting melvanto"
status=0
"$build/src/melvanto" "${program_args[@]}" || status=$?
exit "$status"
