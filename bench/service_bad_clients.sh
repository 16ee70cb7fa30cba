#!/usr/bin/env bash
# The stand-in music service under bad clients: how long an ordinary request (the chart
# reply, by curl) waits behind 300 idle connections and beside 150 slow ones (a header
# byte every half second), and the service's resident memory before and after heads of
# 100,000 header lines and a POST announcing a 50 MB body.
#
#   bench/service_bad_clients.sh [MUSIC_SERVICE]
set -uo pipefail
cd "$(dirname "$0")/.."
service=${1:-build/tools/music-service/music-service}
work=$(mktemp -d)
service_pid=""
cleanup() {
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$service" --port 0 >"$work/port" 2>/dev/null &
service_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -1 "$work/port")
chart="http://127.0.0.1:$port/v1/restserver/ting?size=100&type=1&format=json&method=baidu.ting.billboard.billList"

rss() { awk '/VmRSS/ { print $2 " kB" }' "/proc/$service_pid/status"; }
# Seconds until the chart reply is whole, and its status, three times.
ordinary() {
    local times=""
    for _ in 1 2 3; do
        times+=$(curl -s -o /dev/null --max-time 60 -w '%{time_total}s(%{http_code}) ' "$chart")
    done
    echo "$times"
}

echo "memory at start: $(rss); ordinary request: $(ordinary)"

idle=()
for _ in $(seq 300); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$port" && idle+=("$fd")
done
echo "behind 300 idle connections: $(ordinary)"
for fd in "${idle[@]}"; do exec {fd}>&-; done

slow=()
for _ in $(seq 150); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$port" && slow+=("$fd")
    printf 'GET / HTTP/1.1\r\nX-Slow: ' >&"$fd"
done
(
    for _ in $(seq 40); do
        for fd in "${slow[@]}"; do printf x >&"$fd"; done 2>/dev/null
        sleep 0.5
    done
) &
trickle=$!
sleep 1
echo "beside 150 slow clients: $(ordinary)"
sleep 12
# Connections the service cut wait in CLOSE-WAIT on this side.
open=$(ss -Htn state established "( dport = :$port )" | wc -l)
kill "$trickle" 2>/dev/null
wait "$trickle" 2>/dev/null
for fd in "${slow[@]}"; do exec {fd}>&-; done
echo "slow clients still connected 13 s later: $open of 150"

{
    printf 'GET /data2/pic/cover0_150x150.jpg HTTP/1.1\r\nHost: 127.0.0.1\r\n'
    for i in $(seq 100000); do printf 'X-Line-%d: 1\r\n' "$i"; done
    printf '\r\n'
} >"$work/huge-head"
statuses=""
for _ in $(seq 20); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$port"
    (cat "$work/huge-head" >&"$fd") 2>/dev/null
    read -r -t 30 -u "$fd" http status _ && statuses+="$status "
    exec {fd}>&-
done
echo "20 heads of 100,000 header lines ($(stat -c %s "$work/huge-head") bytes): statuses $statuses; memory after: $(rss)"

head -c 52428800 /dev/zero >"$work/body"
post=$(curl -s -o /dev/null --max-time 60 -w '%{http_code} after %{time_total}s' \
    --data-binary @"$work/body" "http://127.0.0.1:$port/data/music/fmlink" 2>&1)
echo "POST with a 50 MB body: $post; memory after: $(rss)"
sleep 6
echo "memory 6 s later: $(rss); ordinary request: $(ordinary)"
