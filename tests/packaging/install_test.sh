#!/usr/bin/env bash
# cmake --install puts the program, the launcher, the stand-in service, the menu entry,
# the icon in every size and the metainfo in place, and the desktop's validators accept
# the menu entry and the metainfo.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/install-deps --test)"
        exit 77
    fi
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
cd "$root/usr"

failed=0
expect_file() {
    if [ ! -f "$1" ]; then
        echo "missing: /usr/$1" >&2
        failed=1
    fi
}
for program in melvanto melvanto-cli melvanto-launcher melvanto-music-service; do
    expect_file "bin/$program"
    [ -x "bin/$program" ] || { echo "not executable: bin/$program" >&2; failed=1; }
done
entry=share/applications/io.github.melvanto.Melvanto.desktop
metainfo=share/metainfo/io.github.melvanto.Melvanto.metainfo.xml
expect_file "$entry"
expect_file "$metainfo"
expect_file share/icons/hicolor/scalable/apps/melvanto.svg
for size in 16 24 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/melvanto.png
    expect_file "$png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    if [ "$dimensions" != "${size}x${size}" ]; then
        echo "$png is $dimensions" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] || exit 1

desktop-file-validate "$entry"
appstreamcli validate --no-net "$metainfo"
# The entry runs the installed launcher, which starts the installed service.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "bin/${exec_line%% *}" ] || { echo "Exec=$exec_line is not an installed program" >&2; exit 1; }
grep -qx 'Categories=AudioVideo;Audio;Network;' "$entry"
grep -q '^Name\[zh_CN\]=' "$entry"
