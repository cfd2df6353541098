#!/usr/bin/env python3
"""Kills the headless game with SIGKILL at seeded random moments while the bot plays, many times
over one data directory, and after every kill checks that what was saved is readable and
consistent with what the game reported:

  * the store opens (a copy of it, with its write-ahead log, so this check never mends anything
    the game itself would have to mend), passes SQLite's integrity check, and every record
    parses as a JSON object of the right shape (GlobalData, Map_*, Card_*, Coin, Gem, Exp,
    Energy, Boost);
  * no research is lost: a map's reached round, a card's level and whether it can be used never
    go back; the experience level and the experience within it never go back;
  * no currency is paid twice: the coins and gems a run added never exceed what the
    stages it finished paid by its report (written after every stage) less what its lobby
    spent before them and their card slots took by the same report, plus at most the pay of the
    one stage that may have been paying when the kill came (bounded by the most any stage paid
    in the test);
  * no research is lost: a research the report says was paid for is running or applied, and a
    card never stands below the level the report says it was researched to;
  * what the lobby bought is there: every step the report names (coin, gem and gamble research,
    research slots, characters, guns and ammunition, the boost for coins or after the
    advertisement, the energy refill and energy store, the shops' packs) paid what such a step
    pays and brought what it buys, and the saves still hold it (an energy store upgrade, a
    research slot, an owned item, the boost's recharge never go back below what the report says);
  * the energy, boost and gamble records are in range: energy between 0 and the maximum its
    store upgrades give, the upgrades between 0 and the price table's length (and marked at the
    top exactly when there), the boost's recharge 300 s at most and ending after it starts, the
    gamble's run of successes and the research slots within their bounds;
  * a card level goes back only by the gamble's failure: at most one level for each gamble on
    that card the report names, plus one not yet reported, and that one only with the run of
    successes reset;
  * the coins and gems a run added include what the shops granted by the report, plus at most
    one pack not yet reported (the report is written after every lobby step that buys);
  * the account id, once written, never changes; the cloud record and the report parse;
  * nothing was set aside as unreadable;
and at the end that the game starts cleanly on the data directory (exit code 0, no error line).
A run that ends before its kill because the bot gave up on a screen (exit code 4) is counted and
named, and its saves are checked like any other; any other early exit is a fault.

    kill_test.py EXE KILLS SEED DATA_DIR [LATEST_KILL_SECONDS]     exit code 0 when every check held
"""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time


class Failure(Exception):
    pass


# The game's exit code when the bot gave up on a screen where nothing happened.
STALLED = 4

# The boost's recharge, in seconds, and the price of a gamble in gems.
BOOST_SECONDS = 300
GAMBLE_GEMS = 10
# A card's saved WhoCallToUpgrade after a gamble.
GAMBLE_CALL = 2
MAX_RESEARCH_SLOTS = 3

# What each kind of lobby step must pay ("coins", "gems", "none", or None for no rule) and bring.
STEP_RULES = {
    "coinResearch": ("coins", ("researchStarted",)),
    "gemResearch": ("gems", ("researchStarted", "researched")),
    "gamble": ("gems", ("researchStarted", "researched")),
    "researchSlot": ("coins", ("researchSlots",)),
    "characterBought": (None, ("bought",)),
    "gunBought": (None, ("bought",)),
    "ammoBought": (None, ("bought",)),
    "boostForCoins": ("coins", ("boost",)),
    "boostForAd": ("none", ("boost",)),
    "energyStore": ("gems", ("energyStore",)),
    "energyRefill": ("gems", ()),
}


def pack_values(root):
    """What one pack of the shops grants, by currency, from the content's product list."""
    values = {"Coin": set(), "Gem": set()}
    try:
        with open(os.path.join(root, "content", "products.json")) as f:
            products = json.load(f)["products"]
    except (OSError, ValueError, KeyError) as e:
        raise SystemExit(f"kill test: cannot read the product list: {e}")
    for key, gain in (("Coin", "Goin"), ("Gem", "Gem")):
        values[key] = {p.get("value", 0) for p in products if p.get("gainType") == gain}
    return values


