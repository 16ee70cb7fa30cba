#!/usr/bin/env bash
# scripts/install-deps asks apt for what ./run.sh needs, and for the test tools only with
# --test; while apt installs, a policy-rc.d keeps services from starting. apt-get and
# dpkg-query are stand-ins here that report nothing installed and record the request.
#   install_deps_test.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/install-deps
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root, or it would ask sudo for the stand-in apt-get"
    exit 77
fi
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat >"$fake/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/bin/sh
[ "$1" = update ] && exit 0
# A service started now would be refused: policy-rc.d answers 101.
/usr/sbin/policy-rc.d nginx start >/dev/null 2>&1
echo "policy $?" >>"$(dirname "$0")/requests"
echo "$*" >>"$(dirname "$0")/requests"
FAKE
chmod +x "$fake/dpkg-query" "$fake/apt-get"

requested() { # $1: arguments of install-deps; prints the packages asked for, one a line
    rm -f "$fake/requests"
    PATH=$fake:$PATH "$script" "$@" >/dev/null
    grep -q '^policy 101$' "$fake/requests" || { echo "services could start during install" >&2; exit 1; }
    grep '^install' "$fake/requests" | tr ' ' '\n' | grep -v '^-' | tail -n +2
}

run=$(requested)
with_tests=$(requested --test)
for p in qt6-base-dev libcurl4-openssl-dev libjpeg62-turbo-dev cmake; do
    grep -qx "$p" <<<"$run" || { echo "run needs $p, not asked for" >&2; exit 1; }
    grep -qx "$p" <<<"$with_tests" || { echo "--test lacks $p" >&2; exit 1; }
done
for p in libgtest-dev libcpp-httplib-dev libbenchmark-dev clang-14 nginx-light xvfb desktop-file-utils dpkg-dev; do
    if grep -qx "$p" <<<"$run"; then
        echo "run asks for the test tool $p" >&2
        exit 1
    fi
    grep -qx "$p" <<<"$with_tests" || { echo "--test lacks $p" >&2; exit 1; }
done
status=0
"$script" --bogus 2>/dev/null || status=$?
[ "$status" -eq 2 ] || { echo "--bogus: status $status, expected 2" >&2; exit 1; }
echo "install-deps: run and test packages apart, no service started"
