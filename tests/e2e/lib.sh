# Helpers for end-to-end tests: a fresh copy of the sample data set, a virtual X display, and the
# real program started in it.
set -euo pipefail

E2E_BUILD=$(cd "${1:?usage: test.sh BUILD_DIR [PROGRAM]}" && pwd)
# The program under test: the build's game, or another of its programs named second (the
# DirectDraw renderer's, dravolen-ddraw).
E2E_GAME="$E2E_BUILD/${2:-dravolen}"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/dravolen-e2e-XXXXXX")
E2E_XVFB_PID=""

# A picture asked of a window that has gone (its program ended) can keep `import` waiting for
# ever: each picture is given 20 seconds, so that a test fails instead of hanging.
import() { timeout 20 import "$@"; }

# E2E_KEEP=1 keeps the work folder, with a last screenshot of a failing run, for a look afterwards.
e2e_cleanup() {
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$E2E_XVFB_PID" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  if [ "${E2E_KEEP:-0}" = 1 ]; then echo "work folder kept: $E2E_WORK" >&2; else rm -rf "$E2E_WORK"; fi
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  if [ "${E2E_KEEP:-0}" = 1 ] && [ -n "${WIN:-}" ]; then
    import -window "$WIN" "$E2E_WORK/failed.png" 2>/dev/null || true
  fi
  exit 1
}

# Puts the sample data set into a folder (the work folder by default): a working copy of the one
# the build wrote for the tests when that is newer than the tool (its pictures linked, every
# other file copied), else written anew.
e2e_sample() {
  local dest=${1:-$E2E_WORK}
  if [ -f "$E2E_BUILD/test-sample.stamp" ] &&
     [ "$E2E_BUILD/test-sample.stamp" -nt "$E2E_BUILD/dravolen-sampledata" ]; then
    "$E2E_BUILD/dravolen-sampledata" --mirror "$E2E_BUILD/test-sample" "$dest" ||
      e2e_fail "sample data copy"
  else
    "$E2E_BUILD/dravolen-sampledata" "$dest" || e2e_fail "sample data"
  fi
}

# Options, Gameplay, Auto save switched on in the player's own settings, his copy of the options
# file the set ships (whose last byte is the switch), as the options dialog leaves it.
e2e_auto_save_on() {
  local shipped="$E2E_WORK/Brask/data/cmn/cmn_data_option_settings.opt"
  local copy="$E2E_WORK/Brask/data/cmn/profile1/cmn_data_option_settings.opt"
  [ -f "$shipped" ] || e2e_fail "no options file in the sample set"
  mkdir -p "$(dirname "$copy")" && cp "$shipped" "$copy" || e2e_fail "no copy of the options file"
  printf '\001' | dd of="$copy" bs=1 seek=$(($(stat -c %s "$copy") - 1)) conv=notrunc 2>/dev/null
}

# Starts Xvfb on a free display number and exports DISPLAY. The screen is 1280 x 1024 unless a
# size (WxHxDEPTH) is given: the battle takes its window to the display's mode and lays its screen
# out for it, so a test that clicks the battle's interface where a 1024 x 768 screen has it gives
# the display that size. The server
# picks the number itself and tells it once it takes connections, so tests that run side by side
# never share a display.
e2e_start_display() {
  local screen=${1:-1280x1024x24} n="" attempt
  # Two servers started at one moment may pick the same number, and one of them then ends:
  # that one is started again. A loaded machine may take a while to bring one up.
  for attempt in 1 2 3 4 5; do
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$E2E_WORK/display.txt" >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    for _ in $(seq 1 300); do
      n=$(head -1 "$E2E_WORK/display.txt" 2>/dev/null || true)
      [ -n "$n" ] && { export DISPLAY=":$n"; unset SDL_VIDEODRIVER; e2e_display_answers; return 0; }
      kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    sleep "0.$((RANDOM % 9 + 1))"
  done
  e2e_fail "no Xvfb display"
}

# Waits up to 30 seconds until the display of DISPLAY (or the one given) takes clients: a game
# that cannot open it starts without a window (on its offscreen video driver).
e2e_display_answers() {
  local display=${1:-$DISPLAY} end=$((SECONDS + 30))
  until DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the display $display takes no clients"
    sleep 0.1
  done
}

# Runs the game in the work folder with the given arguments, with a time limit in seconds;
# sets E2E_RC to its exit code.
e2e_run() {
  local limit=$1; shift
  set +e
  (cd "$E2E_WORK" && timeout "$limit" "$E2E_GAME" "$@")
  E2E_RC=$?
  set -e
}

# The colour "r,g,b" of the pixel at (x, y) of the window; nothing when the window cannot be read
# (it has gone with its program), so that a caller tells what it was waiting for.
e2e_pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' || true
}

