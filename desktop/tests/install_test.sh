#!/usr/bin/env bash
# Installs the built program into a temporary folder (DESTDIR, prefix /usr) and
# checks the installed tree with the desktop's own validators:
#   install_test.sh BUILD_DIR APP_ID "ICON SIZES"
# A missing validator fails the test (scripts/install-deps.sh installs them).
set -uo pipefail
build="$1"
id="$2"
sizes="$3"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)"; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 \
  || { cat "$root.log"; rm -f "$root.log"; echo "FAIL: cmake --install"; exit 1; }
rm -f "$root.log"
usr="$root/usr"

# Exactly these files, nothing else (no test program, no library, no header).
expected=(
  "bin/mimi"
  "share/applications/$id.desktop"
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
)
for size in $sizes; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
want="$(printf '%s\n' "${expected[@]}" | sort)"
have="$(cd "$usr" && find . -type f -o -type l | sed 's|^\./||' | sort)"
[ "$have" = "$want" ] || fail "installed files differ from the expected list:
$(diff <(echo "$want") <(echo "$have"))"

# The program: an executable that answers --version.
[ -x "$usr/bin/mimi" ] || fail "bin/mimi is not executable"
version="$("$usr/bin/mimi" --version 2>&1)"
[[ "$version" =~ ^mimi\ [0-9]+\.[0-9]+ ]] || fail "mimi --version gave: $version"

# The desktop entry: clean for the validator, and it starts the program with a file.
desktop="$usr/share/applications/$id.desktop"
out="$(desktop-file-validate "$desktop" 2>&1)"; rc=$?
[ $rc -eq 0 ] && [ -z "$out" ] || fail "desktop-file-validate ($rc): $out"
entry() { grep -m1 "^$1=" "$desktop" | cut -d= -f2-; }
[ "$(entry Name)" = "ミミズク帳" ] || fail "Name=$(entry Name)"
[ "$(entry Exec)" = "mimi %f" ] || fail "Exec=$(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon)"
[ "$(entry Categories)" = "Education;Languages;" ] || fail "Categories=$(entry Categories)"
[ "$(entry MimeType)" = "application/x-mimi-wordbook;" ] || fail "MimeType=$(entry MimeType)"

# The icons: the SVG, and each PNG a square of its folder's size (the PNG header's
# width and height, big-endian at bytes 16 and 20).
svg="$usr/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg' "$svg" 2>/dev/null || fail "$id.svg is no SVG"
for size in $sizes; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || continue
  magic="$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')"
  width=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
  [ "$magic" = "89504e470d0a1a0a" ] && [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] \
    || fail "${size}x${size} icon: magic $magic, ${width}x${height}"
done

# The metainfo: clean for the validator (pedantic notes included), alone and with
# the installed tree (its launchable desktop entry and icon); it names the id.
metainfo="$usr/share/metainfo/$id.metainfo.xml"
out="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)"; rc=$?
[ $rc -eq 0 ] && [ "$out" = "✔ Validation was successful." ] || fail "appstreamcli validate ($rc): $out"
out="$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1)"; rc=$?
[ $rc -eq 0 ] && ! grep -qE '^[EWIP]:' <<<"$out" || fail "appstreamcli validate-tree ($rc): $out"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "metainfo does not launch $id.desktop"

# The MIME type: the shared MIME database built from the installed file maps *.ttk
# to the word book type.
mimeroot="$root/mime"
mkdir -p "$mimeroot/packages"
cp "$usr/share/mime/packages/$id.xml" "$mimeroot/packages/"
out="$(XDG_DATA_HOME="$root" update-mime-database "$mimeroot" 2>&1)" || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"
grep -qx '50:application/x-mimi-wordbook:\*\.ttk' "$mimeroot/globs2" 2>/dev/null \
  || fail "globs2 does not map *.ttk: $(cat "$mimeroot/globs2" 2>/dev/null)"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree checked: ${#expected[@]} files"