def read_store(data_dir):
    """The records of a copy of the store, by key; raises Failure when it cannot be read."""
    db = os.path.join(data_dir, "store.db")
    if not os.path.exists(db):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        for suffix in ("", "-wal", "-journal"):
            if os.path.exists(db + suffix):
                shutil.copy(db + suffix, os.path.join(tmp, "store.db" + suffix))
        try:
            con = sqlite3.connect(os.path.join(tmp, "store.db"))
            check = con.execute("PRAGMA integrity_check").fetchall()
            if check != [("ok",)]:
                raise Failure(f"store integrity: {check[:3]}")
            tables = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
            if not tables:
                # Killed between creating the file and its table: the next start makes the table.
                # Whether records were lost by that is for the caller's comparison to say.
                con.close()
                return {}
            rows = dict(con.execute("SELECT key, value FROM kv").fetchall())
            con.close()
        except sqlite3.Error as e:
            raise Failure(f"store unreadable: {e}")
    records = {}
    for key, value in rows.items():
        try:
            records[key] = json.loads(value)
        except ValueError as e:
            raise Failure(f"record {key} does not parse: {e}: {value[:80]!r}")
        if not isinstance(records[key], dict):
            raise Failure(f"record {key} is not an object: {value[:80]!r}")
    return records


def whole(record, key, field, minimum=0):
    v = record.get(field)
    if not isinstance(v, int) or isinstance(v, bool) or v < minimum:
        raise Failure(f"record {key} field {field}: {v!r} is not a whole number >= {minimum}")
    return v


def ticks(binary):
    """The 100 ns ticks of a binary date (its two top bits say the kind of time)."""
    return binary & ((1 << 62) - 1)


def date_ticks(record, key, field):
    v = record.get(field)
    if not isinstance(v, int) or isinstance(v, bool) or not -(1 << 63) <= v < (1 << 64):
        raise Failure(f"record {key} field {field}: {v!r} is not a binary date")
    return ticks(v)


def check_shapes(records):
    for key, r in records.items():
        if key == "GlobalData":
            for f in ("SelectedGun", "SelectedAmmo", "SelectedCharacter", "UseUpgradeAbleSlotCount"):
                whole(r, key, f)
        elif key.startswith("Map_"):
            whole(r, key, "ReachedRound")
        elif key.startswith("Card_"):
            whole(r, key, "Level")
            if not isinstance(r.get("UseAble"), bool):
                raise Failure(f"record {key} field UseAble: {r.get('UseAble')!r}")
        elif key in ("Coin", "Gem"):
            whole(r, key, key)
        elif key == "Exp":
            whole(r, key, "CurrentExp")
            whole(r, key, "level")
        elif key == "Energy":
            current = whole(r, key, "CurrentEnergy")
            base = whole(r, key, "MaxEnergy")
            upgrades = whole(r, key, "CurrentPurchasedCount")
            step = whole(r, key, "EnergyValue")
            prices = r.get("MaxEnergyPrice")
            if not isinstance(prices, list) or not all(isinstance(p, int) and p >= 0 for p in prices):
                raise Failure(f"record {key} field MaxEnergyPrice: {prices!r}")
            if upgrades > len(prices):
                raise Failure(f"record {key}: {upgrades} store upgrades of the {len(prices)} there are")
            if not isinstance(r.get("IsMax"), bool) or r["IsMax"] != (upgrades == len(prices)):
                raise Failure(f"record {key} field IsMax: {r.get('IsMax')!r} with {upgrades} of {len(prices)} upgrades")
            if current > base + upgrades * step:
                raise Failure(f"record {key}: energy {current} above its maximum {base + upgrades * step}")
        elif key == "Boost":
            start = date_ticks(r, key, "startDateTime")
            end = date_ticks(r, key, "endDateTime")
            seconds = whole(r, key, "totalSeconds")
            if seconds > BOOST_SECONDS or end < start:
                raise Failure(f"record {key}: a recharge of {seconds} s from {start} to {end}")
        if key == "GlobalData":
            whole(r, key, "GambleComboCount")
            slots = whole(r, key, "UseUpgradeAbleSlotCount", 1)
            if slots > MAX_RESEARCH_SLOTS:
                raise Failure(f"record {key}: {slots} research slots, more than {MAX_RESEARCH_SLOTS}")


