#!/usr/bin/env bash
# ./run.sh starts the stand-in service on 127.0.0.1:8707, or on a free port handed to the
# program with --service when anything holds 8707, and ends the service with the program.
# The package check and the build are stand-ins here; the service is the real one, the
# program a script that notes its arguments and checks that the service answers.
#   run_sh_test.sh SOURCE_DIR MUSIC_SERVICE
set -euo pipefail
source_dir=$1
service=$(realpath "$2")
scratch=$(mktemp -d)
holder=""
cleanup() {
    if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

tree=$scratch/tree
mkdir -p "$tree/scripts" "$tree/build-release/src" "$tree/build-release/tools/music-service" \
    "$scratch/bin"
cp "$source_dir/run.sh" "$tree/run.sh"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$scratch/bin/cmake"
ln -s "$service" "$tree/build-release/tools/music-service/music-service"
cat >"$tree/build-release/src/melvanto" <<'PROGRAM'
#!/usr/bin/env bash
echo "$*" >"$(dirname "$0")/arguments"
address=${2:-127.0.0.1:8707}
exec 3<>"/dev/tcp/${address%:*}/${address##*:}"
printf 'GET /v1/restserver/ting?method=baidu.ting.billboard.billList&type=1 HTTP/1.0\r\n\r\n' >&3
head -1 <&3 >"$(dirname "$0")/answer"
PROGRAM
chmod +x "$tree/scripts/install-deps" "$scratch/bin/cmake" "$tree/build-release/src/melvanto"

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Runs run.sh; checks its output and that the service answered and then ended.
run() { # $1: the arguments the program should get, as a regex
    rm -f "$tree/build-release/src/arguments" "$tree/build-release/src/answer"
    local output
    output=$(PATH=$scratch/bin:$PATH DISPLAY=:0 XDG_RUNTIME_DIR=$scratch "$tree/run.sh" 2>&1)
    local arguments
    arguments=$(cat "$tree/build-release/src/arguments")
    if [[ ! "$arguments" =~ ^$1$ ]]; then
        echo "the program got '$arguments', expected /$1/; run.sh said:" >&2
        echo "$output" >&2
        exit 1
    fi
    if [[ "$(cat "$tree/build-release/src/answer")" != "HTTP/1.1 200 OK"* ]]; then
        echo "the service did not answer the program; run.sh said:" >&2
        echo "$output" >&2
        exit 1
    fi
    if grep -qv '^run.sh: ' <<<"$output"; then
        echo "run.sh said more than its phases:" >&2
        echo "$output" >&2
        exit 1
    fi
}

# 8707 free (when nothing else on this machine holds it): the program's own address.
if ! port_open 8707; then
    run ""
    if port_open 8707; then
        echo "the service on 8707 outlived the program" >&2
        exit 1
    fi
fi

# 8707 held by something else: another port, told to the program.
if ! port_open 8707; then
    "$service" --port 8707 >/dev/null 2>&1 &
    holder=$!
    for _ in $(seq 100); do
        port_open 8707 && break
        sleep 0.05
    done
fi
run '--service 127\.0\.0\.1:[0-9]+'
arguments=$(cat "$tree/build-release/src/arguments")
port=${arguments##*:}
[ "$port" != 8707 ] || { echo "the program was sent to 8707" >&2; exit 1; }
if port_open "$port"; then
    echo "the service on $port outlived the program" >&2
    exit 1
fi
echo "run.sh: service on 8707 or a free port, handed over, ended with the program"
