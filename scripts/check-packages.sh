#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the Debian packages (scripts/package.sh: source package and both binary packages, the
# core's and k52-screen's tests run in the build) and checks them as a distribution would:
# lintian on the .changes, source package included, with no tag left but the overridden
# informational ones; the source package built from this working tree, build folders and all,
# holds the same files as the clean copy's and is lintian-clean too; a second build in another
# folder gives the same .debs byte for byte; hardening and RUNPATH of the programs; the desktop
# entry and the AppStream metadata; what a plain `cmake --install` puts in place against the
# packages; the autopkgtests of debian/tests and both programs started from the unpacked
# packages (the window under Xvfb, through the window probe of an ordinary build, and once more
# to see it find its sketches).
# Usage: scripts/check-packages.sh WINDOW_PROBE [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD/scripts
repo=$PWD
probe=$(realpath "${1:?usage: scripts/check-packages.sh WINDOW_PROBE [BUILD_FOLDER]}")
dir=${2:-build-deb}
version=$(sed -n 's/^project(k52calculator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

fail() {
    echo "check-packages: $*" >&2
    exit 1
}

# Both builds below take their time stamps from the same moment, even if a commit lands between
# them.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
[ "$(dpkg-parsechangelog -S Version)" = "$version" ] ||
    fail "debian/changelog is at $(dpkg-parsechangelog -S Version), CMakeLists.txt at $version"
./scripts/package.sh "$dir"
arch=$(dpkg --print-architecture)
debs=("$dir/k52-calculator_${version}_$arch.deb" "$dir/k52-screen_${version}_$arch.deb")
build=$(echo "$dir/k52-calculator-$version"/obj-*)

# The second build for the comparison below runs meanwhile: lintian keeps one core busy and the
# build's configuring, linking and packaging leave the other idle at times. It skips the tests
# (DEB_BUILD_OPTIONS=nocheck), which change nothing in the packages.
DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" setsid \
    ./scripts/package.sh "$dir/second-build" -b >"$dir/second-build.log" 2>&1 &
second_build=$!
trap 'kill -- "-$second_build" 2>/dev/null || true' EXIT

# lintian fails on every tag, informational and pedantic ones included, that no override
# explains (and on an override left unused); an override may only explain an informational or
# pedantic tag, and gives its reason in a comment line above it.
lint() { lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$@"; }
lint "$dir/k52-calculator_${version}_$arch.changes"

# The source package of the working tree itself, where the quick-start commands and this
# script have built (build/, build-deb/...): debian/source/options leaves the build folders
# out, so it holds the files of the clean copy, at their sizes.
worked=$dir/worked-tree
rm -rf "$worked"
mkdir -p "$worked"
(cd "$worked" && dpkg-source --build "$repo" >/dev/null)
entries() { tar -tvJf "$1" | awk '{ sub(/^[^\/]*\//, "", $6); print $3, $6 }' | sort -k2; }
extra=$(diff <(entries "$dir/k52-calculator_$version.tar.xz") \
    <(entries "$worked/k52-calculator_$version.tar.xz")) ||
    fail "the source package of the working tree differs from the clean copy's: $extra"
lint "$worked/k52-calculator_$version.dsc"
for overrides in debian/*.lintian-overrides debian/source/lintian-overrides; do
    [ -e "$overrides" ] || continue
    awk '/^#/ { reason = 1; next } /^[^ ]/ { if (!reason) exit 1; reason = 0 }' "$overrides" ||
        fail "$overrides: an override without its reason"
    for tag in $(sed -n 's/^[a-z0-9 -]*: \([a-z0-9-]*\).*/\1/p' "$overrides"); do
        severity=$(lintian-explain-tags "$tag" | grep -m1 -oE '^[EWIPXC]:')
        [[ $severity == "I:" || $severity == "P:" ]] ||
            fail "$overrides overrides $tag, which is not informational or pedantic"
    done
done

# Reproducible: the binary packages built again in a folder of another name and depth are the
# same bytes.
wait "$second_build" || fail "the second package build failed: see $dir/second-build.log"
for deb in "${debs[@]}"; do
    again=$dir/second-build/$(basename "$deb")
    cmp "$deb" "$again" || fail "$deb and $again differ: the packages are not reproducible"
done

# A plain installation of the same build holds everything the packages do, but no lintian
# override: those belong to the packages.
installed=$(mktemp -d)
trap 'rm -rf "$installed"' EXIT
DESTDIR=$installed cmake --install "$build" >/dev/null
[ ! -e "$installed/usr/share/lintian" ] || fail "cmake --install installs lintian overrides"
for deb in "${debs[@]}"; do
    dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./||; /\/$/d; /^usr\/share\/lintian\//d; p' |
        while read -r file; do
            [ -e "$installed/$file" ] || fail "$(basename "$deb") has $file, cmake --install not"
        done
done

root=$(mktemp -d)
scratch=$(mktemp -d)
trap 'rm -rf "$installed" "$root" "$scratch"' EXIT
for deb in "${debs[@]}"; do
    dpkg -x "$deb" "$root"
done

# Hardening and search paths of what the packages ship. Every compilation got the flags (lintian
# checks that fortifiable calls were fortified), and the programs show them.
grep -q '"command"' "$build/compile_commands.json" || fail "no compile commands in $build"
unhardened=$(awk '/"command"/ && !(/-D_FORTIFY_SOURCE=2/ && /-fstack-protector-strong/)' \
    "$build/compile_commands.json")
[ -z "$unhardened" ] || fail "compiled without the distribution's hardening flags: $unhardened"
for program in "$root"/usr/bin/*; do
    dynamic=$(readelf -d -W "$program")
    headers=$(readelf -l -W "$program")
    symbols=$(readelf --dyn-syms -W "$program")
    ! grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" || fail "$program has a library search path"
    grep -qE 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not position independent"
    grep -qE '\(BIND_NOW\)|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "$program binds lazily"
    grep -q GNU_RELRO <<<"$headers" || fail "$program has no read-only relocations"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$program has no stack protector"
    if file "$program" | grep -q 'not stripped'; then
        fail "$program is not stripped"
    fi
done

desktop=$root/usr/share/applications/io.github.k52calc.K52Calculator.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.k52calc.K52Calculator.metainfo.xml"

# The autopkgtests, on the unpacked packages.
for test in screen-example window-version; do
    mkdir "$scratch/$test"
    AUTOPKGTEST_TMP=$scratch/$test K52_INSTALLED_ROOT=$root K52_VERSION=$version \
        "debian/tests/$test" || fail "the autopkgtest $test failed"
done

# Both programs from the unpacked packages, away from the source and build folders.
cd "$root"
[ "$(usr/bin/k52-screen --version)" = "k52-screen $version" ] || fail "k52-screen --version"
screened=$(usr/bin/k52-screen <<'CSV'
id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,beamwidth_deg
m,900,3,2,20,15,,30,-10,,
CSV
)
grep -q '^m,.*,45804.42,229022.1,' <<<"$screened" || fail "k52-screen gave: $screened"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb usr/bin/k52-calculator --version)" = \
    "k52-calculator $version" ] || fail "k52-calculator --version"
"$here/on-xvfb.sh" 60 "$probe" usr/bin/k52-calculator

# The unpacked window finds its sketches in the data folder beside its own: with accessibility
# category 3 chosen, it opens usr/share/k52-calculator/acc3.bmp of the scratch root.
sketch_opened="^[0-9]+ +openat\(AT_FDCWD, \"$root/usr/share/k52-calculator/acc3.bmp\", O_RDONLY.* = [0-9]+$"
"$here/on-xvfb.sh" 60 bash -c '
    set -o pipefail
    strace -f -qq -e trace=openat -o opened -- \
        sh -c "echo \$\$ > program.pid && exec usr/bin/k52-calculator" &
    for _ in $(seq 100); do
        window=$(xdotool search --name "^ITU-T K.52 calculator v 1.0$" 2>/dev/null | head -1) &&
            break
        sleep 0.1
    done
    sleep 0.5
    xdotool mousemove --window "$window" 118 12 click 1 # the Accessibility tab
    sleep 0.5
    xdotool mousemove --window "$window" 100 270 click 1 # category 3
    for _ in $(seq 100); do
        grep -qE "$0" opened && break
        sleep 0.1
    done
    kill "$(cat program.pid)"
    wait' "$sketch_opened"
grep -qE "$sketch_opened" opened ||
    fail "the unpacked window did not open its sketch acc3.bmp in usr/share/k52-calculator"

# The Windows zip, where the cross compiler made one: what it holds, and the program in it
# screening under Wine.
zip=$(realpath "$repo/$dir" 2>/dev/null || realpath "$dir")/k52-screen-$version-windows-x86_64.zip
if [ -e "$zip" ]; then
    top=k52-screen-$version-windows-x86_64
    [ "$(unzip -Z1 "$zip" | tr '\n' ' ')" = "$top/LICENSE.txt $top/examples/budgets.csv \
$top/examples/sites-semicolon.csv $top/examples/sites.csv $top/k52-screen.exe \
$top/k52-screen.html " ] ||
        fail "$zip holds: $(unzip -Z1 "$zip" | tr '\n' ' ')"
    unzip -q "$zip" -d "$scratch"
    export WINEPREFIX=$(dirname "$zip")/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
    (cd "$scratch/$top" && "$wine" k52-screen.exe examples/sites.csv 2>/dev/null || true) |
        cmp - "$repo/debian/tests/sites.screened.csv" ||
        fail "k52-screen.exe from $zip did not screen its example as the README shows"
    echo "check-packages: $zip pass"
fi
echo "check-packages: ${debs[*]} pass"
