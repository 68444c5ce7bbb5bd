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
  "share/doc/mimi/copyright"
  "share/doc/mimi/changelog.gz"
  "share/man/man1/mimi.1.gz"
  "share/man/ja/man1/mimi.1.gz"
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
grep -q 'MIT' <<<"$version" || fail "mimi --version names no licence: $version"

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

# The documents: the changelog and the manual pages compressed without a name or a
# time stamp (gzip -9n), the changelog the repository's CHANGELOG, the copyright in
# Debian's machine-readable format naming the MIT (Expat) licence.
source="$(dirname "$0")/../.."
for file in share/doc/mimi/changelog.gz share/man/man1/mimi.1.gz share/man/ja/man1/mimi.1.gz; do
  gzip -t "$usr/$file" 2>/dev/null || { fail "$file is no gzip file"; continue; }
  # The header's flags (byte 3) name no original file name, its time stamp (bytes 4-7) is 0.
  header="$(od -An -tx1 -j3 -N5 "$usr/$file" | tr -d ' \n')"
  [ "$header" = "0000000000" ] || fail "$file carries a name or time stamp: $header"
done
cmp -s <(gzip -dc "$usr/share/doc/mimi/changelog.gz") "$source/CHANGELOG" || fail "changelog.gz is not CHANGELOG"
copyright="$usr/share/doc/mimi/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format: $(head -n1 "$copyright")"
grep -qx 'License: Expat' "$copyright" || fail "copyright names no Expat (MIT) licence"

# The manual pages render without a warning, as lintian renders them, and say what
# the command line takes.
for page in share/man/man1/mimi.1.gz share/man/ja/man1/mimi.1.gz; do
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$usr/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/$page" 2>/dev/null)"
  for word in "--help" "--version" "mimi.ttk" "mimi.ini" ".record" "backups/" "XDG_DATA_HOME" "XDG_CONFIG_HOME"; do
    grep -qF -- "$word" <<<"$text" || fail "$page does not mention $word"
  done
done

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree checked: ${#expected[@]} files"