def currency(records, key):
    r = (records or {}).get(key)
    if r is None:
        return 0
    v = r.get(key, 0)
    return v if isinstance(v, int) else 0


def progress(records):
    """What must never go back: reached rounds, card usability, experience, research slots and
    energy store upgrades (card levels: see card_levels)."""
    out = {}
    for key, r in (records or {}).items():
        if key.startswith("Map_"):
            out[key + ".ReachedRound"] = r.get("ReachedRound", 0)
        elif key.startswith("Card_"):
            out[key + ".UseAble"] = 1 if r.get("UseAble") else 0
        elif key == "GlobalData":
            out[key + ".UseUpgradeAbleSlotCount"] = r.get("UseUpgradeAbleSlotCount", 0)
        elif key == "Energy":
            out[key + ".CurrentPurchasedCount"] = r.get("CurrentPurchasedCount", 0)
        elif key == "Exp":
            # Level first, then experience within it: together they never go back.
            out["Exp.level*2^31+CurrentExp"] = r.get("level", 0) * (1 << 31) + r.get("CurrentExp", 0)
    return out


def card_levels(records):
    return {key[len("Card_"):]: r.get("Level", 0) for key, r in (records or {}).items() if key.startswith("Card_")}


def check_card_levels(before, records, steps):
    """A card's level goes back only by a failed gamble on it: one level for each the report
    names, and one more for the gamble not reported yet, which reset the run of successes."""
    gambles = {}
    for a in steps:
        if a.get("kind") != "gamble":
            continue
        for d in a.get("did", []):
            if d.get("card") is not None:
                gambles[d["card"]] = gambles.get(d["card"], 0) + 1
                break
    combo = (records.get("GlobalData") or {}).get("GambleComboCount", 0)
    unreported = 0
    now = card_levels(records)
    for card, was in card_levels(before).items():
        drop = was - now.get(card, 0)
        if drop <= gambles.get(card, 0):
            continue
        unreported += drop - gambles.get(card, 0)
        gambled = (records.get("Card_" + card) or {}).get("WhoCallToUpgrade") == GAMBLE_CALL
        if drop - gambles.get(card, 0) > 1 or unreported > 1 or combo != 0 or not gambled:
            raise Failure(f"Card_{card}.Level went back from {was} to {now.get(card, 0)} with {gambles.get(card, 0)} gamble(s) "
                          f"on it reported and a run of {combo} successes")
    return unreported


