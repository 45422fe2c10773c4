#!/usr/bin/env bash
# Every data file the game reads, broken in every way that matters: missing,
# empty, cut off halfway, binary garbage, every number huge, an overlong line.
# Each broken copy of the game's folder is run once. Where the game cannot go
# on it must end with a nonzero status (not a signal) and say so in one line
# on standard error that names the file; where the broken file is one the
# game can do without, it must come up and play on. Never a crash, a
# sanitizer report or a hang.
#
# QUENDRIK_BAD_INPUT_ONLY=REGEX runs only the cases whose "file/damage" name
# matches.

. "$(dirname "$0")/lib.sh" # copies the game to $RUN and starts Xvfb

PRISTINE=$RUN

# The cases: a short name for the file, its path, the text that the line on
# standard error must hold ("=" for the file's own name; a broken sample list
# is told by the sample name it gave), and for each damage what must come of
# it: "fatal" (nonzero status and a line naming the file), "plays" (the game
# comes up and stays), "play" (the same, and the first level is then started
# and played for a while) or "-" (not a case for this file). A sample list
# cut in half ends in the middle of a sample's name, which cannot be loaded.
# Three more damages are files that are no file at all or far too large: a
# pipe nobody writes to ("fifo": it must not block the game), a link to
# /dev/zero ("zero": it must not eat its memory) and a file grown past the
# limit of its kind ("big", 40 MB); the game takes each as it takes a missing
# file, with a line naming it.
#            name        path                            names                 missing empty trunc garbage huge  long  fifo  zero  big
CASES="
tilefile     tilefile                         =                      fatal   fatal fatal fatal   fatal fatal fatal fatal fatal
level        maps/level1.ppm                  =                      fatal   fatal fatal fatal   fatal fatal fatal fatal fatal
fontdata     font/fontdata                    =                      plays   plays plays plays   plays plays plays plays plays
stripfont    font/24P_Copperplate_Blue.png    =                      plays   plays plays plays   -     -     plays plays plays
samplelist   data/sounds/samples/samplelist   data/sounds/samples/   plays   plays fatal fatal   -     plays plays plays plays
sample       data/sounds/samples/chop.wav     =                      fatal   fatal plays fatal   -     -     fatal fatal fatal
music        data/sounds/back2.mod            =                      fatal   fatal fatal fatal   -     -     fatal fatal fatal
levelmusic   data/sounds/crypt.mod            =                      fatal   fatal fatal fatal   -     -     fatal fatal fatal
tileimage    data/tiles/altar.gif             =                      fatal   fatal fatal fatal   -     -     fatal fatal fatal
menupicture  data/menu/title.gif              =                      plays   plays plays plays   -     -     plays plays plays
sayings      data/druxism.txt                 =                      play    play  play  play    play  play  play  play  play
"
DAMAGES="missing empty trunc garbage huge long fifo zero big"

# 2000 bytes of every value, NUL and line ends among them, the same each run.
garbage() {
    local i o
    for i in $(seq 0 1999); do
        printf -v o '%03o' $(((i * 131 + i / 7 + 3) % 256))
        printf "\\$o"
    done
}

# damage KIND FILE: breaks FILE in place.
damage() {
    local f=$2
    case $1 in
    missing) rm -f "$f" ;;
    empty) : >"$f" ;;
    trunc)
        local n
        n=$(($(wc -c <"$f") / 2))
        head -c "$n" "$f" >"$f.cut" && mv "$f.cut" "$f"
        ;;
    garbage) garbage >"$f" ;;
    huge) sed -E 's/[0-9]+/99999999999999999999/g' "$f" >"$f.big" && mv "$f.big" "$f" ;;
    long)
        # A line of 100000 characters right after the first line.
        {
            head -n 1 "$f"
            head -c 100000 /dev/zero | tr '\0' 'x'
            echo
            tail -n +2 "$f"
        } >"$f.long" && mv "$f.long" "$f"
        ;;
    fifo) rm -f "$f" && mkfifo "$f" ;;
    zero) ln -sf /dev/zero "$f" ;;
    big) truncate -s 40M "$f" ;;
    esac
}

FAILURES=()
note_fail() {
    FAILURES+=("$1: $2")
    echo "[$TEST_NAME] FAIL $1: $2" >&2
}

