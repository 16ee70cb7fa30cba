#!/usr/bin/env bash
# The stand-in music service beside nginx, serving the same bytes: the chart reply
# (34 KB of JSON) and a cover picture, to 1, 8 and 64 keep-alive clients (wrk), each for
# a few seconds, three runs. Both log every request to a file. Prints one line per
# measurement and the service's rate as a share of nginx's.
#
#   bench/service_vs_nginx.sh [BUILD_DIR] [SECONDS] [RUNS]
#
# Needs wrk and nginx (scripts/install-deps installs both).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-5}
runs=${3:-3}
service=$build/tools/music-service/music-service
work=$(mktemp -d)
service_pid=""
nginx_pid=""
cleanup() {
    [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
    [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

chart='/v1/restserver/ting?size=100&type=1&format=json&method=baidu.ting.billboard.billList'
cover='/data2/pic/cover1_300x300.jpg'

"$service" --port 0 >"$work/port" 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
service_port=$(head -1 "$work/port")

# nginx serves the files the service sent (a query is not part of a file name for it).
nginx_port=20000
while (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null; do nginx_port=$((nginx_port + 1)); done
mkdir -p "$work/root/v1/restserver" "$work/root/data2/pic" "$work/nginx"
curl -sf "http://127.0.0.1:$service_port$chart" -o "$work/root/v1/restserver/ting"
curl -sf "http://127.0.0.1:$service_port$cover" -o "$work/root$cover"
# nginx's workers run as another user: they must be able to read the files.
chmod -R a+rX "$work"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes auto;
daemon off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
    access_log $work/nginx/access.log;
    client_body_temp_path $work/nginx;
    proxy_temp_path $work/nginx;
    fastcgi_temp_path $work/nginx;
    uwsgi_temp_path $work/nginx;
    scgi_temp_path $work/nginx;
    types { image/jpeg jpg; }
    default_type "application/json; charset=utf-8";
    sendfile on;
    tcp_nodelay on;
    keepalive_requests 1000;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/root;
    }
}
CONF
nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" 2>"$work/nginx/start.log" &
nginx_pid=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nginx_port$cover" -o /dev/null && break; sleep 0.1; done
if ! curl -sf "http://127.0.0.1:$nginx_port$cover" -o /dev/null; then
    echo "service_vs_nginx: nginx did not start:" >&2
    tail -n 5 "$work/nginx/start.log" "$work/nginx/error.log" >&2
    exit 1
fi

# "Requests/sec" p50 p99 max (milliseconds) of one wrk run.
measure() {
    local url=$1 clients=$2
    local threads=$((clients < 2 ? 1 : 2))
    wrk -t"$threads" -c"$clients" -d"${seconds}s" --latency "$url" | awk '
        function ms(t) {
            if (t ~ /us$/) return substr(t, 1, length(t) - 2) / 1000
            if (t ~ /ms$/) return substr(t, 1, length(t) - 2) + 0
            if (t ~ /s$/) return substr(t, 1, length(t) - 1) * 1000
            return t
        }
        $1 == "Latency" && NF >= 4 { max = ms($4) }
        $1 == "50%" { p50 = ms($2) }
        $1 == "99%" { p99 = ms($2) }
        $1 == "Requests/sec:" { rate = $2 }
        $1 == "Non-2xx" { failed = 1 }
        END {
            if (failed) print "failed 0 0 0"
            else printf "%.0f %.2f %.2f %.2f\n", rate, p50, p99, max
        }'
}

printf "%-4s %-6s %-8s %-8s %10s %8s %8s %9s %7s\n" \
    run reply clients server req/s p50_ms p99_ms max_ms ratio
for run in $(seq "$runs"); do
    for name in chart cover; do
        target=$chart
        [ "$name" = cover ] && target=$cover
        for clients in 1 8 64; do
            read -r s_rate s_p50 s_p99 s_max < <(measure "http://127.0.0.1:$service_port$target" "$clients")
            read -r n_rate n_p50 n_p99 n_max < <(measure "http://127.0.0.1:$nginx_port$target" "$clients")
            ratio=$(awk -v a="$s_rate" -v b="$n_rate" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
            printf "%-4s %-6s %-8s %-8s %10s %8s %8s %9s %7s\n" \
                "$run" "$name" "$clients" service "$s_rate" "$s_p50" "$s_p99" "$s_max" "${ratio}x"
            printf "%-4s %-6s %-8s %-8s %10s %8s %8s %9s %7s\n" \
                "$run" "$name" "$clients" nginx "$n_rate" "$n_p50" "$n_p99" "$n_max" ""
        done
    done
done
echo "service memory after the runs: $(awk '/VmRSS|VmHWM/ { printf "%s %s kB  ", $1, $2 }' /proc/$service_pid/status)"