def check_steps(records, steps):
    """Every lobby step the report names paid as its kind pays and brought what it buys, and the
    saves still hold it. Returns the count of each kind."""
    counts = {}
    for index, a in enumerate(steps):
        kind = a.get("kind")
        if kind is None:
            continue
        counts[kind] = counts.get(kind, 0) + 1
        spent = a.get("spent", {})
        did = [d.get("kind") for d in a.get("did", [])]
        if kind in ("shopPurchase", "shopAdReward"):
            coins, gems = spent.get("coins", 0), spent.get("gems", 0)
            if coins > 0 or gems > 0 or (coins == 0 and gems == 0):
                raise Failure(f"the report's {kind} step did not grant coins or gems alone: {a}")
            continue
        rule = STEP_RULES.get(kind)
        if rule is None:
            continue
        pays, brings = rule
        if pays == "none" and (spent.get("coins", 0) != 0 or spent.get("gems", 0) != 0):
            raise Failure(f"the report's {kind} step cost something: {a}")
        if pays in ("coins", "gems") and spent.get(pays, 0) <= 0:
            raise Failure(f"the report's {kind} step paid no {pays}: {a}")
        if kind == "gamble" and spent.get("gems") != GAMBLE_GEMS:
            raise Failure(f"the report's gamble cost {spent.get('gems')} gems, not {GAMBLE_GEMS}: {a}")
        if kind == "energyRefill" and spent.get("energy", 0) >= 0:
            raise Failure(f"the report's energy refill brought no energy: {a}")
        if brings and not any(b in did for b in brings):
            # A research starts when the message queue takes it up, a frame or so later: the
            # next steps show it, unless the kill came first (no step with a kind after it).
            later = steps[index + 1:]
            if not any(b in [d.get("kind") for d in x.get("did", [])] for x in later for b in brings) and any(x.get("kind") for x in later):
                raise Failure(f"the report's {kind} step brought none of {brings}: {a}")
    # What the steps brought is still saved.
    global_data = records.get("GlobalData") or {}
    energy = records.get("Energy") or {}
    boost = records.get("Boost") or {}
    for a in steps:
        for d in a.get("did", []):
            k = d.get("kind")
            if k == "researchSlots" and global_data.get("UseUpgradeAbleSlotCount", 0) < d["slots"]:
                raise Failure(f"the report opened research slot {d['slots']}, the saves have {global_data.get('UseUpgradeAbleSlotCount')}")
            if k == "energyStore" and energy.get("CurrentPurchasedCount", 0) < d["upgrades"]:
                raise Failure(f"the report bought energy store upgrade {d['upgrades']}, the saves have {energy.get('CurrentPurchasedCount')}")
            if k == "boost" and ticks(boost.get("startDateTime", 0)) < ticks(d["since"]):
                raise Failure(f"the report took a boost recharging since {d['since']}, the saved one since {boost.get('startDateTime')}")
            if k == "bought" and not (records.get("Card_" + d["card"]) or {}).get("UseAble"):
                raise Failure(f"the report bought {d['card']}, which the saves do not own")
    return counts


def report_pay(path):
    """What the finished stages of a run paid (coins and gems), what the lobby spent before them,
    the most one stage paid, the number of stages, and the research the lobby reported."""
    empty = {"Coin": 0, "Gem": 0}
    if not os.path.exists(path):
        return dict(empty), dict(empty), dict(empty), 0, [], [], 0, []
    with open(path) as f:
        try:
            rep = json.load(f)
        except ValueError as e:
            raise Failure(f"report does not parse: {e}")
    total = dict(empty)
    spent = dict(empty)
    most = dict(empty)
    research = []
    actions = [a for s in rep.get("stages", []) for a in s.get("lobby", [])] + rep.get("lobbyAfterLastStage", [])
    for s in rep.get("stages", []):
        g = s["gains"]
        times = 2 if g.get("doubled") else 1
        for key, field in (("Coin", "coins"), ("Gem", "gems")):
            pay = g.get(field, 0) * times
            total[key] += pay
            most[key] = max(most[key], pay)
    for s in rep.get("stages", []):
        # Coins the card choice's slots took between rounds.
        spent["Coin"] += s.get("cardSlotCoins", 0)
    for a in actions:
        for key, field in (("Coin", "coins"), ("Gem", "gems")):
            spent[key] += a.get("spent", {}).get(field, 0)
        research.extend(d for d in a.get("did", []) if d.get("kind") in ("researchStarted", "researched", "researchCancelled"))
    slots = sum(s.get("cardSlotsBought", 0) for s in rep.get("stages", []))
    return total, spent, most, len(rep.get("stages", [])), research, actions, slots, rep.get("lobbyAfterLastStage", [])


def check_research(records, research):
    """Research the report says was paid for is running, waiting for its result, or applied;
    applied levels stay (but for a gamble lost since, which check_card_levels allows)."""
    latest = {}
    for d in research:
        latest[d["card"]] = d
    for card, d in latest.items():
        r = records.get("Card_" + card)
        if r is None:
            raise Failure(f"the report researched {card}, which has no record")
        # A gamble's result may lower the level by one (and resets the run of successes).
        gambled = r.get("WhoCallToUpgrade") == GAMBLE_CALL
        lost = gambled and (records.get("GlobalData") or {}).get("GambleComboCount", 0) == 0
        if d["kind"] == "researched" and r.get("Level", 0) < d["level"] - (1 if lost else 0):
            raise Failure(f"Card_{card} stands at level {r.get('Level')} below the {d['level']} the report says it reached")
        # Paid for with gems or by a gamble, the result waits to be shown (the next start applies it).
        pending = r.get("ShownUpgradeComplate") is False
        if d["kind"] == "researchStarted" and not r.get("IsUpgrading") and not pending and not gambled and r.get("Level", 0) <= d["level"]:
            raise Failure(f"Card_{card}: its research was paid for at level {d['level']} but neither runs nor was applied: {r}")