# run_case NAME FILE NAMES DAMAGE EXPECT
run_case() {
    local name=$1 file=$2 names=$3 kind=$4 expect=$5
    local dir=$WORK/case-$name-$kind
    [ "$names" = "=" ] && names=$(basename "$file")
    cp -r "$PRISTINE" "$dir"
    damage "$kind" "$dir/$file"
    (cd "$dir" && exec env SDL_AUDIODRIVER=dummy ./quendrik >"$dir.out" 2>"$dir.err") &
    local pid=$! status="" i win="" seen=0
    # A game that stops does so while it starts (the first level is read
    # before the first menu): wait for its end, or until its window has been
    # up for two seconds.
    for i in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        if [ -z "$win" ]; then
            win=$(xdotool search --onlyvisible --name '^Project Quendrik$' 2>/dev/null | head -n 1)
        else
            seen=$((seen + 1))
            [ "$seen" -ge 20 ] && break
        fi
        sleep 0.1
    done
    local played=""
    if kill -0 "$pid" 2>/dev/null && [ "$expect" = play ] && [ -n "$win" ]; then
        # Into the first level: the menu's new game, story, help, level start.
        xdotool windowfocus --sync "$win" >/dev/null 2>&1 || true
        for k in Return space space space; do
            sleep 0.7
            kill -0 "$pid" 2>/dev/null && xdotool key "$k"
        done
        sleep 0.7
        if kill -0 "$pid" 2>/dev/null && shoot && page_is play; then played=yes; fi
        kill -0 "$pid" 2>/dev/null && xdotool keydown Right && sleep 1 && xdotool keyup Right
    fi
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for i in $(seq 20); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        status=running
    else
        wait "$pid"
        status=$?
    fi
    local label="$name/$kind" said
    said=$(grep -a -m1 -F "$names" "$dir.err" | cut -c1-150)
    if grep -aqE 'Sanitizer|runtime error|Segmentation|Aborted|terminate called' "$dir.err"; then
        note_fail "$label" "crash report on stderr: $(grep -a -m1 -E 'Sanitizer|runtime error|Segmentation|Aborted|terminate' "$dir.err" | cut -c1-150)"
    elif [ "$expect" = fatal ]; then
        if [ "$status" = running ]; then
            note_fail "$label" "the game went on; it should have stopped"
        elif [ "$status" = 0 ] || [ "$status" -ge 128 ]; then
            note_fail "$label" "exit status $status; a nonzero status below 128 was expected"
        elif [ -z "$said" ]; then
            note_fail "$label" "status $status but no line on stderr names $names: $(tail -n 1 "$dir.err" | cut -c1-150)"
        else
            log "ok $label: status $status: $said"
        fi
    elif [ "$status" != running ]; then
        note_fail "$label" "ended with status $status; it should play on: $(tail -n 1 "$dir.err" | cut -c1-150)"
    elif [ "$expect" = play ] && [ -z "$played" ]; then
        note_fail "$label" "the game runs but did not get into play"
    else
        log "ok $label: plays on$([ -s "$dir.err" ] && echo ": $(head -n 1 "$dir.err" | cut -c1-120)")"
    fi
    rm -rf "$dir"
}

while read -r name file names e_missing e_empty e_trunc e_garbage e_huge e_long e_fifo e_zero e_big; do
    [ -n "$name" ] || continue
    expects=("$e_missing" "$e_empty" "$e_trunc" "$e_garbage" "$e_huge" "$e_long" "$e_fifo" "$e_zero" "$e_big")
    i=0
    for kind in $DAMAGES; do
        e=${expects[$i]}
        i=$((i + 1))
        [ "$e" = - ] && continue
        if [ -n "${QUENDRIK_BAD_INPUT_ONLY:-}" ] && ! [[ "$name/$kind" =~ $QUENDRIK_BAD_INPUT_ONLY ]]; then
            continue
        fi
        run_case "$name" "$file" "$names" "$kind" "$e"
    done
done <<<"$CASES"

if [ ${#FAILURES[@]} -gt 0 ]; then
    printf '%s\n' "${FAILURES[@]}" >&2
    fail "${#FAILURES[@]} broken-file cases misbehaved"
fi
pass
