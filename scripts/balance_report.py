#!/usr/bin/env python3
"""Runs the bot for one stage per (map, character, seed), headless, each from the same fresh
saves with only the map and the character changed, and writes a balance report: a table per
map and character (rounds reached, kills per round, damage taken, gains per stage, cards
picked), PNG plots of each, and the comparison with the balance intent of content/README.md.

    balance_report.py EXE CONTENT_DIR OUT_DIR SEEDS JOBS
    (BALANCE_REUSE=1: write the report and plots again from OUT_DIR/runs.json, playing nothing)
"""
import concurrent.futures
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys


def character_types(root):
    """The names of the character card types (numbered 300 to 399) in the card table's enumeration."""
    import re
    with open(os.path.join(root, "src", "cards", "card_setting.h")) as f:
        return {name for name, number in re.findall(r"(\w+) = (\d+),", f.read()) if 300 <= int(number) < 400}


def cards_of(content_dir):
    with open(os.path.join(content_dir, "cards.json")) as f:
        return [(c["name"], c["type"]) for c in json.load(f)["cards"]]


def maps_of(content_dir):
    with open(os.path.join(content_dir, "maps.json")) as f:
        return [m["name"] for m in json.load(f)["maps"]]


def make_template(exe, out):
    """Saves as a new player's first start writes them."""
    tpl = os.path.join(out, "template")
    shutil.rmtree(tpl, ignore_errors=True)
    subprocess.run([exe, "--headless", "--mute", "--autoplay", "--frames", "300", "--seed", "1", "--data-dir", tpl],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return tpl


def one_run(exe, tpl, out, map_index, map_name, char_index, char_name, seed):
    d = os.path.join(out, "runs", f"{map_index}-{char_name}-{seed}")
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    shutil.copy(os.path.join(tpl, "store.db"), os.path.join(d, "store.db"))
    for suffix in ("-wal",):
        if os.path.exists(os.path.join(tpl, "store.db" + suffix)):
            shutil.copy(os.path.join(tpl, "store.db" + suffix), os.path.join(d, "store.db" + suffix))
    con = sqlite3.connect(os.path.join(d, "store.db"))
    g = json.loads(con.execute("SELECT value FROM kv WHERE key = 'GlobalData'").fetchone()[0])
    g["SelectedCharacter"] = char_index
    g["SelectedMap"] = map_index
    con.execute("UPDATE kv SET value = ? WHERE key = 'GlobalData'", (json.dumps(g, separators=(",", ":")),))
    key = "Card_" + char_name
    c = json.loads(con.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()[0])
    c["UseAble"] = True
    con.execute("UPDATE kv SET value = ? WHERE key = ?", (json.dumps(c, separators=(",", ":")), key))
    con.commit()
    con.close()
    report = os.path.join(d, "report.json")
    # A stage that never ends (the bot cannot finish a round) is cut off after 30 minutes of game time.
    subprocess.run([exe, "--headless", "--mute", "--autoplay", "--stages", "1", "--frames", str(30 * 60 * 60),
                    "--scene", map_name, "--seed", str(seed), "--data-dir", d, "--report", report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as f:
        rep = json.load(f)
    s = rep["stages"][0] if rep["stages"] else None
    return {"map": map_name, "character": char_name, "seed": seed, "stage": s,
            "cutOff": s is not None and s["frames"] >= 30 * 60 * 60 - 1}


def character_verdict(table, maps, names):
    """Whether the characters' figures differ at all on each map."""
    same = []
    for m in maps:
        rows = {tuple(tuple(table[(m, n)][f]) for f in ("rounds", "kpr", "damage", "coins", "cards")) for n in names if (m, n) in table}
        if len(rows) == 1:
            same.append(m)
    if len(same) == len(maps):
        return ("every character gave exactly the same figures on every map and seed, so the selected "
                "character changes nothing in play (its trait does not reach the stage, or the stage does "
                "not use the saved selection).")
    if same:
        return "the characters gave identical figures on " + ", ".join(same) + "; they differ elsewhere."
    return "the characters' figures differ (see the rows)."


def mean(xs):
    return statistics.mean(xs) if xs else 0.0


def plot(out, name, title, ylabel, rows, columns):
    """A clustered bar chart: one cluster per character, one bar per map."""
    data = os.path.join(out, name + ".dat")
    with open(data, "w") as f:
        f.write("character " + " ".join(c.split("-")[-1] for c in columns) + "\n")
        for label, values in rows:
            f.write(label + " " + " ".join(f"{v:.3f}" for v in values) + "\n")
    using = ", ".join(f"'{data}' using {i + 2}:xtic(1) title columnheader({i + 2})" for i in range(len(columns)))
    script = f"""
set terminal png size 1200,520 font "DejaVu Sans,10"
set output '{os.path.join(out, name + ".png")}'
set title "{title}"
set ylabel "{ylabel}"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set grid ytics
set key outside right top
set xtics rotate by -35 scale 0
set yrange [0:*]
set offsets 0, 0, graph 0.1, 0
plot {using}
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    exe, content, out, seeds, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
    os.makedirs(out, exist_ok=True)
    cards = cards_of(content)
    maps = maps_of(content)
    # Character cards are numbered 300 and up; the saved selection is the card's place in the table.
    kinds = character_types(os.path.dirname(os.path.abspath(content)))
    characters = [(i, n) for i, (n, t) in enumerate(cards) if t in kinds]
    runs = os.path.join(out, "runs.json")
    if os.environ.get("BALANCE_REUSE") and os.path.exists(runs):
        # Only the report and plots again, from the stages already played.
        with open(runs) as f:
            results = json.load(f)
    else:
        tpl = make_template(exe, out)
        work = [(mi, m, ci, cn, 100 + s) for mi, m in enumerate(maps) for ci, cn in characters for s in range(seeds)]
        results = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for r in pool.map(lambda w: one_run(exe, tpl, out, *w), work):
                results.append(r)
        with open(runs, "w") as f:
            json.dump(results, f, indent=1)

    # Per map and character: means over the seeds.
    table = {}
    card_counts = {}
    for r in results:
        s = r["stage"]
        if s is None:
            continue
        rounds = s["lastRound"] - s["startRound"] + 1
        times = 2 if s["gains"]["doubled"] else 1
        key = (r["map"], r["character"])
        t = table.setdefault(key, {"rounds": [], "kpr": [], "damage": [], "coins": [], "xp": [], "gems": [], "cards": [], "cut": 0})
        t["rounds"].append(s["lastRound"])
        t["kpr"].append(s["kills"] / rounds)
        t["damage"].append(s.get("damageTaken", 0))
        t["coins"].append(s["gains"]["coins"] * times)
        t["xp"].append(s["gains"]["experience"] * times)
        t["gems"].append(s["gains"]["gems"] * times)
        picked = [c for rc in s["cards"] for c in rc["cards"]]
        t["cards"].append(len(picked))
        t["cut"] += 1 if r["cutOff"] else 0
        for c in picked:
            card_counts[c] = card_counts.get(c, 0) + 1

    names = [n for _, n in characters]
    figures = [("rounds", "rounds_reached", "Round reached (0-based, mean over seeds)", "round"),
               ("kpr", "kills_per_round", "Kills per round played", "kills"),
               ("damage", "damage_taken", "Damage dealt to the player per stage", "damage"),
               ("coins", "coins_per_stage", "Coins paid per stage (doubling included)", "coins"),
               ("cards", "cards_picked", "Cards picked per stage", "cards")]
    for field, name, title, ylabel in figures:
        rows = [(n, [mean(table.get((m, n), {}).get(field, [])) for m in maps]) for n in names]
        plot(out, name, title, ylabel, rows, maps)

    lines = ["# Balance report", "",
             f"The bot played one stage per map, character and seed ({seeds} seed(s), {len(results)} stages), "
             "from a new player's saves with only the map and the character changed (Pistol and Bullets).", "",
             "| map | character | round reached | kills per round | damage taken | coins | XP | gems | cards picked | cut off |",
             "|---|---|---|---|---|---|---|---|---|---|"]
    for m in maps:
        for n in names:
            t = table.get((m, n))
            if t is None:
                lines.append(f"| {m} | {n} | no stage | | | | | | | |")
                continue
            lines.append(f"| {m} | {n} | {mean(t['rounds']):.1f} | {mean(t['kpr']):.1f} | {mean(t['damage']):.0f} | "
                         f"{mean(t['coins']):.0f} | {mean(t['xp']):.0f} | {mean(t['gems']):.0f} | {mean(t['cards']):.1f} | {t['cut']} |")
    lines += ["", "Cards picked over all stages: " + (", ".join(f"{c} {n}" for c, n in sorted(card_counts.items(), key=lambda x: -x[1])) or "none"), ""]
    lines += ["Plots: " + ", ".join(f"{name}.png" for _, name, _, _ in figures), ""]

    # The intent, figure by figure, against what the bot saw.
    per_map = {m: [t for (mm, _), t in table.items() if mm == m] for m in maps}
    def over(m, f):
        return mean([mean(t[f]) for t in per_map[m]])
    lines += ["## Against the intended balance (content/README.md)", ""]
    for m in maps:
        lines.append(f"* {m}: round reached {over(m, 'rounds'):.1f}, kills per round {over(m, 'kpr'):.1f}, "
                     f"damage taken {over(m, 'damage'):.0f} per stage, coins {over(m, 'coins'):.0f}, cards picked {over(m, 'cards'):.1f}.")
    all_rounds = [r for t in table.values() for r in t["rounds"]]
    reach5 = sum(1 for r in all_rounds if r >= 4)
    lines += ["",
              f"* Named monsters come with wave 5: {reach5} of {len(all_rounds)} stages reached the fifth round (round index 4).",
              "* Later maps are meant to be harder (bigger, faster waves): compare the rounds reached per map above.",
              "* Cards are meant to matter (stacking up to three times): "
              + ("no card was picked in any stage, so the bot plays every stage with the starting loadout only."
                 if not card_counts else f"{sum(card_counts.values())} cards were picked."),
              "* Stages are meant to pay coins, XP and gems collected in the field: "
              + ("every stage paid nothing." if all(v == 0 for t in table.values() for v in t["coins"] + t["xp"] + t["gems"])
                 else "see the coins column."),
              "* Character traits (e.g. the Riot Cop's +25 % health, the Business Man's +10 % coins) should show in "
              "damage taken, rounds reached or gains: " + character_verdict(table, maps, names),
              "* Later maps open at player levels 3 and 6 with a bigger loadout in mind; with the starting loadout: "
              + ", ".join(f"{m} reaches round {over(m, 'rounds'):.1f}" for m in maps) + ".",
              f"* Stages cut off after 30 minutes of game time (a round that never ends): "
              f"{sum(t['cut'] for t in table.values())} of {len(results)}.", ""]
    with open(os.path.join(out, "balance_report.md"), "w") as f:
        f.write("\n".join(lines))
    print("\n".join(lines[-12:]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
