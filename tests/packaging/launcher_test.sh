#!/usr/bin/env bash
# The menu entry's launcher: it starts the stand-in service on a free port, hands the
# address and its own arguments to the program, and the service ends when the program
# ends, whether it exits or is killed.
#   launcher_test.sh LAUNCHER MUSIC_SERVICE
set -euo pipefail
launcher=$1
service=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The installed layout: the launcher finds both programs beside its own file.
cp "$launcher" "$scratch/melvanto-launcher"
ln -s "$(realpath "$service")" "$scratch/melvanto-music-service"
# Stands in for the program: notes its arguments, checks that the service answers, then
# ends the way its last argument says.
cat >"$scratch/melvanto" <<'PROGRAM'
#!/usr/bin/env bash
echo "$*" >"$(dirname "$0")/arguments"
port=${2##*:}
if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then exit 3; fi
case "$3" in
exit) exit 0 ;;
kill) kill -KILL $$ ;;
esac
PROGRAM
chmod +x "$scratch/melvanto"

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

for ending in exit kill; do
    rm -f "$scratch/arguments"
    status=0
    "$scratch/melvanto-launcher" "$ending" || status=$?
    read -r arguments <"$scratch/arguments"
    case "$ending" in
    exit) expected_status=0 ;;
    kill) expected_status=137 ;;
    esac
    if [ "$status" -ne "$expected_status" ]; then
        echo "$ending: the program ended with $status, expected $expected_status" >&2
        exit 1
    fi
    if [[ ! "$arguments" =~ ^--service\ 127\.0\.0\.1:([0-9]+)\ $ending$ ]]; then
        echo "$ending: the program was given: $arguments" >&2
        exit 1
    fi
    port=${BASH_REMATCH[1]}
    for _ in $(seq 100); do
        port_open "$port" || break
        sleep 0.05
    done
    if port_open "$port"; then
        echo "$ending: the service on port $port outlived the program" >&2
        exit 1
    fi
done

# No service, no program: a clear message and a failure.
rm "$scratch/melvanto-music-service"
status=0
message=$("$scratch/melvanto-launcher" 2>&1) || status=$?
if [ "$status" -ne 1 ] || [[ "$message" != "melvanto-launcher: "*"melvanto-music-service named no port" ]]; then
    echo "without a service: status $status, message: $message" >&2
    exit 1
fi
echo "launcher: service started, handed over and ended with the program"
