#!/usr/bin/env bash
# Starts the program under a virtual X display with a small window manager, from a
# temporary copy beside a small word book, walks through every window with clicks
# and keys, and takes a screenshot of the screen at each step for a person to look
# at: BUILD/screenshots/NN-name.png (BUILD defaults to build).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
program="$build/app/mimi"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }

scripts/install-deps.sh xvfb openbox imagemagick xdotool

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

# A month of answers in the learning record: one to three tests a day of ten of the
# words, English to Japanese, getting better as the days go on.
english=(apple book cat dog egg fish go house ink juice key lemon moon night orange pen)
japanese=(りんご 本 猫 犬 卵 魚 行く 家 インク ジュース 鍵 レモン 月 夜 オレンジ ペン)
RANDOM=20261218
{
  echo "# mimi record 1"
  for day in $(seq 30 -1 1); do
    for test in $(seq $((RANDOM % 3 + 1))); do
      start=$(date -d "$day days ago 18:00" +%s)
      start=$((start + test * 3600))
      first=$((RANDOM % 16))
      for q in $(seq 0 9); do
        i=$(((first + q * 3) % 16))
        time=$(date -d "@$((start + q * 20))" +%Y-%m-%dT%H:%M:%S%:z)
        if [ $((RANDOM % 100)) -lt $((40 + (30 - day) * 2 - i)) ]; then
          printf '%s\tEJ\t%s\t%s\t%s\tright\n' "$time" "${english[$i]}" "${japanese[$i]}" "${japanese[$i]}"
        else
          printf '%s\tEJ\t%s\t%s\t%s\twrong\n' "$time" "${english[$i]}" "${japanese[$i]}" "x"
        fi
      done
    done
  done
} > "$work/mimi.record"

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
rm -f "$out"/*.png
shot() { import -window root "$out/$1.png"; echo "screenshot: $out/$1.png"; }
# The visible window whose title is $1, waiting a little for it to appear.
window() {
  for _ in $(seq 10); do
    id=$(xdotool search --onlyvisible --name "$1" | head -n 1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.3
  done
}
# Clicks at client point ($2, $3) of the window titled $1.
click() { xdotool mousemove --window "$(window "$1")" "$2" "$3" click 1; sleep 1; }
closeWindow() { id=$(window "$1"); [ -n "$id" ] && xdotool windowclose "$id"; sleep 0.5; }

# The plain text word book is kept as it was, and the program says where.
shot 01-main
# The notice stands over the main window without taking the focus; its OK closes it.
for id in $(xdotool search --onlyvisible --name "ミミズク帳"); do
  width=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ { split($2, size, "x"); print size[1] }')
  [ "${width:-0}" -lt 500 ] && xdotool windowactivate --sync "$id" key Return
done
sleep 0.5
xdotool type --delay 50 "zebra"; sleep 0.5
xdotool key Return; sleep 0.5
shot 02-ask-japanese
click "ミミズク帳" 467 82          # 検索・置換
shot 03-find-replace
closeWindow "置換"
click "ミミズク帳" 467 242         # Ver 情報
shot 04-about
xdotool key Return; sleep 0.5
click "ミミズク帳" 467 202         # ヘルプ
shot 05-help
closeWindow "ヘルプ"
click "ミミズク帳" 467 162         # 背景色
shot 06-colour
xdotool key Escape; sleep 0.5
click "ミミズク帳" 467 42          # テスト
shot 07-direction
click "出題形式の選択" 52 142      # スタート
shot 08-question
xdotool type --delay 50 "xx"; sleep 0.3
xdotool key Return; sleep 0.5
shot 09-verdict
for _ in $(seq 9); do xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.3; done
xdotool key Return; sleep 0.5
shot 10-result
xdotool key s; sleep 1
shot 11-record
closeWindow "学習の記録"
shot 12-back-to-main

kill -TERM "$mimi"
wait "$mimi" || true
echo "word book after SIGTERM:"; head -c 300 "$work/mimi.ttk"; echo
echo "settings:"; cat "$work/mimi.ini" 2>/dev/null | tr -d '\r' || true
