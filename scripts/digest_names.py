#!/usr/bin/env python3
"""Checks that every value of an old campaign digest appears in a new one under its new name.

usage: scripts/digest_names.py [--label L] [--old-turn N] [--new-turn N] [--show K] OLD NEW

OLD and NEW are outputs of dravolen-campaign ("turn=<n> <field>=<value>" lines); the old digest of
turn --old-turn (default: its last turn) is compared with the new digest of turn --new-turn
(default 0), the two meant to describe the same campaign state. Each old line name is mapped by the
table below to a template over new line names; the template, filled with the new values, must give
the old value. Prints one line
  <label> values=N matched=N mismatched=N unmapped=N unstored=N
and the first K mismatched and unmapped names, and exits 1 when any value is mismatched or
unmapped. Values that describe the running process rather than the campaign (the random streams,
which a save does not hold) are counted as unstored and not compared.
"""

import re
import sys

# Old names that are not part of the saved campaign: the random streams' states and the draws
# counted since the program started. A loaded campaign seeds them anew.
UNSTORED = {"random0", "random0.draws", "random2"}


def _key_post(m):
    # The walk names a repeated item by its name, then ".2", ".3" ...
    i = int(m.group(2))
    return "{nations.@.keyPosts}" if i == 0 else "{nations.@.keyPosts.%d}" % (i + 1)


