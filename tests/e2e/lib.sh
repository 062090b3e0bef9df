# Helpers for end-to-end tests: a fresh copy of the sample data set, a virtual X display, and the
# real program started in it.
set -euo pipefail

E2E_BUILD=$(cd "${1:?usage: test.sh BUILD_DIR [PROGRAM]}" && pwd)
# The program under test: the build's game, or another of its programs named second (the
# DirectDraw renderer's, dravolen-ddraw).
E2E_GAME="$E2E_BUILD/${2:-dravolen}"
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/dravolen-e2e-XXXXXX")
E2E_XVFB_PID=""

# E2E_KEEP=1 keeps the work folder, with a last screenshot of a failing run, for a look afterwards.
e2e_cleanup() {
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
      [ -n "$n" ] && { export DISPLAY=":$n"; unset SDL_VIDEODRIVER; return 0; }
      kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    sleep "0.$((RANDOM % 9 + 1))"
  done
  e2e_fail "no Xvfb display"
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

# The colour "r,g,b" of the pixel at (x, y) of the window.
e2e_pixel() {
  import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null |
    sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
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
# the window (the game's unless said otherwise).
e2e_wait_window() {
  local limit=$1 what=${2:-game}
  WIN=""
  for _ in $(seq 1 $((limit * 20))); do
    WIN=$(xdotool search --name "Velmar" 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && return 0
    sleep 0.05
  done
  e2e_fail "no $what window"
}

# Starts the game in a window with a time limit in seconds, waits up to 20 seconds (or the second
# number) for its window and gives that the keyboard.
e2e_start_game() {
  e2e_start "$1" "$E2E_GAME" -win
  e2e_wait_window "${2:-20}"
  xdotool windowfocus "$WIN" 2>/dev/null || true
}

# As e2e_start_game, with the wall clock the game reads stopped at one moment; the monotonic
# clock its frames run on goes on.
e2e_start_game_frozen() {
  e2e_start "$1" faketime -m -f --exclude-monotonic "2026-01-01 00:00:00" "$E2E_GAME" -win
  e2e_wait_window "${2:-20}"
  xdotool windowfocus "$WIN" 2>/dev/null || true
}

# Fails when the game has ended.
e2e_alive() { kill -0 "$GAME_PID" 2>/dev/null || e2e_fail "the game ended early"; }

# Picture of the window, kept as NAME.bmp in the work folder; fails when it shows fewer than the
# given number of colours.
e2e_shot() {
  local name=$1 least=$2
  import -window "$WIN" "$E2E_WORK/$name.bmp" || e2e_fail "no screenshot $name"
  local colours
  colours=$(convert "$E2E_WORK/$name.bmp" -format "%k" info:)
  [ "$colours" -ge "$least" ] || e2e_fail "the $name screenshot is blank ($colours colours)"
}

# Fails when two screenshots show the same picture.
e2e_differ() { ! cmp -s "$E2E_WORK/$1.bmp" "$E2E_WORK/$2.bmp" || e2e_fail "$2 looks like $1"; }

# Screenshots NAME until one differs from the screenshot BEFORE (a slow frame may lag behind a key
# or a click); fails after about 15 seconds.
e2e_changed() {
  local name=$1 before=$2
  for _ in $(seq 1 75); do
    e2e_shot "$name" 500
    cmp -s "$E2E_WORK/$name.bmp" "$E2E_WORK/$before.bmp" || return 0
    e2e_alive
    sleep 0.2
  done
  e2e_fail "$name still looks like $before"
}

# A left click at (x, y) of the window.
e2e_click() { xdotool mousemove --window "$WIN" "$1" "$2" sleep 0.1 click 1; }

# Waits (up to 20 seconds, or the given number) until the main menu is up and its last button
# has come to rest: the menu's sky at (20, 20) and the dark gold line four pixels inside the
# normal cell of a button, colours of the sample pictures.
e2e_menu_ready() {
  e2e_wait_pixel "$WIN" 20 20 is 19,17,37 "${1:-20}"
  e2e_wait_pixel "$WIN" 332 654 is 112,80,30
  sleep 0.3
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
  e2e_wait_window 10 battle
}

# The area CROP (WxH+X+Y) of a picture shows at least MIN_COLOURS colours and MIN_EDGES per mille
# of edge pixels, or WHAT fails. Sets COLOURS and EDGES.
e2e_look() {
  local image=$1 crop=$2 min_colours=$3 min_edges=$4 what=$5
  convert "$image" -crop "$crop" +repage "$E2E_WORK/look_area.png"
  COLOURS=$(convert "$E2E_WORK/look_area.png" -format "%k" info:)
  [ "$COLOURS" -ge "$min_colours" ] || e2e_fail "$what looks flat ($COLOURS colours)"
  EDGES=$(convert "$E2E_WORK/look_area.png" -colorspace Gray -edge 1 -threshold 6% \
    -format "%[fx:int(1000*mean)]" info:)
  [ "$EDGES" -ge "$min_edges" ] || e2e_fail "$what has few edges ($EDGES per mille)"
}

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
e2e_battle_leave() {
  local limit=$1 how=${2:-leave}
  local outcome="^frame=[0-9]+ army\[[0-9]\]\.noActiveDivisions=1$"
  for _ in $(seq 1 $((limit * 10))); do
    grep -q -E "$outcome" "$DUMP" 2>/dev/null && break
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  grep -q -E "$outcome" "$DUMP" || e2e_fail "the battle did not end"
  # The dialog comes 15 s after the outcome, which the dump shows within 100 frames.
  sleep 15.5
  # The window goes as soon as the button is taken, so a click may find it gone: the program's
  # exit and its output tell whether the dialog closed. Where the dialog of the 1024 x 768 window
  # puts the option and the button:
  local option_x=640 option_y=635 button_x=539 button_y=722 end_x=940 end_y=112
  [ "$how" = end ] && option_x=515
  for _ in $(seq 1 10); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    xdotool mousemove --window "$WIN" "$option_x" "$option_y" click 1 2>/dev/null || true
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || break
    xdotool mousemove --window "$WIN" "$button_x" "$button_y" click 1 2>/dev/null || true
    sleep 0.5
    if [ "$how" = end ]; then
      # The dialog gone, the End button ends the battle.
      kill -0 "$GAME_PID" 2>/dev/null || break
      xdotool mousemove --window "$WIN" "$end_x" "$end_y" click 1 2>/dev/null || true
      sleep 0.5
    fi
    grep -q "^mode change: " "$E2E_WORK/game_out.txt" && break
  done
  set +e
  wait "$GAME_PID"
  E2E_RC=$?
  set -e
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

# From the campaign map at rest back to the main menu and out, as a player leaves: Esc opens the
# pause menu, which must change the screenshot BEFORE (it is kept as pause.bmp), Main menu asks
# whether to leave, Yes brings the main menu and its Exit ends the game. Fails unless the game
# ended with exit code 0 and no screen on the way was missing.
e2e_leave_campaign() {
  local before=$1
  xdotool key Escape
  e2e_changed pause "$before"
  sleep 1.5                       # the pause menu comes to rest
  e2e_click 900 370               # Main menu
  sleep 1
  e2e_click 586 484               # Yes
  e2e_menu_ready 60
  e2e_alive
  e2e_menu_exit                   # Exit: the farewell screen
  [ "$E2E_RC" -eq 0 ] || e2e_fail "dravolen exited with $E2E_RC"
  if [ -f "$E2E_WORK/result.txt" ] && grep -q 'Invalid Mode specified' "$E2E_WORK/result.txt"; then
    e2e_fail "a screen on the way was missing"
  fi
}

# From the logo film to the deployment screen of the quick battle, as a player goes: Esc ends the
# film, the menu's picture is kept as menu.bmp, Ctrl+L opens the hidden number prompt, and 12 and
# Enter start the quick battle. Returns once the deployment screen shows its first-time help on
# the parchment picture; a refused set-up would have slid the menu back in.
# The game's window has the size WxH, or WHAT fails.
e2e_window_size() {
  local want=$1 what=$2 size
  size=$(xdotool getwindowgeometry "$WIN" | awk '/Geometry:/ { print $2 }')
  [ "$size" = "$want" ] || e2e_fail "$what is $size, not $want"
}

e2e_quick_battle_deployment() {
  xdotool key Escape
  e2e_menu_ready
  e2e_alive
  e2e_shot menu 5000
  xdotool key ctrl+l
  sleep 1
  e2e_alive
  xdotool type --delay 100 12
  xdotool key Return
  e2e_wait_pixel "$WIN" 20 20 not 19,17,37 60
  e2e_wait_pixel "$WIN" 500 400 is 208,186,137 30
  sleep 1
  e2e_alive
}

# The campaign map's dialogs stand in a gold frame from (213, 171); a pixel of its left edge,
# brighter than any ground of the map, tells that one is up. Questions carry Yes and No below
# their text (a corner of the Yes button where it stands).
E2E_YES_BUTTON=214,176,88
e2e_dialog_up() {
  local r g
  IFS=, read -r r g _ <<<"$(e2e_pixel "$WIN" 216 400)"
  [ "${r:-0}" -ge 240 ] && [ "${g:-0}" -ge 200 ]
}
e2e_is_question() { [ "$(e2e_pixel "$WIN" 590 483)" = "$E2E_YES_BUTTON" ]; }
# Turns the dialog over the map away as a player would: a question with N, anything else with a
# click at (x, y) inside it. Returns once the inside of the frame has changed, or once the
# function named third (if any) says so; fails after about 15 seconds.
e2e_dismiss() {
  local x=$1 y=$2 done_when=${3:-false}
  e2e_shot dismiss 500
  convert "$E2E_WORK/dismiss.bmp" -crop 580x280+222+182 +repage "$E2E_WORK/dismiss_area.bmp"
  if e2e_is_question; then xdotool key n; else e2e_click "$x" "$y"; fi
  for _ in $(seq 1 75); do
    e2e_shot dismissed 500
    convert "$E2E_WORK/dismissed.bmp" -crop 580x280+222+182 +repage "$E2E_WORK/dismissed_area.bmp"
    cmp -s "$E2E_WORK/dismiss_area.bmp" "$E2E_WORK/dismissed_area.bmp" || return 0
    "$done_when" && return 0
    e2e_alive
    sleep 0.2
  done
  e2e_fail "the dialog over the map stayed"
}

# A part of a screenshot (geometry WxH+X+Y) as a picture of its own.
e2e_crop() { convert "$E2E_WORK/$1.bmp" -crop "$3" +repage "$E2E_WORK/$2.bmp"; }
# Screenshots NAME until its part PART differs from that of the screenshot BEFORE (the clouds drift
# elsewhere, and a slow frame may lag behind the input); fails after about 15 seconds.
e2e_part_changed() {
  local name=$1 before=$2 part=$3
  e2e_crop "$before" "${before}_part" "$part"
  for _ in $(seq 1 75); do
    e2e_shot "$name" 300
    e2e_crop "$name" "${name}_part" "$part"
    cmp -s "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${before}_part.bmp" || return 0
    e2e_alive
    sleep 0.2
  done
  e2e_fail "$name still looks like $before in $part"
}
# Screenshots NAME until its part PART stays the same in two of them in a row (a picture fading or
# sliding has come to rest); fails after about 15 seconds.
e2e_part_settled() {
  local name=$1 part=$2
  e2e_shot "$name" 300
  e2e_crop "$name" "${name}_before" "$part"
  for _ in $(seq 1 75); do
    sleep 0.2
    e2e_shot "$name" 300
    e2e_crop "$name" "${name}_part" "$part"
    cmp -s "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${name}_before.bmp" && return 0
    mv "$E2E_WORK/${name}_part.bmp" "$E2E_WORK/${name}_before.bmp"
    e2e_alive
  done
  e2e_fail "$name does not come to rest in $part"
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