def main():
    exe, kills, seed, data = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    late = float(sys.argv[5]) if len(sys.argv) > 5 else 9.0
    rng = random.Random(seed)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    report = os.path.join(data, "..", os.path.basename(data) + ".report.json")
    records = None
    account = None
    most_per_stage = {"Coin": 0, "Gem": 0}
    counts = {"kills": 0, "stages": 0, "in_flight_pay": 0, "runs_with_saves": 0, "coins_spent": 0, "stalls": 0,
              "research_reported": 0, "gamble_drops_unreported": 0, "card_slots_bought": 0}
    # Lobby steps reported, by kind, and how many runs were killed with a step of that kind not
    # yet reported (the kind last pressed in the lobby before the kill, by the game's log).
    steps_reported = {}
    killed_after = {}
    packs = pack_values(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    failures = []
    started = time.time()
    for i in range(kills):
        if os.path.exists(report):
            os.remove(report)
        # Most kills land early (start-up, the first rounds, the first save of a new store);
        # the rest late enough to cut a stage's result and the next stage's start.
        wait = rng.uniform(0.02, 1.5) if rng.random() < 0.6 else rng.uniform(1.5, late)
        before = records
        game = subprocess.Popen([exe, "--headless", "--mute", "--autoplay", "--stages", "1000",
                                 "--seed", str(rng.randrange(1 << 31)), "--data-dir", data, "--report", report],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(wait)
        ended = game.poll()
        game.send_signal(signal.SIGKILL)
        game.wait()
        counts["kills"] += 1
        try:
            if ended == STALLED:
                # The bot gave up on a screen (its log says where): a fault of the bot's play, not
                # of the saves, which are checked all the same.
                counts["stalls"] += 1
                print(f"kill {i + 1}: the bot gave up on a screen before the kill (exit {STALLED}); see {data}/brannock.log", flush=True)
            elif ended is not None and ended != 0:
                raise Failure(f"the game exited with {ended} before the kill")
            records = read_store(data)
            if records is None:
                if before is not None:
                    raise Failure("the store vanished")
                continue
            check_shapes(records)
            counts["runs_with_saves"] += 1
            old, new = progress(before), progress(records)
            for k, v in old.items():
                if new.get(k, 0) < v:
                    raise Failure(f"{k} went back from {v} to {new.get(k, 0)}")
            paid, spent, most, stages, research, steps, slots, open_steps = report_pay(report)
            # The lobby's steps since the last stage ended (the report is written after each
            # step that buys something): the kill came after them, before a stage's end.
            for kind in {a.get("kind") for a in open_steps if a.get("kind")}:
                killed_after[kind] = killed_after.get(kind, 0) + 1
            check_research(records, research)
            for kind, n in check_steps(records, steps).items():
                steps_reported[kind] = steps_reported.get(kind, 0) + n
            counts["gamble_drops_unreported"] += check_card_levels(before, records, steps)
            counts["card_slots_bought"] += slots
            counts["stages"] += stages
            counts["coins_spent"] += spent["Coin"]
            counts["research_reported"] += len(research)
            for k in most_per_stage:
                most_per_stage[k] = max(most_per_stage[k], most[k])
            for k in ("Coin", "Gem"):
                delta = currency(records, k) - currency(before, k)
                # Spending the report does not know of yet (before a stage cut short) only lowers it.
                excess = delta - (paid[k] - spent[k])
                if excess > 0:
                    # The stage being paid when the kill came is in no report yet, nor is the
                    # pack the lobby bought since the last stage ended.
                    # (a pack is in the report from the frame after it was bought, so one at most).
                    if excess > most_per_stage[k] and not any(0 <= excess - v <= most_per_stage[k] for v in packs[k]):
                        raise Failure(f"{k}: the run added {delta}, its {stages} finished stage(s) paid {paid[k]} and its "
                                      f"lobby spent {spent[k]} before them (negative: the shops granted), no stage ever "
                                      f"paid more than {most_per_stage[k]}, and no one pack of {sorted(packs[k])} explains the rest")
                    counts["in_flight_pay"] += 1
            id_path = os.path.join(data, "account_id")
            if os.path.exists(id_path):
                with open(id_path) as f:
                    now = f.read().strip()
                if not now:
                    raise Failure("the account id file is empty")
                if account is not None and now != account:
                    raise Failure(f"the account id changed from {account} to {now}")
                account = now
            cloud = os.path.join(data, "cloud.json")
            if os.path.exists(cloud):
                with open(cloud) as f:
                    try:
                        json.load(f)
                    except ValueError as e:
                        raise Failure(f"cloud.json does not parse: {e}")
            aside = [n for n in os.listdir(data) if ".unreadable" in n]
            if aside:
                raise Failure(f"records were set aside as unreadable: {aside}")
        except Failure as e:
            failures.append(f"kill {i + 1} after {wait:.2f} s: {e}")
            print(failures[-1], flush=True)
            if len(failures) >= 10:
                break
        if (i + 1) % 50 == 0:
            print(f"{i + 1} kills, {counts['stages']} stages finished, {len(failures)} fault(s), "
                  f"{time.time() - started:.0f} s", flush=True)

    # The game must start cleanly on whatever the kills left. The bot's runs keep a clock that moves
    # with their frames, by now hours or days ahead of the wall clock; started on the wall clock the
    # game would see its clock set back that far, where the boost the bot took shows a recharge of
    # days (and logs that it cannot show it, every second). Recording the start puts it on the
    # saves' own clock, as any run of the bot would be.
    with tempfile.TemporaryDirectory() as tmp:
        after = subprocess.run([exe, "--headless", "--mute", "--frames", "300", "--data-dir", data,
                                "--record", os.path.join(tmp, "start.json")],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, errors="replace")
    errors = [l for l in after.stderr.splitlines() if l.startswith("[error]")]
    if after.returncode != 0 or errors:
        failures.append(f"the start after the kills: exit {after.returncode}, {errors[:3]}")
        print(failures[-1], flush=True)
    try:
        final = read_store(data)
        check_shapes(final or {})
    except Failure as e:
        failures.append(f"after the last start: {e}")
        print(failures[-1], flush=True)

    print(f"kills: {counts['kills']}, runs that had saves: {counts['runs_with_saves']}, stages finished and reported: "
          f"{counts['stages']}, kills during a stage's payment: {counts['in_flight_pay']}, "
          f"coins the lobby spent by the reports: {counts['coins_spent']}, research steps reported: {counts['research_reported']}, "
          f"runs the bot gave up on: {counts['stalls']}, "
          f"lobby steps reported by kind: {dict(sorted(steps_reported.items()))}, "
          f"kills after a step of the kind and before the next stage's end: {dict(sorted(killed_after.items()))}, "
          f"card slots bought between rounds: {counts['card_slots_bought']}, "
          f"card levels lowered by a gamble not reported yet: {counts['gamble_drops_unreported']}, "
          f"final Coin {currency(final, 'Coin')} Gem {currency(final, 'Gem')} Exp {(final or {}).get('Exp')}, "
          f"reached rounds {dict((k, v) for k, v in progress(final).items() if k.startswith('Map_'))}, "
          f"{time.time() - started:.0f} s")
    if failures:
        print(f"kill test: {len(failures)} fault(s)")
        return 1
    print("kill test: every record readable and consistent; the game starts cleanly afterwards")
    return 0


if __name__ == "__main__":
    sys.exit(main())
