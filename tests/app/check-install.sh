#!/usr/bin/env bash
# The game as cmake --install lays it out, checked as a player would meet it:
#   check-install.sh CMAKE BUILD_DIR ROOT
# installs the build into ROOT (made afresh) with the prefix /usr, checks the
# files, validates the desktop entry and the AppStream metadata, and runs the
# installed executable offscreen with a temporary HOME and no data beside it:
# the options, the first start, a start and close with the player's settings,
# the portable layout, and an unwritable folder beside the executable (as an
# ordinary user: when run by root, as nobody).
set -euo pipefail
cmake=$1 build=$2 root=$3
usr=$root/usr
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "cmake --install into $root"
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix /usr >/dev/null

step "installed files"
files=(bin/tarnvik bin/tarnvik-engine share/tarnvik/Docs/index.dat share/tarnvik/Docs/English.txt
       share/tarnvik/Tarnvik.ini share/tarnvik/variants.ini share/tarnvik/Pics/BackG.bmp
       share/applications/org.example.tarnvik.desktop share/mime/packages/tarnvik.xml
       share/metainfo/org.example.tarnvik.metainfo.xml share/icons/hicolor/scalable/apps/tarnvik.svg
       share/man/man6/tarnvik.6.gz share/man/man6/tarnvik-engine.6.gz share/doc/tarnvik/copyright
       share/doc/tarnvik/changelog.gz)
for i in $(seq 0 19); do files+=("share/tarnvik/Pics/$i.bmp"); done
for f in "${files[@]}"; do [ -f "$usr/$f" ] || fail "not installed: /usr/$f"; done
[ -x "$usr/bin/tarnvik" ] || fail "/usr/bin/tarnvik is not executable"
[ -x "$usr/bin/tarnvik-engine" ] || fail "/usr/bin/tarnvik-engine is not executable"
[ ! -e "$usr/bin/tarnvik-match" ] || fail "the match runner is installed"
for size in 16 22 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/tarnvik.png
  file -b "$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$png")"
done
[ "$(ls -A "$root")" = usr ] || fail "installed outside /usr: $(ls -A "$root")"
[ ! -e "$usr/share/tarnvik/Replays" ] || fail "a Replays folder under the prefix"
zcat "$usr/share/man/man6/tarnvik.6.gz" | grep -q '^\.TH TARNVIK 6 ' || fail "tarnvik.6 is not a section 6 page"

step "desktop-file-validate, appstreamcli validate"
desktop-file-validate "$usr/share/applications/org.example.tarnvik.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/org.example.tarnvik.metainfo.xml"

work=$(mktemp -d)
chmod 755 "$work"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
tree_before=$(cd "$root" && find . -printf '%p %s %m %T@\n' | sort)

export QT_QPA_PLATFORM=offscreen
unset XDG_CONFIG_HOME XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY
# A sanitizer's suppressions must be readable by the ordinary user too.
if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]*) ]]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  chmod 644 "$work/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}
fi

# run_game HOME EXECUTABLE [VARIABLE=VALUE...]: starts the game, which closes
# its window as the close button would after 300 ms; fails unless it ends with 0.
run_game() {
  local home=$1 exe=$2
  shift 2
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  env HOME="$home" XDG_RUNTIME_DIR="$home/runtime" TARNVIK_TEST_CLOSE_AFTER_MS=300 "$@" \
    timeout 60 "$exe" || fail "$exe ended with status $?"
  rm -rf "$home/runtime"
}
# The files under a folder, one a line.
files_under() { (cd "$1" && find . -type f | sort); }

defaults=$(printf '%s\r\n' -1 -1 0 0 0 -1)
written=$(printf '%s\r\n' 0 16777215 0 0 0 65280 '' 12 7 1 0 0 0 4 5)

step "options"
out=$(env -u QT_QPA_PLATFORM "$usr/bin/tarnvik" --version) || fail "--version: status $?"
[[ $out =~ ^tarnvik\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"
env -u QT_QPA_PLATFORM "$usr/bin/tarnvik" --help | grep -q '^Usage: tarnvik' || fail "--help"
status=0
env -u QT_QPA_PLATFORM "$usr/bin/tarnvik" --no-such-option >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with status $status"
[ ! -s "$work/out" ] || fail "an unknown option printed on standard output"
grep -q "Try 'tarnvik --help'" "$work/err" || fail "no help hint: $(cat "$work/err")"

step "first start: the settings come from the shipped defaults"
home=$work/home-installed
mkdir -p "$home"
run_game "$home" "$usr/bin/tarnvik"
[ "$(files_under "$home")" = "./.config/tarnvik/Tarnvik.ini" ] || fail "files in HOME: $(files_under "$home")"
cmp -s "$home/.config/tarnvik/Tarnvik.ini" "$usr/share/tarnvik/Tarnvik.ini" || fail "settings differ from the defaults"

step "a start with the player's settings, closed normally, rewrites them"
printf '%s' "$defaults" >"$home/.config/tarnvik/Tarnvik.ini"
run_game "$home" "$usr/bin/tarnvik"
[ "$(cat "$home/.config/tarnvik/Tarnvik.ini")" = "$written" ] || fail "settings not rewritten at close"

step "XDG_CONFIG_HOME is honoured, an empty XDG_DATA_HOME ignored"
run_game "$home" "$usr/bin/tarnvik" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME=
cmp -s "$work/config/tarnvik/Tarnvik.ini" "$usr/share/tarnvik/Tarnvik.ini" || fail "no settings in XDG_CONFIG_HOME"

step "portable layout: settings beside the executable, nothing in HOME"
portable=$work/portable
mkdir -p "$portable"
cp -r "$usr/share/tarnvik/Docs" "$usr/share/tarnvik/Pics" "$usr/bin/tarnvik" "$portable/"
printf '%s' "$defaults" >"$portable/Tarnvik.ini"
home=$work/home-portable
mkdir -p "$home"
run_game "$home" "$portable/tarnvik"
[ "$(cat "$portable/Tarnvik.ini")" = "$written" ] || fail "portable settings not rewritten"
[ -z "$(files_under "$home")" ] || fail "the portable game wrote into HOME: $(files_under "$home")"

step "an unwritable folder beside the executable falls back to the player's folders"
printf '%s' "$defaults" >"$portable/Tarnvik.ini"
chmod 555 "$portable"
home=$work/home-fallback
mkdir -p "$home"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chown "$(id -u nobody):$(id -g nobody)" "$home"
  as_player=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi
"${as_player[@]}" bash -c "$(declare -f fail run_game); run_game '$home' '$portable/tarnvik'"
[ "$(cat "$portable/Tarnvik.ini")" = "$defaults" ] || fail "the unwritable folder's settings were changed"
[ "$(cat "$home/.config/tarnvik/Tarnvik.ini")" = "$written" ] || fail "no settings in the player's folder"
chmod 755 "$portable"

step "nothing was written under the prefix"
[ "$(cd "$root" && find . -printf '%p %s %m %T@\n' | sort)" = "$tree_before" ] || fail "the installed tree changed"
echo "install checks passed"
