#!/usr/bin/env bash
# cpack -G DEB makes a .deb whose dependencies dpkg-shlibdeps found; unpacked into a
# scratch root, its melvanto runs (--version needs no display). Prints the package's files.
#   deb_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in dpkg-shlibdeps dpkg-deb file; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/install-deps --test)"
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >/dev/null
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; exit 1; }
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libcurl4 libjpeg62-turbo qt6-qpa-plugins; do
    if [[ "$depends" != *"$library"* ]]; then
        echo "Depends lacks $library" >&2
        exit 1
    fi
done

dpkg-deb -c "$deb" | awk '{print $6}'
dpkg -x "$deb" "$scratch/root"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/root/usr/bin/melvanto" --version)
echo "$version"
[[ "$version" =~ ^melvanto\ [0-9]+\.[0-9]+\.[0-9]+$ ]]
