#!/usr/bin/env bash
# The Debian package, after scripts/test.sh has built everything:
#   scripts/check-package.sh [--install]
# makes tarnvik_<version>_<arch>.deb with cpack from the build folder (into a
# temporary folder), lists it and checks what it holds, its control fields
# and that nothing lies outside /usr, and runs lintian (errors fail).
# With --install (CI, as root) it also installs the package with apt-get, runs
# the game from / as an ordinary user (nobody), removes the package and checks
# that none of its files is left under /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARNVIK_BUILD_DIR:-build}
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

out=$(mktemp -d)
chmod 755 "$out"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnvik >/dev/null || true; fi
  rm -rf "$out"
}
trap cleanup EXIT

step "cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$out/tarnvik_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$out")"

step "dpkg-deb -I $(basename "$deb")"
dpkg-deb -I "$deb"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no long description"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "dependencies not worked out from the binary"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-dejavu-core' || fail "the font of the window's texts is not a dependency"
dpkg-deb -f "$deb" Recommends | grep -q 'xdg-utils' || fail "xdg-utils (the guide and the links) is not recommended"

step "dpkg-deb -c $(basename "$deb")"
dpkg-deb -c "$deb" | tee "$out/contents"
awk '{print $6}' "$out/contents" | sed 's|^\./|/|' >"$out/paths"
outside=$(grep -v -e '^/$' -e '^/usr/' "$out/paths" || true)
[ -z "$outside" ] || fail "outside /usr: $outside"
required=(/usr/games/tarnvik /usr/games/tarnvik-engine /usr/share/tarnvik/Tarnvik.ini
          /usr/share/tarnvik/variants.ini /usr/share/tarnvik/Docs/index.dat
          /usr/share/tarnvik/Pics/BackG.bmp /usr/share/applications/org.example.tarnvik.desktop
          /usr/share/mime/packages/tarnvik.xml /usr/share/metainfo/org.example.tarnvik.metainfo.xml
          /usr/share/man/man6/tarnvik.6.gz /usr/share/man/man6/tarnvik-engine.6.gz
          /usr/share/icons/hicolor/scalable/apps/tarnvik.svg /usr/share/doc/tarnvik/copyright)
for i in $(seq 0 19); do required+=("/usr/share/tarnvik/Pics/$i.bmp"); done
for size in 16 22 24 32 48 64 128 256; do required+=("/usr/share/icons/hicolor/${size}x${size}/apps/tarnvik.png"); done
for path in "${required[@]}"; do grep -qx "$path" "$out/paths" || fail "not in the package: $path"; done
for program in tarnvik tarnvik-engine; do
  grep -q "^-rwxr-xr-x root/root .* \./usr/games/$program\$" "$out/contents" || fail "$program is not an executable of root"
done
# The match runner is a developer's tool.
! grep -q 'tarnvik-match' "$out/paths" || fail "tarnvik-match is in the package"

step "the package's files"
files=$out/files
mkdir "$files"
dpkg-deb -x "$deb" "$files"
zcat "$files/usr/share/man/man6/tarnvik-engine.6.gz" | grep -q '^\.TH TARNVIK-ENGINE 6 ' || fail "tarnvik-engine.6 is not a section 6 page"
for page in tarnvik tarnvik-engine; do
  zcat "$files/usr/share/man/man6/$page.6.gz" | grep -q '^\.SH SEE ALSO' || fail "$page.6 has no SEE ALSO"
done
zcat "$files/usr/share/man/man6/tarnvik-engine.6.gz" | grep -q '/usr/share/tarnvik/variants\.ini' ||
  fail "tarnvik-engine.6 does not name the rules file"
grep -q '^\[tarnvik\]$' "$files/usr/share/tarnvik/variants.ini" || fail "variants.ini has no [tarnvik] section"
mime=$files/usr/share/mime/packages/tarnvik.xml
grep -q '<mime-type type="application/x-tarnvik-game">' "$mime" || fail "no MIME type for saved games"
grep -q '<glob pattern="\*\.gam"/>' "$mime" || fail "the MIME type does not match *.gam"
desktop=$files/usr/share/applications/org.example.tarnvik.desktop
grep -qx 'MimeType=application/x-tarnvik-game;' "$desktop" || fail "the desktop entry does not open saved games"
grep -qx 'Exec=tarnvik %f' "$desktop" || fail "the desktop entry does not pass the file to tarnvik"
for size in 16 22 24 32 48 64 128 256; do
  png=$files/usr/share/icons/hicolor/${size}x${size}/apps/tarnvik.png
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
done

step "lintian (warnings and notes are listed, errors and hardening notes fail)"
lintian --fail-on error --display-info "$deb" | tee "$out/lintian" || fail "lintian found errors"
! grep -q 'hardening-' "$out/lintian" || fail "lintian: the programs miss hardening flags"

if [ "${1:-}" != --install ]; then exit 0; fi
if [ "$(id -u)" != 0 ]; then
  echo "The install check needs root: skipped."
  exit 0
fi
if dpkg-query -W -f='${Status}' tarnvik 2>/dev/null | grep -q 'install ok installed'; then
  echo "A tarnvik package is installed on this machine already: install check skipped."
  exit 0
fi

step "apt-get install ./$(basename "$deb")"
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null

step "tarnvik as an ordinary user, from /"
home=$out/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
chown -R "$(id -u nobody):$(id -g nobody)" "$home"
# The search path Debian gives ordinary users (/etc/profile), with /usr/games.
player=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups
        env -i HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games)
(cd / && "${player[@]}" tarnvik --version) || fail "tarnvik --version"
answer=$(cd / && printf 'uci\nisready\nquit\n' | "${player[@]}" timeout 30 tarnvik-engine) || fail "tarnvik-engine ended with status $?"
grep -q '^uciok' <<<"$answer" && grep -q '^readyok' <<<"$answer" || fail "tarnvik-engine did not answer uci: $answer"
(cd / && "${player[@]}" TARNVIK_TEST_CLOSE_AFTER_MS=300 timeout 60 tarnvik) || fail "tarnvik ended with status $?"
settings=$home/.config/tarnvik/Tarnvik.ini
[ "$(stat -c %U "$settings")" = nobody ] || fail "no settings of the player in $settings"
cmp -s "$settings" /usr/share/tarnvik/Tarnvik.ini || fail "the player's settings differ from the defaults"
# A saved game named on the command line, as a file manager passes it.
: >"$home/empty.gam"
chown "$(id -u nobody):$(id -g nobody)" "$home/empty.gam"
(cd / && "${player[@]}" TARNVIK_TEST_CLOSE_AFTER_MS=300 timeout 60 tarnvik "$home/empty.gam") ||
  fail "tarnvik FILE.gam ended with status $?"

step "apt-get remove tarnvik"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tarnvik >/dev/null
installed=0
if dpkg-query -W -f='${Status}' tarnvik 2>/dev/null | grep -q 'install ok installed'; then fail "still installed"; fi
left=$(grep -v '/$' "$out/paths" | while read -r path; do [ ! -e "$path" ] || echo "$path"; done)
[ -z "$left" ] || fail "left behind: $left"
for dir in /usr/share/tarnvik /usr/share/doc/tarnvik; do [ ! -e "$dir" ] || fail "left behind: $dir"; done
echo "package checks passed"
