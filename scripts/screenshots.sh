#!/usr/bin/env bash
# Starts the program under a virtual X display with a small window manager, from a
# temporary copy beside a small word book, walks through every window with clicks
# and keys, and takes a screenshot of the screen at each step for a person to look
# at: BUILD/screenshots/NN-name.png (BUILD defaults to build). For a message box and
# the colour dialog it prints where their frames stand (xwininfo -frame) beside
# where the placement rule puts them. The screen is 1024x768 unless MIMI_SCREEN
# says another size (MIMI_SCREEN=1600x1200).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
screen="${MIMI_SCREEN:-1024x768}"
screenWidth="${screen%x*}"
screenHeight="${screen#*x}"
program="$build/app/mimi"
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }

scripts/install-deps.sh xvfb openbox imagemagick xdotool x11-utils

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
# words, English to Japanese, getting better as the days go on. MIMI_RECORD_DAYS=N
# makes it N days; 0 makes it three tests earlier today (a learner's first day).
english=(apple book cat dog egg fish go house ink juice key lemon moon night orange pen)
japanese=(りんご 本 猫 犬 卵 魚 行く 家 インク ジュース 鍵 レモン 月 夜 オレンジ ペン)
days="${MIMI_RECORD_DAYS:-30}"
RANDOM=20261218
{
  echo "# mimi record 1"
  for day in $(seq "$days" -1 1) $([ "$days" -eq 0 ] && echo 0); do
    tests=$((RANDOM % 3 + 1))
    [ "$day" -eq 0 ] && tests=3
    for test in $(seq $tests); do
      start=$(date -d "$day days ago 18:00" +%s)
      [ "$day" -eq 0 ] && start=$(($(date +%s) - 4 * 3600))
      start=$((start + test * 3600))
      first=$((RANDOM % 16))
      for q in $(seq 0 9); do
        i=$(((first + q * 3) % 16))
        time=$(date -d "@$((start + q * 20))" +%Y-%m-%dT%H:%M:%S%:z)
        if [ $((RANDOM % 100)) -lt $((40 + (days - day) * 2 - i)) ]; then
          printf '%s\tEJ\t%s\t%s\t%s\tright\n' "$time" "${english[$i]}" "${japanese[$i]}" "${japanese[$i]}"
        else
          printf '%s\tEJ\t%s\t%s\t%s\twrong\n' "$time" "${english[$i]}" "${japanese[$i]}" "x"
        fi
      done
    done
  done
} > "$work/mimi.record"

# Xvfb picks a free display and tells its number on a file descriptor.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
# Prints "x y width height" of the frame of client window $1: the window manager's
# window that holds it, its ancestor just below the root window.
frameGeometry() {
  local root frame=$1 parent
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root" ]; do
    frame=$parent
  done
  xwininfo -frame -id "$frame" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
# Prints where window $2 (named $1) stands by its frame and where the rule puts it on
# the screen: its frame centred ("centre") or a third of the way down
# ("third").
placement() {
  read -r x y w h < <(frameGeometry "$2")
  read -r cx cy < <(xwininfo -id "$2" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    END { print x, y }')
  echo "the $1: client area at $cx,$cy, frame $(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //') (left, right, top, bottom)"
  local ex=$(((screenWidth - w) / 2)) ey
  if [ "$3" = centre ]; then ey=$(((screenHeight - h) / 2)); else ey=$(((screenHeight - h) / 3)); fi
  local verdict=ok
  [ "$x" -eq "$ex" ] && [ "$y" -eq "$ey" ] || verdict=DIFFERS
  echo "placement of the $1: frame ${w}x${h} at $x,$y; the rule puts it at $ex,$ey: $verdict"
}

# Prints where window $2 (named $1) stands by its frame, and whether the frame lies
# wholly on the screen.
inside() {
  read -r x y w h < <(frameGeometry "$2")
  local verdict=ok
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screenWidth" ] && [ $((y + h)) -le "$screenHeight" ] || verdict="CUT OFF"
  echo "the $1: frame ${w}x${h} at $x,$y on the ${screen} screen: $verdict"
}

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
# Closed by its own key (Esc), so that the program can show it again.
xdotool windowactivate --sync "$(window "置換")" key Escape; sleep 0.5
click "ミミズク帳" 467 242         # Ver 情報
shot 04-about
xdotool key Return; sleep 0.5
click "ミミズク帳" 467 202         # ヘルプ
shot 05-help
closeWindow "ヘルプ"
click "ミミズク帳" 467 162         # 背景色
shot 06-colour
placement "colour dialog" "$(window "色の設定")" third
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
inside "record window" "$(window "学習の記録")"
closeWindow "学習の記録"
shot 12-back-to-main
# A message box: Find next of a text the word book does not hold.
main=$(window "ミミズク帳")
click "ミミズク帳" 467 82          # 検索・置換
xdotool type --delay 50 "owl"; xdotool key Return; sleep 1
box=""
for id in $(xdotool search --onlyvisible --name "^ミミズク帳$"); do [ "$id" != "$main" ] && box=$id; done
shot 13-message
[ -n "$box" ] && placement "message box" "$box" centre || echo "no message box was shown"
xdotool key Return; sleep 0.5
xdotool windowactivate --sync "$(window "置換")" key Escape; sleep 0.5

kill -TERM "$mimi"
wait "$mimi" || true
echo "word book after SIGTERM:"; head -c 300 "$work/mimi.ttk"; echo
echo "settings:"; cat "$work/mimi.ini" 2>/dev/null | tr -d '\r' || true
