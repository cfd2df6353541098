#!/usr/bin/env bash
# Hostile inputs against a built game: broken saves, store files and content packs, each checked
# from the outside (exit code, what the store holds afterwards, what was printed and logged).
#
#   scripts/hostile_check.sh BINARY [CASE-PATTERN]
#
# BINARY is a built game (a release or a sanitizer build); CASE-PATTERN (a bash glob, default *)
# picks cases by name. Builds nothing; works in a temporary directory; prints one PASS, FAIL or
# SKIP line per case (SKIP: the case cannot be shown on this machine, e.g. permissions need a
# user other than root) and exits 1 when any case fails. KEEP_TEMP=1 keeps the temporary directory
# (its path is printed at the end) for a look at what a case left behind.
set -u

if [[ $# -lt 1 || ! -x "$1" ]]; then
    echo "usage: $0 BINARY [CASE-PATTERN]" >&2
    exit 2
fi
BIN=$(realpath "$1")
ONLY=${2:-*}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CONTENT=$ROOT/content
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 2; }

T=$(mktemp -d /tmp/brannock-hostile.XXXXXX)
chmod 755 "$T"
HOLDERS=()
cleanup() {
    for p in "${HOLDERS[@]}"; do kill "$p" 2>/dev/null; done
    if [[ -n ${KEEP_TEMP:-} ]]; then echo "kept $T" >&2; else rm -rf "$T"; fi
}
trap cleanup EXIT

# The environment the test suite runs the game in; harmless for a build without sanitizers.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$ROOT/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

FAILS=0
CASE=""
REASON=""
pass() { echo "PASS $CASE"; }
fail() { echo "FAIL $CASE: $*"; FAILS=$((FAILS + 1)); }
skip() { echo "SKIP $CASE: $*"; }
want() { [[ $1 == $ONLY ]]; }

# run LIMIT_SECONDS ARGS...: runs the game; sets RC, OUT, ERR (files) and SECS.
RUNS=0
run() {
    local limit=$1
    shift
    RUNS=$((RUNS + 1))
    OUT=$T/run$RUNS.out
    ERR=$T/run$RUNS.err
    local start=$SECONDS
    timeout -k 5 "$limit" "$BIN" "$@" >"$OUT" 2>"$ERR"
    RC=$?
    SECS=$((SECONDS - start))
}

# Empty when the last run ended on its own; else why not (a signal, a timeout, a sanitizer report,
# an exception nobody caught).
crashed() {
    if [[ $RC -eq 124 || $RC -eq 137 ]]; then echo "timed out"; return; fi
    if [[ $RC -ge 128 ]]; then echo "killed by signal $((RC - 128))"; return; fi
    if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|terminate called|filesystem_error' "$ERR"; then
        echo "$(grep -m1 -E 'AddressSanitizer|LeakSanitizer|runtime error:|terminate called|filesystem_error' "$ERR" | cut -c1-160)"
    fi
}

# sql DB STATEMENT...: runs SQL on a store file, printing rows tab-separated.
sql() {
    python3 - "$@" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.text_factory = bytes
for statement in sys.argv[2:]:
    for row in db.execute(statement):
        print("\t".join(x.decode("utf-8", "replace") if isinstance(x, bytes) else str(x) for x in row))
db.commit()
EOF
}

# put DB KEY FILE: stores FILE's bytes as the text under KEY (NUL bytes included).
put() {
    python3 - "$@" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
value = open(sys.argv[3], "rb").read()
db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES(?, CAST(? AS TEXT))", (sys.argv[2], value))
db.commit()
EOF
}

# A store as a first start leaves it, made once and copied for each case.
BASE=$T/base
mkdir -p "$BASE"
run 120 --headless --frames 60 --data-dir "$BASE"
if [[ $RC -ne 0 || ! -f $BASE/store.db ]]; then
    echo "FAIL baseline: a first headless start on an empty data directory gave code $RC" >&2
    cat "$ERR" >&2
    exit 1
fi
KEYS=$(sql "$BASE/store.db" "SELECT key FROM kv ORDER BY key")

# data NAME: a fresh copy of the first start's data directory.
data() {
    local d=$T/data-$1
    rm -rf "$d"
    mkdir -p "$d"
    cp "$BASE/store.db" "$d/"
    echo "$d"
}

# pack NAME: a fresh copy of the shipped content pack.
pack() {
    local p=$T/pack-$1
    rm -rf "$p"
    cp -r "$CONTENT" "$p"
    echo "$p"
}

# edit FILE PYTHON-REGEX REPLACEMENT [SUFFIX-FILE]: replaces the first match with REPLACEMENT
# followed by SUFFIX-FILE's text (for values too long for an argument); fails the script when
# nothing matches.
edit() {
    python3 - "$@" <<'EOF' || { echo "fixture error: no match for $2 in $1" >&2; exit 1; }
import re, sys
path, pattern, replacement = sys.argv[1:4]
if len(sys.argv) > 4:
    replacement += open(sys.argv[4], encoding="utf-8").read()
text = open(path, encoding="utf-8").read()
new, n = re.subn(pattern, lambda m: replacement, text, count=1)
if n != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(new)
EOF
}

# refused PACK FILE FIELD: --check-content must stop with a fault naming FILE and FIELD, quickly
# and on one short line per fault, and the game must refuse the pack without writing a save.
refused() {
    local p=$1 file=$2 field=$3 why
    run 30 --check-content --content "$p"
    why=$(crashed)
    if [[ -n $why ]]; then fail "check-content: $why"; return; fi
    if [[ $RC -eq 0 ]]; then fail "check-content accepted the pack"; return; fi
    if [[ $SECS -gt 10 ]]; then fail "check-content took ${SECS}s"; return; fi
    if ! grep -F "$file" "$ERR" | grep -qF -- "$field"; then
        fail "no fault names $file and $field: $(head -c 300 "$ERR")"
        return
    fi
    if [[ $(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$ERR") -gt 600 ]]; then
        fail "a fault line is longer than 600 bytes"
        return
    fi
    local d=$T/refused-data
    rm -rf "$d"
    mkdir -p "$d"
    run 30 --headless --frames 5 --content "$p" --data-dir "$d"
    why=$(crashed)
    if [[ -n $why ]]; then fail "game: $why"; return; fi
    if [[ $RC -eq 0 ]]; then fail "the game played the pack"; return; fi
    if [[ -e $d/store.db ]]; then fail "the game wrote a save with the pack"; return; fi
    pass
}

# deep N OPEN CLOSE: N levels of nesting.
deep() { python3 -c "import sys; n=int(sys.argv[1]); print(sys.argv[2]*n + sys.argv[3]*n, end='')" "$@"; }

# ---------------------------------------------------------------------------------------------
# 1. Deeply nested values.

for key in Card_Pistol GlobalData Map_2.Brannock-Downtown; do
    CASE="deep-record-$key"
    want "$CASE" || continue
    if ! grep -qx "$key" <<<"$KEYS"; then fail "the first start wrote no $key"; continue; fi
    d=$(data "$CASE")
    { printf '{"Level":1,"zz":'; deep 1000000 '[' ']'; printf ',"a":1}'; } >"$T/deep.txt"
    put "$d/store.db" "$key" "$T/deep.txt"
    run 120 --headless --frames 60 --data-dir "$d"
    why=$(crashed)
    if [[ -n $why ]]; then fail "$why"; continue; fi
    if [[ $RC -ne 0 ]]; then fail "exit code $RC: $(head -c 200 "$ERR")"; continue; fi
    kept=$(sql "$d/store.db" "SELECT length(CAST(value AS BLOB)) FROM kv WHERE key = '$key.unreadable'")
    if [[ $kept != $(stat -c %s "$T/deep.txt") ]]; then fail "the text was not kept under $key.unreadable"; continue; fi
    if ! grep -q "$key" "$d/brannock.log"; then fail "the log does not name $key"; continue; fi
    run 120 --headless --frames 10 --data-dir "$d"
    if [[ -n $(crashed) || $RC -ne 0 ]]; then fail "the start after the repair gave $RC $(crashed)"; continue; fi
    pass
done

CONTENT_FILES="cards.json monsters.json maps.json guns.json projectiles.json items.json products.json
player.json research_slots.json audio/audio.json ui/title_scene.json ui/ui_test_scene.json ui/sprites.json
ui/title_sprites.json scenes/downtown.json scenes/harbor.json scenes/farmland.json"
deep 100000 '[' ']' >"$T/deep-content.txt"
for f in $CONTENT_FILES; do
    CASE="deep-content-$f"
    want "$CASE" || continue
    p=$(pack "deep")
    # Right after the opening brace of the top-level object (past any leading comments).
    python3 - "$p/$f" "$T/deep-content.txt" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
m = re.search(r"^\s*\{", text, re.M)
deep = open(sys.argv[2]).read()
open(sys.argv[1], "w", encoding="utf-8").write(text[:m.end()] + '"zz": ' + deep + ", " + text[m.end():])
EOF
    refused "$p" "$(basename "$f")" "$(basename "$f")"
done

CASE="deep-ui-children"
if want "$CASE"; then
    p=$(pack "children")
    chain=$(python3 -c 'n=2000; print("".join("{\"name\": \"N%d\", \"children\": [" % i for i in range(n)) + "{\"name\": \"Leaf\"}" + "]}" * n, end="")')
    edit "$p/ui/ui_test_scene.json" '"children": \[' "\"children\": [$chain, "
    refused "$p" "ui_test_scene.json" "ui_test_scene.json"
fi

# A value nested less than the limit where a number belongs: the fault quotes a short excerpt.
CASE="deep-value-quoted"
if want "$CASE"; then
    p=$(pack "quoted")
    value=$(python3 -c 'print("[" * 60 + ",".join(str(i) for i in range(20000)) + "]" * 60, end="")')
    edit "$p/cards.json" '"maxLevel": 25' "\"maxLevel\": $value"
    refused "$p" "cards.json" "maxLevel"
fi

# Layouts allow comments: a quote in one opens no string, so it must not hide a deep value from
# the nesting check, and brackets in one open nothing.
# name|file|regex|replacement-prefix|comment
COMMENT_CASES=(
    "ui-fontSize|ui/title_scene.json|\"fontSize\": 104|\"fontSize\": |// a 5\" screen"
    "ui-children|ui/ui_test_scene.json|\"children\": \[|\"children\": [|/* the \"popup */"
    "scene-fogDensity|scenes/downtown.json|\"fogDensity\": 0.012|\"fogDensity\": |// the \"avenue"
)
for row in "${COMMENT_CASES[@]}"; do
    IFS='|' read -r name file regex prefix comment <<<"$row"
    CASE="comment-quote-then-deep-$name"
    want "$CASE" || continue
    p=$(pack "comment")
    if [[ $name == ui-children ]]; then
        python3 -c 'n=20000; print("".join("{\"name\": \"N%d\", \"children\": [" % i for i in range(n)) + "{\"name\": \"Leaf\"}" + "]}" * n + ",", end="")' >"$T/value"
    else
        deep 100000 '[' ']' >"$T/value"
    fi
    edit "$p/$file" "$regex" "$prefix" "$T/value"
    { echo "$comment"; cat "$p/$file"; } >"$T/commented" && mv "$T/commented" "$p/$file"
    refused "$p" "$(basename "$file")" "nested deeper"
done

CASE="comment-brackets-open-nothing"
if want "$CASE"; then
    p=$(pack "comment-brackets")
    for f in ui/title_scene.json scenes/downtown.json; do
        { printf '// %s\n/* %s */\n' "$(printf '[%.0s' $(seq 200))" "$(printf '{%.0s' $(seq 200))"; cat "$p/$f"; } >"$T/commented"
        mv "$T/commented" "$p/$f"
    done
    run 30 --check-content --content "$p"
    why=$(crashed)
    if [[ -n $why ]]; then fail "$why"
    elif [[ $RC -ne 0 ]]; then fail "check-content refused the pack: $(grep -v '^\[' "$ERR" | head -c 300)"
    else pass
    fi
fi

# ---------------------------------------------------------------------------------------------
# 2. Links that lead nowhere.

for f in ui/sprites.json ui/title_sprites.json scenes/downtown.json; do
    CASE="symlink-loop-$f"
    want "$CASE" || continue
    p=$(pack "loop")
    rm "$p/$f"
    ln -s "$(basename "$f")" "$p/$f"
    refused "$p" "$(basename "$f")" "$(basename "$f")"
done

CASE="folder-in-place-of-a-file"
if want "$CASE"; then
    p=$(pack "folder")
    rm "$p/guns.json"
    mkdir "$p/guns.json"
    refused "$p" "guns.json" "guns.json"
fi

# ---------------------------------------------------------------------------------------------
# 3. Counts, sizes, rates, times and positions without bounds.

for n in 1000000 100000000 1e30 -5 2.5 0; do
    CASE="layout-repeat-$n"
    want "$CASE" || continue
    p=$(pack "repeat")
    edit "$p/ui/ui_test_scene.json" '\{"name": "Title",' "{\"name\": \"Title\", \"repeat\": $n,"
    refused "$p" "ui_test_scene.json" "repeat"
done

CASE="layout-repeat-product"
if want "$CASE"; then
    # 1000 copies of an element with 1000 copies inside: every count is in range, the total is not.
    p=$(pack "repeat-product")
    edit "$p/ui/ui_test_scene.json" '"children": \[' '"children": [{"name": "Outer{n}", "repeat": 1000, "children": [{"name": "Inner{n}", "repeat": 1000}]}, '
    refused "$p" "ui_test_scene.json" "20"
fi

for n in 1000000 1e30 -5 2.5; do
    CASE="scene-repeat-$n"
    want "$CASE" || continue
    p=$(pack "scene-repeat")
    edit "$p/scenes/downtown.json" '"repeat": \{"count": 31' "\"repeat\": {\"count\": $n"
    refused "$p" "downtown.json" "count"
done

# name|file|regex|replacement|field the fault must name
RANGE_CASES=(
    "makeCount-negative|maps.json|\"_makeCount\": 6|\"_makeCount\": -5|_makeCount"
    "maxLevel-int-max|cards.json|\"maxLevel\": 25|\"maxLevel\": 2147483647|maxLevel"
    "shotgunPellets-int-max|guns.json|\"shotgunPellets\": 6|\"shotgunPellets\": 2147483647|shotgunPellets"
    "MaxSameTimeSpawn-int-max|maps.json|\"MaxSameTimeSpawn\": 1|\"MaxSameTimeSpawn\": 2147483647|MaxSameTimeSpawn"
    "moveSpeed-3e38|monsters.json|\"_moveSpeed\": 2.2|\"_moveSpeed\": 3e38|_moveSpeed"
    "gun-position-1e300|guns.json|\"_initPosition\": \[0.02|\"_initPosition\": [1e300|_initPosition"
    "scene-position-1e300|downtown.json|\"position\": \[0, 0, -20\]|\"position\": [0, 0, 1e300]|position"
    "ui-position-1e300|title_scene.json|\"position\": \[0, -70\]|\"position\": [1e300, -70]|position"
    "SpawnInterval-1e-45|maps.json|\"SpawnInterval\": 2.5|\"SpawnInterval\": 1e-45|SpawnInterval"
    "projectile-min-negative|projectiles.json|\"min\": 1900|\"min\": -5|min"
    "fontSize-1e30|title_scene.json|\"fontSize\": 104|\"fontSize\": 1e30|fontSize"
    "fontSize-negative|title_scene.json|\"fontSize\": 104|\"fontSize\": -5|fontSize"
    "fontSize-fraction|title_scene.json|\"fontSize\": 104|\"fontSize\": 10.5|fontSize"
    "button-missing-sprite|title_scene.json|\"sprite\": \"Title/Button\"|\"sprite\": \"Title/NoSuchPicture\"|Title/NoSuchPicture"
    "image-missing-sprite|title_scene.json|\"sprite\": \"Title/Band\"|\"sprite\": \"Title/NoSuchBand\"|Title/NoSuchBand"
    "button-missing-scene|title_scene.json|\"transition\": \"Sandbox\"|\"transition\": \"NoSuchScene\"|NoSuchScene"
    "product-index-2^64-1|products.json|\"index\": 0,|\"index\": 18446744073709551615,|index"
    "product-index-2^63|products.json|\"index\": 0,|\"index\": 9223372036854775808,|index"
    "card-coinPrice-1e20|cards.json|\"coinPrice\": [0-9-]+|\"coinPrice\": 100000000000000000000|coinPrice"
    "product-value-negative|products.json|\"value\": 500|\"value\": -1|value"
    "monster-health-zero|monsters.json|\"Health\": 40|\"Health\": 0|Health"
)
for row in "${RANGE_CASES[@]}"; do
    IFS='|' read -r name file regex replacement field <<<"$row"
    CASE="range-$name"
    want "$CASE" || continue
    p=$(pack "range")
    target=$(cd "$p" && find . -name "$file" | head -1)
    edit "$p/$target" "$regex" "$replacement"
    refused "$p" "$file" "$field"
done

CASE="range-research-million-prices"
if want "$CASE"; then
    p=$(pack "prices")
    python3 -c 'import json; print(json.dumps({"Prices": [2000] * 1000000}))' >"$p/research_slots.json"
    refused "$p" "research_slots.json" "Prices"
fi

# ---------------------------------------------------------------------------------------------
# 4. Broken sprite files and paths leading out of the pack.

printf '\x00\xff\xfe\x01binary\x00\x89PNG\r\n\x1a\n' >"$T/binary.bin"
for file in sprites.json title_sprites.json; do
    for kind in empty truncated binary; do
        CASE="sprites-$kind-$file"
        want "$CASE" || continue
        p=$(pack "sprites")
        case $kind in
            empty) : >"$p/ui/$file" ;;
            truncated) head -c 120 "$CONTENT/ui/$file" >"$p/ui/$file" ;;
            binary) cp "$T/binary.bin" "$p/ui/$file" ;;
        esac
        refused "$p" "$file" "$file"
    done
done

mkdir -p "$T/outside"
cp "$CONTENT/ui/title_sprites.json" "$T/outside/sprites.json"
for target in ../../../../etc/passwd /etc/passwd link-out; do
    CASE="sprites-path-$target"
    want "$CASE" || continue
    p=$(pack "escape")
    value=$target
    if [[ $target == link-out ]]; then
        # A link inside the folder to a valid list outside the pack.
        ln -s "$T/outside/sprites.json" "$p/ui/outside.json"
        value=outside.json
    fi
    edit "$p/ui/title_scene.json" '"sprites": "title_sprites.json"' "\"sprites\": \"$value\""
    refused "$p" "title_scene.json" "sprites"
    if grep -q 'root:' "$ERR" "$OUT" 2>/dev/null; then fail "the fault quotes the file outside the pack"; fi
    # Refused without being opened.
    if command -v strace >/dev/null; then
        strace -f -qq -e trace=open,openat -o "$T/opened" "$BIN" --check-content --content "$p" >/dev/null 2>&1
        if grep -qE 'etc/passwd|outside/sprites.json' "$T/opened"; then
            CASE="$CASE-not-opened"
            fail "the game opened $(grep -oE '"[^"]*(etc/passwd|outside/sprites.json)"' "$T/opened" | head -1)"
        fi
    fi
done

# ---------------------------------------------------------------------------------------------
# 5. The backup of an unreadable record cannot be written.

printf '{"Level": 3, broken' >"$T/broken.txt"
for key in Card_Pistol GlobalData Map_2.Brannock-Downtown; do
    CASE="backup-write-fails-$key"
    want "$CASE" || continue
    d=$(data "$CASE")
    put "$d/store.db" "$key" "$T/broken.txt"
    sql "$d/store.db" "CREATE TRIGGER no_backup BEFORE INSERT ON kv WHEN NEW.key LIKE '%.unreadable%'
                       BEGIN SELECT RAISE(ABORT, 'disk full'); END"
    ok=1
    for attempt in 1 2; do
        run 120 --headless --frames 60 --data-dir "$d"
        why=$(crashed)
        if [[ -n $why || $RC -ne 0 ]]; then fail "start $attempt: code $RC $why"; ok=0; break; fi
        now=$(sql "$d/store.db" "SELECT value FROM kv WHERE key = '$key'")
        if [[ $now != "$(cat "$T/broken.txt")" ]]; then fail "start $attempt saved over the only copy: ${now:0:80}"; ok=0; break; fi
    done
    if [[ $ok -eq 1 ]] && ! grep -F "$key" "$d/brannock.log" | grep -qi 'error'; then
        fail "no error in the log names $key"; ok=0
    fi
    [[ $ok -eq 1 ]] || continue
    # Once a backup can be written, the text moves there and the default takes its place.
    sql "$d/store.db" "DROP TRIGGER no_backup"
    run 120 --headless --frames 60 --data-dir "$d"
    kept=$(sql "$d/store.db" "SELECT value FROM kv WHERE key = '$key.unreadable'")
    now=$(sql "$d/store.db" "SELECT value FROM kv WHERE key = '$key'")
    if [[ $RC -ne 0 || $kept != "$(cat "$T/broken.txt")" ]] || ! python3 -c 'import json, sys; json.loads(sys.argv[1])' "$now" 2>/dev/null; then
        fail "after the disk had room again: code $RC, backup '$kept', record '${now:0:60}'"
    else
        pass
    fi
done

# ---------------------------------------------------------------------------------------------
# 6. Errors that are not damage leave the store alone.

# aside_files DIR: the names of files a repair would leave.
aside_files() { (cd "$1" && ls -d store.db.unreadable* store.db.repair* 2>/dev/null); }

# untouched DIR CHECKSUM INODE: the store is where it was, as it was, and nothing was set aside.
untouched() {
    local d=$1 sum=$2 inode=$3
    if [[ -n $(aside_files "$d") ]]; then echo "set aside: $(aside_files "$d" | tr '\n' ' ')"; return; fi
    if [[ ! -f $d/store.db ]]; then echo "store.db is gone"; return; fi
    if [[ $(stat -c %i "$d/store.db") != "$inode" ]]; then echo "store.db was replaced"; return; fi
    if [[ $(md5sum <"$d/store.db") != "$sum" ]]; then echo "store.db changed"; return; fi
}

CASE="store-locked-by-sqlite"
if want "$CASE"; then
    d=$(data "$CASE")
    sum=$(md5sum <"$d/store.db")
    inode=$(stat -c %i "$d/store.db")
    mkfifo "$T/hold"
    python3 - "$d/store.db" "$T/hold" <<'EOF' &
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
db.execute("SELECT count(*) FROM kv").fetchall()
open(sys.argv[2], "w").write("held\n")
import time; time.sleep(12)
db.execute("ROLLBACK")
EOF
    HOLDERS+=($!)
    read -r _ <"$T/hold"
    run 60 --headless --frames 60 --data-dir "$d"
    why=$(crashed)
    lines=$(wc -l <"$ERR")
    if [[ -n $why ]]; then fail "$why"
    elif [[ $RC -ne 3 ]]; then fail "exit code $RC (want 3): $(head -c 200 "$ERR")"
    elif [[ $lines -ne 1 ]]; then fail "$lines lines on stderr"
    elif [[ $SECS -gt 10 ]]; then fail "took ${SECS}s"
    elif u=$(untouched "$d" "$sum" "$inode"); [[ -n $u ]]; then fail "$u"
    else pass
    fi
    kill "${HOLDERS[-1]}" 2>/dev/null
    wait "${HOLDERS[-1]}" 2>/dev/null
fi

CASE="store-locked-by-second-game"
if want "$CASE"; then
    d=$(data "$CASE")
    inode=$(stat -c %i "$d/store.db")
    # Without --frames a headless game runs until it is told to stop.
    "$BIN" --headless --data-dir "$d" >"$T/first.out" 2>"$T/first.err" &
    first=$!
    HOLDERS+=($first)
    # The first copy holds the store from its open on; its log starts right after.
    for _ in $(seq 1 600); do
        [[ -s $d/brannock.log ]] && break
        kill -0 "$first" 2>/dev/null || break
        sleep 0.1
    done
    sleep 1
    alive=0
    kill -0 "$first" 2>/dev/null && alive=1
    run 60 --headless --frames 60 --data-dir "$d"
    second_rc=$RC second_err=$(cat "$ERR") second_why=$(crashed)
    kill -TERM "$first" 2>/dev/null
    wait "$first"
    first_rc=$?
    if [[ $alive -eq 0 ]]; then fail "the first copy did not keep running: code $first_rc $(head -c 200 "$T/first.err")"
    elif [[ -n $second_why ]]; then fail "second copy: $second_why"
    elif [[ $second_rc -ne 3 ]]; then fail "second copy exit code $second_rc (want 3): ${second_err:0:200}"
    elif [[ $(wc -l <<<"$second_err") -ne 1 ]]; then fail "second copy printed more than one line"
    elif [[ $first_rc -ne 0 ]]; then fail "first copy exit code $first_rc"
    elif [[ -n $(aside_files "$d") || $(stat -c %i "$d/store.db") != "$inode" ]]; then fail "the store was set aside or replaced"
    elif [[ $(sql "$d/store.db" "PRAGMA integrity_check") != ok ]]; then fail "the store is damaged afterwards"
    else pass
    fi
fi

CASE="store-wal-is-a-folder"
if want "$CASE"; then
    d=$(data "$CASE")
    sum=$(md5sum <"$d/store.db")
    inode=$(stat -c %i "$d/store.db")
    rm -f "$d/store.db-wal"
    mkdir "$d/store.db-wal"
    run 60 --headless --frames 60 --data-dir "$d"
    why=$(crashed)
    if [[ -n $why ]]; then fail "$why"
    elif [[ $RC -ne 1 ]]; then fail "exit code $RC (want 1): $(head -c 200 "$ERR")"
    elif [[ $(wc -l <"$ERR") -ne 1 ]]; then fail "$(wc -l <"$ERR") lines on stderr"
    elif u=$(untouched "$d" "$sum" "$inode"); [[ -n $u ]]; then fail "$u"
    elif [[ ! -d $d/store.db-wal ]]; then fail "the folder store.db-wal was removed"
    else pass
    fi
fi

# As another user: root reads and writes any file whatever its permissions.
as_user() {
    if [[ $(id -u) -ne 0 ]]; then "$@"; return; fi
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
for mode in 000 444 200; do
    CASE="store-permission-$mode"
    want "$CASE" || continue
    d=$(data "$CASE")
    if [[ $(id -u) -eq 0 ]]; then
        if ! command -v setpriv >/dev/null || ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
            skip "running as root and cannot run as another user"
            continue
        fi
        chown -R 65534:65534 "$d"
        # The binary and the content must be reachable for the other user.
        if ! as_user test -x "$BIN" || ! as_user test -r "$CONTENT/cards.json"; then
            skip "the game or its content cannot be reached by user 65534"
            continue
        fi
    fi
    chmod "$mode" "$d/store.db"
    sum=$(md5sum <"$d/store.db")
    inode=$(stat -c %i "$d/store.db")
    start=$SECONDS
    as_user timeout -k 5 60 "$BIN" --headless --frames 60 --data-dir "$d" >"$T/perm.out" 2>"$T/perm.err"
    RC=$?
    ERR=$T/perm.err
    why=$(crashed)
    if [[ -n $why ]]; then fail "$why"
    elif [[ $RC -ne 1 ]]; then fail "exit code $RC (want 1): $(head -c 200 "$ERR")"
    elif ! grep -qiE 'permission|read-only' "$ERR"; then fail "the error does not say it is permission: $(head -c 200 "$ERR")"
    elif u=$(untouched "$d" "$sum" "$inode"); [[ -n $u ]]; then fail "$u"
    else pass
    fi
done

# ---------------------------------------------------------------------------------------------
# 7. Pages damaged behind an intact header.

# Readable records of a store file, as "key<TAB>sha1" lines (read from a copy: reading a
# write-ahead-log store may write beside it).
readable() {
    python3 - "$1" <<'EOF'
import hashlib, shutil, sqlite3, sys, tempfile, os
tmp = tempfile.mkdtemp()
shutil.copy(sys.argv[1], os.path.join(tmp, "s.db"))
found = {}
try:
    db = sqlite3.connect(os.path.join(tmp, "s.db"))
    db.text_factory = bytes
    for order in ("", " DESC"):
        try:
            for k, v in db.execute("SELECT key, value FROM kv ORDER BY rowid" + order):
                found.setdefault(k, v)
        except sqlite3.DatabaseError:
            pass
except sqlite3.DatabaseError:
    pass
for k, v in sorted(found.items()):
    print(k.decode("utf-8", "replace") + "\t" + hashlib.sha1(v).hexdigest())
shutil.rmtree(tmp)
EOF
}

CASE="store-byte-flips"
if want "$CASE"; then
    # A bigger store than a first start leaves, so that the flips land in many pages.
    src=$T/flip-src.db
    cp "$BASE/store.db" "$src"
    python3 - "$src" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for i in range(300):
    db.execute("INSERT OR REPLACE INTO kv VALUES(?, ?)", ("Extra_%03d" % i, '{"n":%d,"pad":"%s"}' % (i, "x" * (i % 97 * 20))))
db.commit()
EOF
    bad=""
    for seed in $(seq 1 40); do
        d=$T/flip-$seed
        rm -rf "$d"
        mkdir -p "$d"
        python3 - "$src" "$d/store.db" "$seed" <<'EOF'
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
rng = random.Random(int(sys.argv[3]))
for _ in range(rng.randint(1, 12)):
    data[rng.randrange(100, len(data))] ^= 1 << rng.randrange(8)
open(sys.argv[2], "wb").write(data)
EOF
        before=$(readable "$d/store.db")
        ok=1
        for start in 1 2; do
            run 120 --headless --frames 60 --data-dir "$d"
            why=$(crashed)
            if [[ -n $why || $RC -ne 0 ]]; then bad+=" seed $seed start $start: code $RC $why $(head -c 120 "$ERR");"; ok=0; break; fi
            if [[ $(sql "$d/store.db" "PRAGMA integrity_check") != ok ]]; then bad+=" seed $seed start $start: damaged store kept;"; ok=0; break; fi
        done
        [[ $ok -eq 1 ]] || continue
        after=$(readable "$d/store.db")
        # Every record readable before is still there (a text that is not a record moves to its backup key).
        while IFS=$'\t' read -r key hash; do
            [[ -z $key ]] && continue
            if ! grep -qxF "$key"$'\t'"$hash" <<<"$after" && ! grep -qE "^$key\.unreadable(\.[0-9]+)?	$hash\$" <<<"$after"; then
                bad+=" seed $seed lost $key;"
                break
            fi
        done <<<"$before"
    done
    if [[ -n $bad ]]; then fail "${bad:0:600}"; else pass; fi
fi

# ---------------------------------------------------------------------------------------------
# 8. Numbers that read but cannot be written back.

CASE="GlobalData-SoundValue-1e39"
if want "$CASE"; then
    d=$(data "$CASE")
    original=$(sql "$d/store.db" "SELECT value FROM kv WHERE key = 'GlobalData'")
    python3 -c 'import re, sys; print(re.sub(r"\"SoundValue\":[^,}]*", "\"SoundValue\":1e39", sys.argv[1], count=1), end="")' "$original" >"$T/sound.txt"
    put "$d/store.db" GlobalData "$T/sound.txt"
    ok=1
    for start in 1 2; do
        run 120 --headless --frames 60 --data-dir "$d"
        why=$(crashed)
        if [[ -n $why || $RC -ne 0 ]]; then fail "start $start: code $RC $why"; ok=0; break; fi
        if sql "$d/store.db" "SELECT key FROM kv WHERE value LIKE '%null%'" | grep -q .; then
            fail "start $start wrote null: $(sql "$d/store.db" "SELECT key FROM kv WHERE value LIKE '%null%'" | head -3 | tr '\n' ' ')"; ok=0; break
        fi
    done
    if [[ $ok -eq 1 ]]; then
        kept=$(sql "$d/store.db" "SELECT key FROM kv WHERE key LIKE 'GlobalData.unreadable%'")
        if [[ $kept != GlobalData.unreadable ]]; then fail "backups after two starts: '$kept' (want one, GlobalData.unreadable)"
        elif [[ $(sql "$d/store.db" "SELECT value FROM kv WHERE key = 'GlobalData.unreadable'") != "$(cat "$T/sound.txt")" ]]; then fail "the backup is not the text"
        else pass
        fi
    fi
fi

# ---------------------------------------------------------------------------------------------
# 9. Smaller faults.

CASE="record-with-NUL"
if want "$CASE"; then
    d=$(data "$CASE")
    printf '{"Level":4}\0{"Level":9,"tail":"kept"}' >"$T/nul.txt"
    put "$d/store.db" Card_Pistol "$T/nul.txt"
    run 120 --headless --frames 60 --data-dir "$d"
    why=$(crashed)
    kept=$(sql "$d/store.db" "SELECT hex(CAST(value AS BLOB)) FROM kv WHERE key = 'Card_Pistol.unreadable'")
    if [[ -n $why || $RC -ne 0 ]]; then fail "code $RC $why"
    elif [[ $kept != "$(od -An -tx1 -v "$T/nul.txt" | tr -d ' \n' | tr a-f A-F)" ]]; then fail "the whole text was not kept under Card_Pistol.unreadable"
    else pass
    fi
fi

CASE="record-300KB-log-line"
if want "$CASE"; then
    d=$(data "$CASE")
    { printf '{"Level":"'; head -c 300000 /dev/zero | tr '\0' 'x'; } >"$T/big.txt"
    put "$d/store.db" Card_Pistol "$T/big.txt"
    run 120 --headless --frames 60 --data-dir "$d"
    why=$(crashed)
    longest=$(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$d/brannock.log" "$ERR")
    if [[ -n $why || $RC -ne 0 ]]; then fail "code $RC $why"
    elif [[ $longest -gt 1000 ]]; then fail "a log line of $longest bytes"
    elif ! grep 'Card_Pistol' "$d/brannock.log" | grep -q '3000[0-9][0-9]'; then fail "the log line does not give the length: $(grep -m1 Card_Pistol "$d/brannock.log" | cut -c1-300)"
    elif [[ $(sql "$d/store.db" "SELECT length(value) FROM kv WHERE key = 'Card_Pistol.unreadable'") != 300010 ]]; then fail "the text was not kept"
    else pass
    fi
fi

for mode in play check; do
    CASE="missing-content-folder-$mode"
    want "$CASE" || continue
    if [[ $mode == play ]]; then run 30 --headless --frames 5 --content "$T/no-such-pack" --data-dir "$T/data-missing"
    else run 30 --check-content --content "$T/no-such-pack"; fi
    why=$(crashed)
    if [[ -n $why ]]; then fail "$why"
    elif [[ $RC -eq 0 ]]; then fail "exit code 0"
    elif [[ $(wc -l <"$ERR") -ne 1 ]]; then fail "$(wc -l <"$ERR") lines: $(head -c 300 "$ERR" | tr '\n' '|')"
    elif ! grep -q 'no-such-pack' "$ERR"; then fail "the line does not name the folder"
    else pass
    fi
done

CASE="offscreen-frames-5"
if want "$CASE"; then
    run 180 --offscreen --frames 5 --data-dir "$(data offscreen)"
    why=$(crashed)
    if [[ -n $why || $RC -ne 0 ]]; then fail "code $RC $why"; else pass; fi
fi

if [[ $FAILS -ne 0 ]]; then
    echo "$FAILS case(s) failed"
    exit 1
fi
echo "all cases passed"
