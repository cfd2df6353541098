#!/usr/bin/env bash
# Writes the seed inputs of every harness into fuzz/corpus/<harness>/ (small on purpose: the
# fuzzers grow their own working corpora elsewhere). Seeds come from the shipped content pack and
# from records the game itself saves in a short headless run.
#   fuzz/make_corpus.sh [path/to/brannock]      (default: build/debug/app/brannock)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
game="${1:-build/debug/app/brannock}"
corpus=fuzz/corpus

mkdir -p "$corpus"/{fuzz_records,fuzz_content_pack,fuzz_ui_layout,fuzz_scene_layout,fuzz_asset_lists}

# Content: each pack file under its own name on the first line; screens and stage scenes as they are.
for f in cards monsters maps guns projectiles items products player research_slots; do
  { printf '%s.json\n' "$f"; cat "content/$f.json"; } > "$corpus/fuzz_content_pack/$f"
done
cp content/ui/title_scene.json content/ui/ui_test_scene.json "$corpus/fuzz_ui_layout/"
cp content/scenes/*.json "$corpus/fuzz_scene_layout/"
# A small stage scene as well (the first objects of one street): mutations of a short text reach
# every field more often than those of a 60 KB one.
python3 - content/scenes/downtown.json "$corpus/fuzz_scene_layout/small_street.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
scene["objects"] = scene["objects"][:16]
used = {o["kit"] for o in scene["objects"] + [scene["doNotEnterSign"]] if isinstance(o.get("kit"), str)}
used |= {k for o in scene["objects"] if isinstance(o.get("kit"), list) for k in o["kit"]}
used |= {k for o in scene["objects"] if isinstance(o.get("repeat"), dict) for k in o["repeat"].get("kits", [])}
scene["kits"] = {name: kit for name, kit in scene["kits"].items() if name in used}
json.dump(scene, open(sys.argv[2], "w"), ensure_ascii=False, separators=(",", ":"))
PY
for f in ui/sprites.json ui/title_sprites.json audio/audio.json; do
  { printf '%s\n' "$f"; cat "content/$f"; } > "$corpus/fuzz_asset_lists/$(basename "$f" .json)"
done
# The pack ships no animator controller file yet: a zombie's, with every kind of field.
cat > "$corpus/fuzz_asset_lists/animator_zombie" <<'JSON'
animator
{
  "name": "Zombie",
  "parameters": [
    {"name": "Speed", "type": "float", "default": 0},
    {"name": "MultiplyValueForAttack", "type": "float", "default": 1},
    {"name": "Aimed", "type": "bool", "default": true},
    {"name": "Gun", "type": "int", "default": 2},
    {"name": "Attack", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base Layer", "defaultState": "Idle",
    "states": [
      {"name": "Attack", "length": 1.2, "speedParameter": "MultiplyValueForAttack",
       "events": [{"time": 0.6, "function": "AttackEnd"}],
       "transitions": [{"to": "Idle", "exitTime": 1.0}]},
      {"name": "Idle", "length": 1.0, "loop": true,
       "transitions": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]}],
       "localPosition": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}
    ],
    "anyState": [{"to": "Idle", "canTransitionToSelf": false,
                  "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 5}]}]
  }, {
    "name": "Shoot", "weight": 0.5,
    "states": [{"name": "Idle", "loop": true}]
  }]
}
JSON

# Records: what a fresh game writes, and after a stage was played.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
"$game" --headless --frames 60 --seed 1 --data-dir "$data" >/dev/null 2>&1
"$game" --headless --frames 600 --seed 7 --scene 2.Brannock-Downtown --data-dir "$data" >/dev/null 2>&1
for key in GlobalData Card_Pistol Card_AttackSpeed Card_BusinessMan Map_2.Brannock-Downtown; do
  sqlite3 "$data/store.db" "select value from kv where key = '$key'" | tr -d '\n' > "$corpus/fuzz_records/$key"
done
# A card in research: ninety seconds started at 2026-01-01 12:00 local time (the timer's tests use the same instants).
printf '%s' '{"UseAble":true,"Level":3,"Durability":100,"SortIndex":2,"ResearchSlotIndex":0,"WhoCallToUpgrade":0,"UpgardeTimeset":{"endDateTime":-8584343379954775808,"startDateTime":-8584343380854775808,"totalSeconds":90,"bUpgrading":true},"IsUpgrading":true,"ShownUpgradeComplate":false}' \
  > "$corpus/fuzz_records/Card_InResearch"
printf '%s' '{"ReachedRound":12}' > "$corpus/fuzz_records/Map_Reached"

# One dictionary for every harness: JSON's own tokens, then every key the pack and the records use.
{
  echo '# JSON tokens and the keys of the content pack and the saved records (written by fuzz/make_corpus.sh).'
  for t in '{' '}' '[' ']' ':' ',' '\"' 'true' 'false' 'null' '-1' '0' '1e39' '1e-45' '2147483648' '18446744073709551616' '0.5' '-0.0' '\\u0000' '\\ud800' '//' '/*'; do
    printf '"%s"\n' "$t"
  done
  cat content/*.json content/*/*.json "$corpus"/fuzz_records/* |
    grep -ohE '"[A-Za-z_][A-Za-z0-9_]*"[[:space:]]*:' | sed -E 's/[[:space:]]*:$//; s/"/\\"/g; s/^/"/; s/$/"/' | sort -u
} > fuzz/json.dict
wc -l fuzz/json.dict