# (old name pattern, template). In a template, "@" is the pattern's first group (the id) and
# {name|filter} is the new value of the line "name"; filters: "none" writes an empty list as
# "none", "count" gives the number of items of a comma-separated list.
RULES = [
    # The campaign record's own items.
    (r"date", "{date.year}-{date.month}-{date.day}"),
    (r"seed", "{seed}"),
    (r"activeNation", "{currentNationId}"),
    (r"nextPersonID", "{nextPersonId}"),
    (r"persons", "{persons}"),
    (r"deadPersons", "{deadPersons}"),
    # Nations: the stored items under "nations.", the live state under "nation.".
    (r"nation\.(-?\d+)\.name", "{nations.@.name}"),
    (r"nation\.(-?\d+)\.colour", "{nations.@.colour}"),
    (r"nation\.(-?\d+)\.capital", "{nations.@.capital}"),
    (r"nation\.(-?\d+)\.treasury", "{nations.@.treasury}"),
    (r"nation\.(-?\d+)\.ai", "{nation.@.ai}"),
    (r"nation\.(-?\d+)\.levy", "{nations.@.levyRate}"),
    (r"nation\.(-?\d+)\.policy", "{nations.@.policyFlags}"),
    (r"nation\.(-?\d+)\.castles", "{nation.@.castles}"),
    (r"nation\.(-?\d+)\.castleIds", "{nation.@.castleIds}"),
    (r"nation\.(-?\d+)\.post(\d)", _key_post),
    (r"nation\.(-?\d+)\.atWar", "{nations.@.wars|none}"),
    (r"nation\.(-?\d+)\.friendship", "{nations.@.friendship|none}"),
    (r"nation\.(-?\d+)\.allies", "{nations.@.militaryTreaties|none}"),
    (r"nation\.(-?\d+)\.ai\.state",
     "target={nations.@.intelligence.target} problems={nations.@.intelligence.problems} "
     "composition={nations.@.armyComposition} countdown={nations.@.jointAttackCountdown} "
     "targets={nations.@.castlePolicyValues}"),
    # Castles; the order of a castle's persons is the live list's, under "castle.".
    (r"castle\.(-?\d+)\.nation", "{castles.@.nationId}"),
    (r"castle\.(-?\d+)\.governor", "{castles.@.governorId}"),
    (r"castle\.(-?\d+)\.gold", "{castles.@.resourceBlock.gold}"),
    (r"castle\.(-?\d+)\.supplies", "{castles.@.resourceBlock.supplies}"),
    (r"castle\.(-?\d+)\.troops",
     ",".join("{castles.@.resourceBlock.%s}" % t for t in (
         "heavyInfantry", "archers", "riflemen", "cavalry", "unitType5", "unitType6",
         "unitType7"))),
    (r"castle\.(-?\d+)\.unrest", "{castles.@.unrest}"),
    (r"castle\.(-?\d+)\.order", "{castles.@.publicOrder}"),
    (r"castle\.(-?\d+)\.tax", "{castles.@.taxRate}"),
    (r"castle\.(-?\d+)\.religion", "{castles.@.religionShares}"),
    (r"castle\.(-?\d+)\.persons", "{castle.@.persons}"),
    (r"castle\.(-?\d+)\.reserve", "{castles.@.reserveGenerals.ids|none}"),
    (r"castle\.(-?\d+)\.ai\.orders",
     "roles={castles.@.flags} orders={castles.@.nation'sMission} "
     "target={castles.@.targetCastleId} composition={castles.@.armyComposition}"),
    # Persons, by their members' names.
    (r"person\.(-?\d+)\.name",
     "{persons.@.m_szPersonalName}|{persons.@.m_szFamilyName}|{persons.@.m_szFullName}"),
    (r"person\.(-?\d+)\.life",
     "born={persons.@.m_nBirthYear} death={persons.@.m_nDeathYear} "
     "alive={persons.@.m_bAlive} male={persons.@.m_bMale}"),
    (r"person\.(-?\d+)\.place",
     "nation={persons.@.m_nNationID} castle={persons.@.m_nBaseCastleID} "
     "job={persons.@.m_dwJobFlag} army={persons.@.m_nWorldArmyID} title={persons.@.m_nTitle}"),
    (r"person\.(-?\d+)\.family",
     "father={persons.@.m_nFatherID} mother={persons.@.m_nMotherID} "
     "spouse={persons.@.m_nSpouseID}"),
    (r"person\.(-?\d+)\.skills",
     ",".join("{persons.@.%s}" % s for s in (
         "m_nLeadership", "m_nCombatSkill", "m_nPoliticalSkill", "m_nIntelligence",
         "m_nSpecialUnitSkill", "m_nCharisma"))),
    (r"person\.(-?\d+)\.mood",
     "loyalty={persons.@.m_nLoyalty} satisfaction={persons.@.m_nSatisfaction} "
     "popularity={persons.@.m_nPopularity} reputation={persons.@.m_nReputation}"),
    (r"person\.(-?\d+)\.level", "{persons.@.m_nLevel},{persons.@.m_nLevelPoints}"),
    (r"person\.(-?\d+)\.troops", "{persons.@.m_nTroopType},{persons.@.m_nTroopCount}"),
    (r"person\.(-?\d+)\.status", "{persons.@.m_dwStatusFlags},{persons.@.m_nBusyTurns}"),
    (r"person\.(-?\d+)\.boldness", "{persons.@.m_fBoldnessFactor}"),
    # World armies.
    (r"army\.(-?\d+)\.castle", "{worldArmies.@.castle}"),
    (r"army\.(-?\d+)\.commander", "{worldArmies.@.commander}"),
    (r"army\.(-?\d+)\.location", "{worldArmies.@.location}"),
    (r"army\.(-?\d+)\.morale", "{worldArmies.@.morale}"),
    (r"army\.(-?\d+)\.supplies", "{worldArmies.@.supplies}"),
    (r"army\.(-?\d+)\.strength", "{worldArmies.@.strength}"),
    (r"army\.(-?\d+)\.movePoints", "{worldArmies.@.movePointsLeft}"),
    (r"army\.(-?\d+)\.persons", "{worldArmies.@.persons|none}"),
    (r"army\.(-?\d+)\.mission", "{worldArmies.@.mission}"),
    # Territories, special items, treaties (numbered in the list's order) and jobs.
    (r"territory\.(-?\d+)\.owner",
     "nation={territories.@.nationId} castle={territories.@.castleId} "
     "locked={territories.@.locked}"),
    (r"territory\.(-?\d+)\.values",
     "amount={territories.@.amount} kind={territories.@.kindFlags}"),
    (r"item\.(-?\d+)",
     "owner={specialItems.@.ownerId} nation={specialItems.@.nationId} "
     "castle={specialItems.@.castleId}"),
    (r"treaty\.(\d+)",
     "kind={treaties.@.kind} nations={treaties.@.nationId1},{treaties.@.nationId2} "
     "since={treaties.@.dateA.year}-{treaties.@.dateA.month}"),
    (r"job\.(-?\d+)",
     "agent={jobs.@.agent} kind={jobs.@.kind} target={jobs.@.target} result={jobs.@.result} "
     "success={jobs.@.success} texts={jobs.@.texts|count}"),
]
COMPILED = [(re.compile(p + r"\Z"), t) for p, t in RULES]
FIELD = re.compile(r"\{([^{}|]+)(?:\|(\w+))?\}")
LINE = re.compile(r"turn=(\d+) ([^=]+)=(.*)\Z")
# Lines of the tool that tell what happened in a cycle; they are not state.
NOT_STATE = {"question", "event"}


