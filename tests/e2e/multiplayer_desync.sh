#!/usr/bin/env bash
# Two real programs start one network battle on 127.0.0.1 as tests/e2e/multiplayer.sh does
# (create and join, a preset army each, ready, start, deploy, start), the joining program's
# unit-type table giving every unit type 30 more attack than the host's: the two battles part.
# Each player is told so on his battle screen by the pop-up that ends the battle, readable and
# covered by nothing: "The two battles differ from frame N on (...): the network battle ends.",
# not the lost connection's "The connection to the other players was lost."; his click on it
# leads to the main menu.
# With E2E_KEEP_SHOTS naming a folder, pictures and logs of the run are kept there.
source "$(dirname "$0")/lib.sh"

unset DRAVOLEN_DEBUG_DUMP
# Every record of the joiner's unit-type table: its attack (after the version, the two ids, the
# name, three armour values and the reach) 30 higher.
e2e_before_games() {
  python3 - "$JOIN_DIR/Brask/data/bttl/civ_unittype_data.udb" <<'PY' || e2e_fail "the joiner's unit-type table was not changed"
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
at = records = 0
while at < len(data):
    at = data.index(0, at + 12) + 1 + 3 * 8 + 1
    (attack,) = struct.unpack_from('<i', data, at)
    struct.pack_into('<i', data, at, attack + 30)
    at += 4 + 4 * 4 + 3 * 8 + 4
    records += 1
if at != len(data) or records == 0:
    sys.exit(1)
open(path, 'wb').write(data)
PY
}
source "$(dirname "$0")/multiplayer_start.bash"
phase "both in the battle"

# The pop-up that ends a network battle: its gold frame's left edge at (216, 340) of the
# 1024-pixel screen; its sentence begins at (278, 201) in the parchment's light ink, one line of
# 13 pixels after the other. The lost connection's sentence fills the first line only; the
# desync's runs on to a second.
POPUP_FRAME=255,239,148
LINE_1=740x13+270+199
LINE_2=740x13+270+220
# Pixels of the light ink in the part (WxH+X+Y) of the screenshot NAME.
ink() {
  convert "$E2E_WORK/$1.bmp" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 > 190 && $2 > 170 { n++ } END { print n + 0 }'
}
for s in host join; do
  pixel_is $s 216 340 "$POPUP_FRAME" 60 "no pop-up ends the network battle"
  # The pop-up is drawn whole a frame after its frame.
  on $s e2e_part_settled "popup_$s" 808x340+213+171 15 "the pop-up"
  shot $s "${s}_popup"
  first=$(ink "popup_$s" "$LINE_1")
  second=$(ink "popup_$s" "$LINE_2")
  phase "the $s's pop-up: $first pixels of ink on its first line, $second on its second"
  [ "$first" -ge 200 ] || e2e_fail "the $s's pop-up shows no sentence ($first pixels of ink)"
  [ "$second" -ge 100 ] ||
    e2e_fail "the $s's pop-up shows a one-line sentence, not that the battles differ ($second pixels of ink on its second line)"
done
# What each pop-up holds, as the games log it.
for d in "$HOST_DIR" "$JOIN_DIR"; do
  grep -q 'the network battle ends with the pop-up "The two battles differ from frame [0-9]* on (battle state\|random draws): the network battle ends."' "$d/result.txt" ||
    e2e_fail "$(basename "$d"): the log names no pop-up that tells the battles differ"
done
frames=$(sed -n 's/.*with the pop-up "The two battles differ from frame \([0-9]*\) on.*/\1/p' "$HOST_DIR/result.txt" "$JOIN_DIR/result.txt" | sort -u)
[ "$(echo "$frames" | wc -l)" -eq 1 ] || e2e_fail "the two pop-ups name different frames: $frames"
phase "both are told the battles differ from frame $frames"
# The pop-up waits for the player; his click on it ends the battle: the main menu.
for s in host join; do
  alive $s
  click $s 600 400
  pixel_is $s 20 20 "$MENU" 30 "no main menu after the pop-up"
done
phase "a click on the pop-up leads each to the main menu"
echo "multiplayer_desync: ok"
