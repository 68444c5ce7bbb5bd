#!/usr/bin/env bash
# Starts the program under a virtual X display with a small window manager, from a
# temporary copy beside a small word book, and takes a screenshot of the screen for
# a person to look at: BUILD/screenshots/main.png (BUILD defaults to build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
program="$build/app/mimi"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v openbox >/dev/null || missing+=(openbox)
command -v import >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$program" "$work/mimi"
printf '%s\r\n' "apple_りんご" "book_本" "cat_猫" "dog_犬" "egg_卵" "fish_魚" "go_行く" \
  "house_家" "ink_インク" "juice_ジュース" "key_鍵" "lemon_レモン" "moon_月" "night_夜" \
  "orange_オレンジ" "pen_ペン" | iconv -f UTF-8 -t CP932 > "$work/mimi.ttk"

# Xvfb picks a free display and tells its number on a file descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
"$work/mimi" >"$work/mimi.log" 2>&1 &
mimi=$!
pids+=($mimi)
sleep 3

out="$build/screenshots"
mkdir -p "$out"
import -window root "$out/main.png"

kill -TERM "$mimi"
wait "$mimi" || true
echo "screenshot: $out/main.png"
echo "word book after SIGTERM:"; head -c 300 "$work/mimi.ttk"; echo
echo "settings:"; cat "$work/mimi.ini" 2>/dev/null | tr -d '\r' || true