def read_digests(path):
    """{turn: {name: value}} of a dravolen-campaign output."""
    turns = {}
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for raw in f:
            m = LINE.match(raw.rstrip("\n"))
            if not m or m.group(2) in NOT_STATE:
                continue
            turns.setdefault(int(m.group(1)), {}).setdefault(m.group(2), m.group(3))
    return turns


def apply_filter(value, name):
    if name is None:
        return value
    if name == "none":
        return value if value else "none"
    if name == "count":
        return str(len(value.split(","))) if value else "0"
    raise ValueError("unknown filter " + name)


def template_for(old_name):
    for pattern, template in COMPILED:
        m = pattern.match(old_name)
        if m:
            t = template(m) if callable(template) else template
            return t.replace("@", m.group(1)) if m.groups() else t
    return None


def expected(template, new):
    """The template filled with the new values, or (None, missing names)."""
    missing = []

    def fill(m):
        if m.group(1) not in new:
            missing.append(m.group(1))
            return ""
        return apply_filter(new[m.group(1)], m.group(2))

    text = FIELD.sub(fill, template)
    return (None, missing) if missing else (text, [])


def compare(old, new):
    matched, mismatched, unmapped, unstored = [], [], [], []
    for name, value in old.items():
        if name in UNSTORED:
            unstored.append(name)
            continue
        template = template_for(name)
        if template is None:
            unmapped.append((name, "no rule"))
            continue
        got, missing = expected(template, new)
        if got is None:
            unmapped.append((name, "no new line " + ", ".join(missing)))
        elif got == value:
            matched.append(name)
        else:
            mismatched.append((name, value, got, template))
    return matched, mismatched, unmapped, unstored


def main(argv):
    label, old_turn, new_turn, show = "", None, 0, 5
    args = []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in ("--label", "--old-turn", "--new-turn", "--show") and i + 1 < len(argv):
            v = argv[i + 1]
            if a == "--label":
                label = v
            elif a == "--old-turn":
                old_turn = int(v)
            elif a == "--new-turn":
                new_turn = int(v)
            else:
                show = int(v)
            i += 2
            continue
        if a in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        args.append(a)
        i += 1
    if len(args) != 2:
        sys.stderr.write(__doc__.strip() + "\n")
        return 2
    old_turns, new_turns = read_digests(args[0]), read_digests(args[1])
    if not old_turns or not new_turns:
        sys.stderr.write("digest_names: %s holds no digest\n" % (args[1] if old_turns else args[0]))
        return 2
    if old_turn is None:
        old_turn = max(old_turns)
    old, new = old_turns.get(old_turn), new_turns.get(new_turn)
    if old is None or new is None:
        sys.stderr.write("digest_names: no digest of turn %d in %s\n" %
                         ((old_turn, args[0]) if old is None else (new_turn, args[1])))
        return 2
    matched, mismatched, unmapped, unstored = compare(old, new)
    head = (label + " ") if label else ""
    print("%svalues=%d matched=%d mismatched=%d unmapped=%d unstored=%d" %
          (head, len(old) - len(unstored), len(matched), len(mismatched), len(unmapped),
           len(unstored)))
    for name, value, got, template in mismatched[:show]:
        print("  mismatched turn=%d %s: old %r, new %r (from %s)" % (old_turn, name, value, got,
                                                                    template))
    for name, why in unmapped[:show]:
        print("  unmapped turn=%d %s: %s" % (old_turn, name, why))
    return 1 if mismatched or unmapped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