# Waits until the pixel at (x, y) of the window has (or, with "not", no longer has) the colour;
# fails after the time limit in seconds. The screens of the game move by themselves, so a test
# waits for what it needs to see rather than for a fixed time.
e2e_wait_pixel() {
  local win=$1 x=$2 y=$3 how=$4 colour=$5 limit=${6:-20}
  local end=$((SECONDS + limit)) now
  while [ "$SECONDS" -lt "$end" ]; do
    now=$(e2e_pixel "$win" "$x" "$y")
    if [ "$how" = is ] && [ "$now" = "$colour" ]; then return 0; fi
    if [ "$how" = not ] && [ -n "$now" ] && [ "$now" != "$colour" ]; then return 0; fi
    if [ -z "$now" ] && [ -n "${GAME_PID:-}" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
      e2e_fail "the program ended, its window gone, while pixel ($x, $y) was awaited ($how $colour)"
    fi
    sleep 0.2
  done
  e2e_fail "pixel ($x, $y) stayed ${now:-unreadable}, waiting for $how $colour"
}

# The common start of a test: the sample data set, the virtual display (of the given size, see
# e2e_start_display) and message boxes written to the log instead of waiting for a click.
e2e_setup() {
  e2e_sample
  e2e_start_display "$@"
  export DRAVOLEN_MESSAGE_BOXES=log
}

# Starts a program of the build in the background in the work folder, with a time limit in
# seconds and the given arguments; sets GAME_PID. Redirect the call's output to keep the
# program's.
e2e_start() {
  local limit=$1; shift
  (cd "$E2E_WORK" && exec timeout "$limit" "$@") &
  GAME_PID=$!
}

# Waits up to the given seconds for the program's window to show; sets WIN. The failure names
# the window (the game's unless said otherwise). The window's title is the build's variant's
# unless E2E_WINDOW_NAME names another.
e2e_wait_window() {
  local limit=$1 what=${2:-game}
  WIN=""
  local rc
  for _ in $(seq 1 $((limit * 20))); do
    WIN=$(xdotool search --name "${E2E_WINDOW_NAME:-Velmar}" 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && return 0
    # A program that has ended shows no window: its exit code tells why at once.
    if [ -n "${GAME_PID:-}" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e
      wait "$GAME_PID"
      rc=$?
      set -e
      e2e_fail "no $what window: the program ended with exit code $rc"
    fi
    sleep 0.05
  done
  if DISPLAY=$DISPLAY xdotool getdisplaygeometry >/dev/null 2>&1; then
    e2e_fail "no $what window (the display takes clients); the program's log: $(grep -m 3 -i "display\|window\|video" "$E2E_WORK/result.txt" 2>/dev/null | tr '\n' ' ')"
  fi
  e2e_fail "no $what window (the display $DISPLAY takes no clients)"
}

# Starts the game in a window with a time limit in seconds, waits up to 60 seconds (or the second
# number) for its window and gives that the keyboard.
e2e_start_game() {
  e2e_start "$1" "$E2E_GAME" -win
  e2e_wait_window "${2:-60}"
  xdotool windowfocus "$WIN" 2>/dev/null || true
}

# As e2e_start_game, with the wall clock the game reads stopped at one moment; the monotonic
# clock its frames run on goes on.
e2e_start_game_frozen() {
  e2e_start "$1" faketime -m -f --exclude-monotonic "2026-01-01 00:00:00" "$E2E_GAME" -win
  e2e_wait_window "${2:-60}"
  xdotool windowfocus "$WIN" 2>/dev/null || true
}

# Fails when the game has ended.
e2e_alive() { kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended early"; }

# Picture of the window, kept as NAME.bmp in the work folder; fails when it shows fewer than the
# given number of colours.
e2e_shot() {
  e2e_grab "$1"
  e2e_colourful "$1" "$2"
}
# Picture of the window as NAME.bmp, unchecked (for the loops that wait for a picture).
e2e_grab() { import -window "$WIN" "$E2E_WORK/$1.bmp" || e2e_fail "no screenshot $1"; }
# Fails when the screenshot NAME shows fewer than the given number of colours.
e2e_colourful() {
  local colours
  colours=$(convert "$E2E_WORK/$1.bmp" -format "%k" info:)
  [ "$colours" -ge "$2" ] || e2e_fail "the $1 screenshot is blank ($colours colours)"
}

# Fails when two screenshots show the same picture.
e2e_differ() { ! cmp -s "$E2E_WORK/$1.bmp" "$E2E_WORK/$2.bmp" || e2e_fail "$2 looks like $1"; }

# Screenshots NAME until one differs from the screenshot BEFORE (a slow frame may lag behind a key
# or a click); fails after the time limit in seconds (15 unless given).
e2e_changed() {
  local name=$1 before=$2 limit=${3:-15}
  local end=$((SECONDS + limit))
  while :; do
    e2e_grab "$name"
    cmp -s "$E2E_WORK/$name.bmp" "$E2E_WORK/$before.bmp" || break
    e2e_alive
    [ "$SECONDS" -lt "$end" ] || e2e_fail "$name still looks like $before after ${limit}s"
    sleep 0.1
  done
  e2e_colourful "$name" 500
}

# Waits until the file has a line that matches the extended regular expression; fails after the
# time limit in seconds, naming WHAT the line stands for. Fails early when the game has ended,
# unless a fifth argument (any word) says that it may.
e2e_wait_line() { e2e_wait_lines "$1" "$2" 1 "${@:3}"; }

# The same for at least COUNT such lines: FILE PATTERN COUNT LIMIT WHAT [MAY_END]. A log that
# already holds earlier lines of the kind waits for the next one this way.
e2e_wait_lines() {
  local file=$1 pattern=$2 count=$3 limit=$4 what=$5 may_end=${6:-}
  local end=$((SECONDS + limit))
  until [ "$(grep -c -E "$pattern" "$file" 2>/dev/null)" -ge "$count" ] 2>/dev/null; do
    if [ -z "$may_end" ] && [ -n "${GAME_PID:-}" ] && ! kill -0 "$GAME_PID" 2>/dev/null; then
      [ "$(grep -c -E "$pattern" "$file" 2>/dev/null)" -ge "$count" ] 2>/dev/null && return 0
      e2e_fail "the game ended before $what"
    fi
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no $what after ${limit}s"
    sleep 0.1
  done
}

# A left click at (x, y) of the window; fails, saying so, when the window has gone.
e2e_click() {
  xdotool mousemove --window "$WIN" "$1" "$2" sleep 0.1 click 1 2>/dev/null ||
    e2e_fail "no click at ($1, $2): the window has gone$(kill -0 "${GAME_PID:-}" 2>/dev/null || echo ", the program has ended")"
}

# Waits (up to 20 seconds, or the given number) until the main menu is up and its buttons have
# come to rest: the menu's sky at (20, 20), the dark gold line four pixels inside the normal cell
# of the last button (colours of the sample pictures), and the column of buttons unchanged in
# three screenshots.
e2e_menu_ready() {
  e2e_wait_pixel "$WIN" 20 20 is 19,17,37 "${1:-20}"
  e2e_wait_pixel "$WIN" 332 654 is 112,80,30
  e2e_part_settled menu_rest 320x300+318+380 15 "the main menu's buttons"
}

# From the main menu at rest, Load slides the saved slots in, and once their list has come to
# rest a double click on the panel of slot N (1 the first; the panels stand 80 pixels apart)
# enters its campaign. Returns when the double click is given; the map follows.
e2e_load_slot() {
  local n=$1 list=600x200+100+60
  e2e_click 478 $((390 + 48 + 24))   # Load, the menu's second button
  e2e_wait_pixel "$WIN" 888 609 is 112,80,30
  e2e_shot slots 300
  convert "$E2E_WORK/slots.bmp" -crop "$list" +repage "$E2E_WORK/slots_before.bmp"
  local settled=""
  for _ in $(seq 1 75); do
    sleep 0.2
    e2e_shot slots 300
    convert "$E2E_WORK/slots.bmp" -crop "$list" +repage "$E2E_WORK/slots_part.bmp"
    cmp -s "$E2E_WORK/slots_part.bmp" "$E2E_WORK/slots_before.bmp" && { settled=1; break; }
    mv "$E2E_WORK/slots_part.bmp" "$E2E_WORK/slots_before.bmp"
    e2e_alive
  done
  [ -n "$settled" ] || e2e_fail "the saved slots do not come to rest"
  e2e_alive
  xdotool mousemove --window "$WIN" 400 $((110 + 80 * (n - 1))) sleep 0.1 click --repeat 2 --delay 80 1
}

# The battle in the game's window: the build's test program that starts the game's shell with
# the battle first, on the script's SETUP record and SEED, with a time limit in seconds, the given
# milliseconds per frame (0: as fast as they are drawn) and any further arguments. Its debug dump
# (every 100 frames) goes to DUMP, its output to game_out.txt in the work folder; sets WIN.
e2e_start_battle() {
  local limit=$1 frame_ms=$2; shift 2
  DUMP="$E2E_WORK/battle_dump.txt"
  e2e_start "$limit" "$E2E_BUILD/tests/dravolen-battlewindow" -win --setup "$SETUP" --seed "$SEED" \
    --frame-ms "$frame_ms" --dump battle_dump.txt "$@" >"$E2E_WORK/game_out.txt"
  e2e_wait_window 60 battle
  xdotool windowfocus "$WIN" 2>/dev/null || true
}

# The area CROP (WxH+X+Y) of a picture shows at least MIN_COLOURS colours and MIN_EDGES per mille
# of edge pixels, or WHAT fails. Sets COLOURS and EDGES. e2e_look_ok says the same by its status
# and sets LOOK_WRONG to what is wrong.
e2e_look_ok() {
  local image=$1 crop=$2 min_colours=$3 min_edges=$4 what=$5
  LOOK_WRONG=""
  convert "$image" -crop "$crop" +repage "$E2E_WORK/look_area.png"
  COLOURS=$(convert "$E2E_WORK/look_area.png" -format "%k" info:)
  EDGES=$(convert "$E2E_WORK/look_area.png" -colorspace Gray -edge 1 -threshold 6% \
    -format "%[fx:int(1000*mean)]" info:)
  if [ "$COLOURS" -lt "$min_colours" ]; then LOOK_WRONG="$what looks flat ($COLOURS colours)"
  elif [ "$EDGES" -lt "$min_edges" ]; then LOOK_WRONG="$what has few edges ($EDGES per mille)"; fi
  [ -z "$LOOK_WRONG" ]
}
e2e_look() { e2e_look_ok "$@" || e2e_fail "$LOOK_WRONG"; }

# The headless battle of SETUP and SEED up to the last frame the window dumped, its digests every
# 100 frames: all its lines in tool_all.txt, the digest lines alone in tool_lines.txt.
e2e_headless_battle() {
  local last
  last=$(sed -E -n 's/^frame=([0-9]+) .*/\1/p' "$DUMP" | sort -n | uniq | tail -1)
  "$E2E_BUILD/dravolen-battle" --data "$E2E_WORK" --setup "$SETUP" --seed "$SEED" \
    --frames "$last" --every 100 >"$E2E_WORK/tool_all.txt"
  grep -v -E "^(outcome|frame=[0-9]+ result\.)" "$E2E_WORK/tool_all.txt" >"$E2E_WORK/tool_lines.txt"
}

# Waits up to a minute until the battle runs (its dump holds frame 100); false if it does not.
e2e_battle_runs() {
  for _ in $(seq 1 600); do
    grep -q "^frame=100 " "$DUMP" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to the given seconds for the battle's outcome (an army has no division left to fight),
# then leaves the battle through its end dialog: its second option (leave), then its button; or,
# with "end" as the second argument, its first option (go on watching), its button, and then the
# End button that the battle shows at the top right. Sets E2E_RC to the program's exit code.
# Where the dialog of the 1024 x 768 window puts its options (round marks left of their texts) and its
# OK button (a point left of its centred word), and the colours of that button and of the middle
# of a chosen option's mark:
E2E_END_OPTIONS_Y=379
E2E_END_WATCH_X=387
E2E_END_LEAVE_X=512
E2E_END_OK_X=417
E2E_END_OK_Y=545
E2E_END_OK=214,178,90
E2E_END_CHOSEN=255,231,148  # the middle of the round mark of the option chosen (the first at first)
# The dialog's two options with their texts, inside its frame (which spans x 221..623 of the
# 1024 x 768 window): the battle going on beside the dialog does not move in this area. Printed as
# a crop WxH+X+Y for the offset DX DY of the window (0 0 unless given, see e2e_end_dialog_in).
e2e_end_options_area() { echo "240x60+$((360 + ${1:-0}))+$((350 + ${2:-0}))"; }
# Waits for the battle program, which quits once the battle has asked for the next mode; sets
# E2E_RC to its exit code.
e2e_battle_exit() {
  set +e
  wait "$GAME_PID"
  E2E_RC=$?
  set -e
}
# In a window larger than 1024 x 768 the end dialog's options and button stand as far from the
# bottom right corner as in the 1024 x 768 window: e2e_end_dialog_in W H sets that offset for
# e2e_end_dialog_up (the dialog shows its button) and e2e_leave_by_end_dialog (its leave option,
# then its button).
E2E_END_DX=0
E2E_END_DY=0
e2e_end_dialog_in() { E2E_END_DX=$(($1 - 1024)); E2E_END_DY=$(($2 - 768)); }
e2e_end_dialog_up() {
  [ "$(e2e_pixel "$WIN" $((E2E_END_OK_X + E2E_END_DX)) $((E2E_END_OK_Y + E2E_END_DY)))" = "$E2E_END_OK" ]
}
# The beaten army may walk off the field while the dialog stands, and the battle end by itself:
# once the dialog has gone there is nothing left to choose.
e2e_leave_by_end_dialog() {
  local dx=$E2E_END_DX dy=$E2E_END_DY
  local x=$((E2E_END_LEAVE_X + dx)) y=$((E2E_END_OPTIONS_Y + dy))
  e2e_part_settled end_dialog "$(e2e_end_options_area "$dx" "$dy")" 15 "the end dialog's options"
  e2e_shot end_dialog 500
  e2e_end_dialog_up || return 0
  e2e_click "$x" "$y"
  local end=$((SECONDS + 15))
  until [ "$(e2e_pixel "$WIN" "$x" "$y")" = "$E2E_END_CHOSEN" ]; do
    e2e_end_dialog_up || return 0
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the end dialog's leave option at ($x, $y) is not chosen after 15 s"
    e2e_alive
    sleep 0.2
  done
  e2e_click $((E2E_END_OK_X + dx)) $((E2E_END_OK_Y + dy))
}
e2e_battle_leave() {
  local limit=$1 how=${2:-leave}
  local outcome="^frame=[0-9]+ army\[[0-9]\]\.noActiveDivisions=1$"
  # A beaten army that withdraws off the field whole ends the battle with divisions still active:
  # the battle then asks for the next mode by itself, with no outcome line in the dump.
  local end=$((SECONDS + limit))
  until grep -q -E "$outcome" "$DUMP" 2>/dev/null; do
    if grep -q "^mode change: " "$E2E_WORK/game_out.txt" 2>/dev/null; then
      echo "the battle ended by itself (an army left the field) before an army had no division left"
      e2e_battle_exit
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no outcome of the battle in its dump after ${limit}s"
    e2e_alive
    sleep 0.1
  done
  # The dialog opens once the outcome has stood on the field for 15 s (of the game's clock, which
  # a busy machine may let pass more slowly than the dump's frames). The beaten army walking off
  # the field ends the battle by itself, which at the fastest frames may come first: Page Down
  # sets the longest frame time (it stops at its end), so that the dialog comes while the battle
  # stands.
  for _ in $(seq 1 15); do xdotool key Next 2>/dev/null || true; done
  # On a busy machine the army may still leave first: the battle then ends by itself and asks for
  # the next mode before any dialog shows.
  local end=$((SECONDS + 90))
  until [ "$(e2e_pixel "$WIN" "$E2E_END_OK_X" "$E2E_END_OK_Y")" = "$E2E_END_OK" ]; do
    if grep -q "^mode change: " "$E2E_WORK/game_out.txt" 2>/dev/null; then
      echo "the battle ended by itself before its end dialog showed"
      e2e_battle_exit
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no end dialog within 90 s of the outcome"
    e2e_alive
    sleep 0.2
  done
  e2e_part_settled end_dialog "$(e2e_end_options_area)" 15 "the end dialog's options"
  local option_x=$E2E_END_LEAVE_X
  [ "$how" = end ] && option_x=$E2E_END_WATCH_X
  e2e_click "$option_x" "$E2E_END_OPTIONS_Y"
  e2e_wait_pixel "$WIN" "$option_x" "$E2E_END_OPTIONS_Y" is "$E2E_END_CHOSEN" 15
  # The window goes as soon as the battle has asked for the next mode, so a look may find it
  # gone: the program's output tells.
  e2e_click "$E2E_END_OK_X" "$E2E_END_OK_Y"
  if [ "$how" = end ]; then
    # The dialog gone, the End button (the light top edge of its picture at (922, 100)) ends the
    # battle.
    e2e_wait_pixel "$WIN" "$E2E_END_OK_X" "$E2E_END_OK_Y" not "$E2E_END_OK" 15
    e2e_wait_pixel "$WIN" 922 100 is 99,93,99 15
    e2e_click 940 112
  fi
  e2e_wait_line "$E2E_WORK/game_out.txt" "^mode change: " 30 "mode change after the end dialog" ended-ok
  e2e_battle_exit
}

# From the main menu at rest, its Exit button (the last) leads to the farewell screen, whose
# stone shows at (20, 20); any key there ends the game. Sets E2E_RC to its exit code.
e2e_menu_exit() {
  e2e_click 478 654
  e2e_wait_pixel "$WIN" 20 20 is 43,42,40
  xdotool key space
  set +e
  wait "$GAME_PID"
  E2E_RC=$?
  set -e
}

# The pause menu's buttons and the question's Yes, at rest, in the screenshot NAME: the dark gold
# line inside the Main menu button and the Yes button left of its word, and the area around each
# unchanged in three screenshots.
E2E_BUTTON=112,80,30
e2e_pause_menu_ready() {
  e2e_wait_pixel "$WIN" 701 370 is "$E2E_BUTTON" 20
  e2e_part_settled "$1" 300x300+750+250 15 "the pause menu"
}
e2e_question_ready() {
  e2e_wait_pixel "$WIN" 560 483 is "$E2E_YES_BUTTON" 20
  e2e_part_settled "$1" 300x120+440+430 15 "the question"
}
# The options dialog at rest in the screenshot NAME: the dark gold line inside its return button at
# the right edge, and the whole window unchanged in three screenshots.
e2e_options_ready() {
  e2e_wait_pixel "$WIN" 888 668 is "$E2E_BUTTON" 20
  e2e_part_settled "$1" all 15 "the options dialog"
}

# From the campaign map at rest back to the main menu, as a player leaves: Esc opens the pause
# menu, which must change the screenshot BEFORE (it is kept as pause.bmp), Main menu asks whether
# to leave and Yes brings the main menu.
e2e_campaign_to_menu() {
  xdotool key Escape
  e2e_changed pause "$1"
  e2e_pause_menu_ready pause
  e2e_click 900 370               # Main menu
  e2e_question_ready leave
  e2e_click 586 484               # Yes
  e2e_menu_ready 60
  e2e_alive
}
# The same and out: the menu's Exit ends the game. Fails unless the game ended with exit code 0
# and no screen on the way was missing.
e2e_leave_campaign() {
  e2e_campaign_to_menu "$1"
  e2e_menu_exit                   # Exit: the farewell screen
  [ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
  if [ -f "$E2E_WORK/result.txt" ] && grep -q 'Invalid Mode specified' "$E2E_WORK/result.txt"; then
    e2e_fail "a screen on the way was missing"
  fi
}

# From the logo film to the deployment screen of the quick battle, as a player goes: Esc ends the
# film, the menu's picture is kept as menu.bmp, Ctrl+L opens the hidden number prompt, and the
# battle's number (12 unless given) and Enter start the quick battle. Returns once the deployment
# screen shows its first-time help on the parchment picture; a refused set-up would have slid the
# menu back in.
# The game's window has the size WxH, or WHAT fails.
e2e_window_size() {
  local want=$1 what=$2 size
  size=$(xdotool getwindowgeometry "$WIN" 2>/dev/null | awk '/Geometry:/ { print $2 }' || true)
  [ "$size" = "$want" ] || e2e_fail "$what is ${size:-unknown (no window)}, not $want"
}

e2e_quick_battle_deployment() {
  xdotool key Escape
  e2e_menu_ready
  e2e_alive
  e2e_shot menu 5000
  xdotool key ctrl+l
  # The prompt's frame has come to rest below its text box (whose caret blinks).
  e2e_part_changed prompt menu 600x380+212+170
  e2e_part_settled prompt 600x230+212+275 15 "the number prompt"
  e2e_alive
  xdotool type --delay 100 "${1:-12}"
  xdotool key Return
  e2e_wait_pixel "$WIN" 20 20 not 19,17,37 60
  e2e_wait_pixel "$WIN" 500 400 is 208,186,137 30
  e2e_part_settled deployment_help "$E2E_HELP_AREA" 15 "the deployment's help"
  e2e_alive
}

# From the deployment screen with its first-time help at rest into the battle, as a player goes:
# a click closes the help, Deploy places the army (the screenshot deployed.bmp must differ from
# deployment_bare.bmp, the screen without the help) and Enter starts the battle, whose first-time
# help a click closes. Returns once the battle's screen shows (its mini-map frame at (20, 20)) in
# the window of the display's size and the help has gone. The battle's help stands in the middle
# of that window: at (628, 528) in a 1280 x 1024 one.
e2e_deploy_into_battle() {
  local battle=107,69,41 battle_help=219,199,153 width height dx dy
  read -r width height <<<"$(xdotool getdisplaygeometry)"
  dx=$(((width - 1024) / 2)) dy=$(((height - 768) / 2))
  # The first-time help, when it stands there (the options record may say it was shown).
  if [ "$(e2e_pixel "$WIN" 500 400)" = 208,186,137 ]; then
    e2e_click 500 400
    e2e_wait_pixel "$WIN" 500 400 not 208,186,137 15
  fi
  e2e_part_settled deployment_bare all 15 "the deployment screen"
  e2e_shot deployment_bare 1000
  e2e_click 872 162               # Deploy: the divisions take their places
  e2e_changed deployed deployment_bare
  e2e_part_settled deployed all 15 "the deployed army"
  xdotool key Return              # the battle, with its first-time help over the loading picture
  e2e_wait_pixel "$WIN" $((500 + dx)) $((400 + dy)) is "$battle_help" 90
  e2e_part_settled battle_help "780x540+$((120 + dx))+$((100 + dy))" 15 "the battle's help"
  e2e_click 500 400               # closes the help
  e2e_wait_pixel "$WIN" 20 20 is "$battle" 60
  e2e_wait_pixel "$WIN" $((500 + dx)) $((400 + dy)) not "$battle_help" 15
}

# Waits up to the given seconds until the window has the size WxH; fails naming WHAT.
e2e_wait_window_size() {
  local want=$1 limit=$2 what=$3 size=""
  local end=$((SECONDS + limit))
  while :; do
    size=$(xdotool getwindowgeometry "$WIN" 2>/dev/null | awk '/Geometry:/ { print $2 }' || true)
    [ "$size" = "$want" ] && return 0
    [ "$SECONDS" -lt "$end" ] || e2e_fail "$what is $size, not $want, after ${limit}s"
    e2e_alive
    sleep 0.2
  done
}

# The campaign map's dialogs stand in a gold frame from (213, 171); a pixel of its left edge,
# brighter than any ground of the map, tells that one is up. Questions carry Yes and No below
# their text (the Yes button left of its centred word where it stands).
E2E_YES_BUTTON=214,176,88
e2e_dialog_up() {
  local r g
  IFS=, read -r r g _ <<<"$(e2e_pixel "$WIN" 216 400)"
  [ "${r:-0}" -ge 240 ] && [ "${g:-0}" -ge 200 ]
}
e2e_is_question() { [ "$(e2e_pixel "$WIN" 560 483)" = "$E2E_YES_BUTTON" ]; }
# Turns the dialog over the map away as a player would: a question with N, anything else with a
# click at (x, y) inside it. Returns once the inside of the frame has changed, or once the
# function named third (if any) says so; fails after about 15 seconds. A key or click that left
# the dialog standing for a third of that is given again, as a player would.
e2e_dismiss() {
  local x=$1 y=$2 done_when=${3:-false} i
  e2e_shot dismiss 500
  convert "$E2E_WORK/dismiss.bmp" -crop 580x280+222+182 +repage "$E2E_WORK/dismiss_area.bmp"
  for i in $(seq 1 75); do
    if [ $((i % 25)) = 1 ]; then
      if e2e_is_question; then xdotool key n; else e2e_click "$x" "$y"; fi
    fi
    e2e_shot dismissed 500
    convert "$E2E_WORK/dismissed.bmp" -crop 580x280+222+182 +repage "$E2E_WORK/dismissed_area.bmp"
    cmp -s "$E2E_WORK/dismiss_area.bmp" "$E2E_WORK/dismissed_area.bmp" || return 0
    "$done_when" && return 0
    e2e_alive
    sleep 0.2
  done
  if e2e_is_question; then e2e_fail "the question over the map stayed"; fi
  e2e_fail "the dialog over the map stayed (no question: its frame's pixel at (400, 400) is $(e2e_pixel "$WIN" 400 400))"
}

# A part of a screenshot (geometry WxH+X+Y, or "all" for the whole of it) as a picture of its own.
e2e_crop() {
  if [ "$3" = all ]; then cp "$E2E_WORK/$1.bmp" "$E2E_WORK/$2.bmp"
  else convert "$E2E_WORK/$1.bmp" -crop "$3" +repage "$E2E_WORK/$2.bmp"; fi
}
# Screenshots NAME until its part PART differs from that of the screenshot BEFORE (the clouds drift
# elsewhere, and a slow frame may lag behind the input); fails after the time limit in seconds (15
# unless given).
e2e_part_changed() {
  local name=$1 before=$2 part=$3 limit=${4:-15}
  local end=$((SECONDS + limit))
  e2e_crop "$before" "${before}_part" "$part"
  while :; do
    e2e_grab "$name"
    e2e_crop "$name" "${name}_part" "$part"
    cmp -s "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${before}_part.bmp" || break
    e2e_alive
    [ "$SECONDS" -lt "$end" ] || e2e_fail "$name still looks like $before in $part after ${limit}s"
    sleep 0.1
  done
  e2e_colourful "$name" 300
}
# Screenshots NAME until its part PART (or "all") stays the same in three of them in a row (a
# picture fading or sliding has come to rest; one frame late on a busy machine does not pass for
# rest); fails after the time limit in seconds (15 unless given), naming the screen WHAT (NAME
# unless given). A fifth argument "blinking" asks for two in a row only: a part with a caret,
# which blinks every half second, stands still no longer than that.
e2e_part_settled() {
  local name=$1 part=$2 limit=${3:-15} what=${4:-$1} same=0 needed=2
  [ "${5:-}" = blinking ] && needed=1
  local end=$((SECONDS + limit))
  e2e_grab "$name"
  e2e_crop "$name" "${name}_before" "$part"
  while [ "$same" -lt "$needed" ]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "$what does not come to rest in $part within ${limit}s"
    sleep 0.1
    e2e_grab "$name"
    e2e_crop "$name" "${name}_part" "$part"
    if cmp -s "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${name}_before.bmp"; then
      same=$((same + 1))
    else
      same=0
      mv "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${name}_before.bmp"
    fi
    e2e_alive
  done
  e2e_colourful "$name" 300
}
# The first-time helps of the deployment and the battle: their parchment, in the middle of the
# 1024 x 768 screen and of the battle's 1280 x 1024 one.
E2E_HELP_AREA=780x540+120+100
E2E_BATTLE_HELP_AREA=780x540+248+228
# The colour "r,g,b" of the pixel at (x, y) of the screenshot NAME.
e2e_shot_pixel() {
  convert "$E2E_WORK/$1.bmp" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}
# Whether the colour "r,g,b" is one of the parchment of the first-time helps (their pictures
# differ, so a range): light, and yellower than any sky or ground of the screens behind them.
e2e_parchment() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "${r:-0}" -ge 190 ] && [ "${g:-0}" -ge 165 ] && [ "${b:-0}" -ge 110 ] && [ "$r" -ge $((b + 30)) ]
}
# Whether a first-time help is up in the 1024 x 768 window: parchment above and below the middle
# of its text, in a new screenshot NAME.
e2e_help_up() {
  e2e_grab "$1"
  e2e_parchment "$(e2e_shot_pixel "$1" 500 200)" && e2e_parchment "$(e2e_shot_pixel "$1" 500 400)"
}
# Waits until a first-time help is up and has come to rest, in the screenshot NAME; fails after
# 30 seconds. A help that goes as the next comes is not taken for it: the help must still be up
# once its area has stood still.
e2e_help_ready() {
  local name=$1 end=$((SECONDS + 30))
  while :; do
    if e2e_help_up "$name"; then
      e2e_part_settled "$name" "$E2E_HELP_AREA" 15 "the help"
      e2e_help_up "$name" && return 0
    fi
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no help has come to rest"
    e2e_alive
    sleep 0.2
  done
}
# Waits until no first-time help is up (in the screenshot NAME); fails after 15 seconds.
e2e_help_gone() {
  local end=$((SECONDS + 15))
  while e2e_help_up "$1"; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the help stays"
    e2e_alive
    sleep 0.2
  done
}
# The number of pixels of the colour "r,g,b" in the part (WxH+X+Y) of the screenshot NAME.
e2e_count_colour() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -depth 8 txt:- |
    grep -c "($3)" || true
}
# "x y n": the mean position and the number of the pixels of the colour "r,g,b" in the part
# (WxH+X+Y) of the screenshot NAME, the position within the part; "0 0 0" when there is none.
e2e_colour_centre() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -depth 8 txt:- | grep "($3)" |
    awk -F'[,:]' '{ x += $1; y += $2; n++ } END { if (n) printf "%d %d %d\n", x / n, y / n, n; else print "0 0 0" }'
}
# Pixels of an army's soldiers in the part (WxH+X+Y) of the screenshot NAME, lit or shaded, by
# the HUE of their colour: "teal" (the default) for the figures of the player's clan, which the
# sample draws in teal, or "blue" for figures in nation colour 4 (their clothes' blue, brighter
# than the dark blue of an army's banners). The battlefield holds neither (grass, sky, banners
# and strength bars are far from both), so a field without figures counts next to none. The pixels are counted by awk from the raw bytes: ImageMagick's -fx takes
# seconds for a field of this size.
e2e_army_pixels() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v hue="${3:-teal}" '{ r = $1 / 255; g = $2 / 255; b = $3 / 255
           if (hue == "blue") { if (b > 0.5 && b > 2.5 * r && b > 1.8 * g) n++ }
           else if (g > 0.12 && g > 2 * r && b > 1.5 * r && b < 1.1 * g && b > 0.55 * g) n++ }
         END { print n + 0 }'
}
# Screenshots NAME until its army pixels of the HUE (as e2e_army_pixels) in the part AREA are at
# least (HOW "least") or fewer than (HOW "below") LIMIT, and prints their count; the view may
# reach the window some frames after a click, and a frame of a battle on a busy machine may take
# seconds. False after a minute (the last count printed). The screenshot found must show many
# colours.
e2e_army_until() {
  local name=$1 area=$2 how=$3 limit=$4 hue=${5:-teal} end=$((SECONDS + 60)) count
  while :; do
    e2e_grab "$name"
    count=$(e2e_army_pixels "$name" "$area" "$hue")
    if [ "$how" = below ]; then [ "$count" -lt "$limit" ] && break
    else [ "$count" -ge "$limit" ] && break; fi
    [ "$SECONDS" -lt "$end" ] || { echo "$count"; return 1; }
    e2e_alive
    sleep 0.2
  done
  e2e_colourful "$name" 3000
  echo "$count"
}

# The date area of the map's date parchment (above the mini-map) of the screenshot NAME, as the
# picture NAME2.
e2e_date_area() { convert "$E2E_WORK/$1.bmp" -crop 340x40+10+451 +repage "$E2E_WORK/$2.bmp"; }

# From the campaign map at rest in the screenshot BEFORE, in January, Enter ends the turn as a
# player does: every nation's turn, then the next month. The player's nation is offered its civil
# rewards, which its OK button closes; each pop-up the computer nations show on the way is turned
# away; the automatic save (switched on in the options) writes its slot, and the player's turn
# may open with news of its own, turned away until the map has stood without a pop-up for a few
# looks. Returns with the date changed; the last look is map_next.bmp. Sets E2E_POPUPS to the
# pop-ups turned away. E2E_TURN_CLICK="X Y" ends the turn by a click there instead of Enter;
# E2E_TURN_OFFER=0 (a month without the offer) and E2E_TURN_SAVE=0 (the automatic save off) wait
# for neither.
E2E_OK_BUTTON=61,55,60
e2e_end_turn() {
  local before=$1 end saved quiet turns
  E2E_POPUPS=0
  turns=$(grep -c "^player's turn:" "$E2E_WORK/result.txt" 2>/dev/null || true)
  e2e_date_area "$before" date_before
  # A corner of the offer's OK button where it stands.
  is_offer() { [ "$(e2e_pixel "$WIN" 728 476)" = "$E2E_OK_BUTTON" ]; }
  date_changed() {
    e2e_shot map_next 500
    e2e_date_area map_next date_after
    ! cmp -s "$E2E_WORK/date_before.bmp" "$E2E_WORK/date_after.bmp"
  }
  # The turn has started once the date changes or a pop-up of the turn (the offer among them) is
  # up; on a slow machine the nations' turns may take a while before either shows. The key is
  # given once: a second one could close the offer.
  if [ -n "${E2E_TURN_CLICK:-}" ]; then
    # shellcheck disable=SC2086
    e2e_click $E2E_TURN_CLICK
  else
    xdotool key Return
  fi
  end=$((SECONDS + 240))
  until date_changed || is_offer || e2e_dialog_up; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the turn did not start"
    e2e_alive
    sleep 0.2
  done
  e2e_alive
  # The computer nations may show the player pop-ups on the way, a declaration of war among them;
  # the turn waits for each to be turned away, as a player would (a click below the offer's frame).
  end=$((SECONDS + 240))
  until [ "${E2E_TURN_OFFER:-1}" = 0 ] || is_offer; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no civil-reward offer after the end of the turn"
    e2e_alive
    if e2e_dialog_up && ! is_offer; then
      E2E_POPUPS=$((E2E_POPUPS + 1))
      e2e_dismiss 500 530 is_offer
    fi
    sleep 0.2
  done
  if [ "${E2E_TURN_OFFER:-1}" != 0 ]; then
    e2e_shot rewards 500
    e2e_click 758 485
    e2e_wait_pixel "$WIN" 728 476 not "$E2E_OK_BUTTON" 15
  fi
  # The automatic save's slot files (campaign and descriptor) in the working folder, written once
  # every nation has played its turn (the date area already changes when the turn starts). More
  # pop-ups may follow the offer.
  # Without the automatic save the log tells when the player's next turn has opened.
  saved=0
  for _ in $(seq 1 900); do
    if [ "${E2E_TURN_SAVE:-1}" = 0 ]; then
      [ "$(grep -c "^player's turn:" "$E2E_WORK/result.txt" 2>/dev/null || true)" -gt "${turns:-0}" ] && saved=2
    else
      saved=$(find "$E2E_WORK" -newer "$E2E_WORK/$before.bmp" -type f \
              \( -name "*_saved_game.ste" -o -name "save_game_slot*_info.slt" \) | wc -l)
    fi
    [ "$saved" -ge 2 ] && break
    e2e_alive
    if e2e_dialog_up; then
      E2E_POPUPS=$((E2E_POPUPS + 1))
      e2e_dismiss 500 300
    fi
    sleep 0.2
  done
  [ "$saved" -ge 2 ] || e2e_fail "no automatic save (or no next turn) after the turn"
  quiet=0 end=$((SECONDS + 120))
  while [ "$quiet" -lt 10 ]; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the pop-ups of the turn did not end"
    e2e_alive
    if e2e_dialog_up; then
      E2E_POPUPS=$((E2E_POPUPS + 1))
      e2e_dismiss 500 300
      quiet=0
    else
      quiet=$((quiet + 1))
    fi
    sleep 0.2
  done
  date_changed || e2e_fail "the date did not change"
}

# The quick battle at 1280 x 1024 sped up to its end and left for the after-battle screen
# (AFTER_BATTLE at (990, 760), the window given back its 1024 x 768); BATTLE is the colour of the
# battle's interface at (20, 20).
# The after-battle screen replaces the battle once the battle has ended: its OK button shows, in
# the window given back its 1024 x 768. A busy machine draws the battle's frames slowly, and each
# drawn frame runs only ten of the battle's: the wait allows ten minutes, and the speed keys are
# given again each minute, in case the busy program let one pass (they stop at their ends).
# Where the beaten army is still leaving when an outcome has stood for 15 s of the game's clock,
# the end dialog opens first: its leave option and its button end the battle.
e2e_battle_to_after_battle() {
  local end next_keys left=0 now
  fast() {
    for _ in $(seq 1 9); do xdotool key shift+p; done
    for _ in $(seq 1 8); do xdotool key Prior; done
  }
  fast
  e2e_end_dialog_in 1280 1024
  end=$((SECONDS + 600))
  next_keys=$((SECONDS + 60))
  while :; do
    now=$(e2e_pixel "$WIN" 20 20)
    [ -n "$now" ] && [ "$now" != "$BATTLE" ] && break
    [ "$SECONDS" -lt "$end" ] || e2e_fail "the battle did not end in ten minutes"
    if [ "$left" = 0 ] && e2e_end_dialog_up; then
      e2e_leave_by_end_dialog
      left=1
    elif [ "$SECONDS" -ge "$next_keys" ]; then fast; next_keys=$((SECONDS + 60)); fi
    e2e_alive
    sleep 0.5
  done
  e2e_wait_pixel "$WIN" 990 760 is "$AFTER_BATTLE" 60
  e2e_wait_window_size 1024x768 20 "the after-battle screen's window"
}
