#!/usr/bin/env bash
# The whole player under Xvfb with SDL's dummy output, as a user runs it: its CPU per second
# while it plays a 60 s MP3 (192 kbps, 44.1 kHz stereo) with the equalizer off and the curve
# in the visual area ("still"), with the equalizer on and the spectrum analyser and level
# meters ("analyser"), and while idle with the analyser's settings and nothing to play
# ("idle"); beside it the X server's CPU per second and the player's resident memory.
#
#   bash bench/player/player-cpu.sh [PROGRAM_FOLDER]        (default: build/program)
#
# Tunables (env): PLAY_SECS=20 IDLE_SECS=10 SETTLE_SECS=3 RUNS=1 DISP=:91
#   CONFIGS="still analyser idle"
# Compare figures of one run only: other work on the machine moves them.
set -euo pipefail
export LC_ALL=C
program=$(cd "${1:-build/program}" && pwd)
PLAY_SECS=${PLAY_SECS:-20}
IDLE_SECS=${IDLE_SECS:-10}
SETTLE_SECS=${SETTLE_SECS:-3}
RUNS=${RUNS:-1}
DISP=${DISP:-:91}
CONFIGS=${CONFIGS:-"still analyser idle"}
for tool in Xvfb xdotool xdpyinfo sox lame; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (bash scripts/install-deps.sh installs it)"; exit 1; }
done
[ -x "$program/quorvel" ] || { echo "no program in $program"; exit 1; }

work=$(mktemp -d)
xvfb= player=
cleanup() {
  [ -n "$player" ] && kill "$player" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
tick=$(getconf CLK_TCK)
ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }  # utime + stime, all threads
gone() { local i; for i in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }

[ -e "/tmp/.X${DISP#:}-lock" ] && { echo "display $DISP is in use; pick another with DISP=:N"; exit 1; }
Xvfb "$DISP" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for i in $(seq 100); do DISPLAY=$DISP xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

sox -n -r 44100 -c 2 -b 16 "$work/song.wav" synth 60 sine 110-3520 sine 440 vol 0.4
lame --quiet --cbr -b 192 "$work/song.wav" "$work/song.mp3"
song=$work/song.mp3

# A program folder of its own for each run; the executable stays where it is.
start() { # home -> player pid
  QUORVEL_HOME=$1 DISPLAY=$DISP SDL_AUDIODRIVER=dummy HOME=$1 XDG_RUNTIME_DIR=$work \
    "$program/quorvel" >"$1/player.log" 2>&1 &
  player=$!
}
stop() {
  kill -TERM "$player" 2>/dev/null  # closes like the close button
  gone "$player" || kill -9 "$player" 2>/dev/null
  wait "$player" 2>/dev/null || true
  player=
}
fresh_home() { # dir
  rm -rf "$1"; mkdir -p "$1"
  (cd "$program" && for f in *; do [ "$f" = quorvel ] || cp -a "$f" "$1/"; done)
  rm -f "$1"/quorvel.{ini,pls,eqp}
}

# The first run writes the default settings file, which every run then edits by line.
template=$work/template
fresh_home "$template"
chmod 700 "$work"
start "$template"
for i in $(seq 100); do [ -s "$template/quorvel.ini" ] && break; sleep 0.1; done
sleep 1; stop
[ "$(wc -l <"$template/quorvel.ini")" = 54 ] || { echo "no settings file written"; exit 1; }

settings() { # home config: lines by index, CR LF
  local eq=False mode=4 meters=False
  [ "$2" = still ] || { eq=True; mode=2; meters=True; }
  [ "$2" = idle ] && eq=False
  awk -v home="$1" -v eq="$eq" -v mode="$mode" -v meters="$meters" '
    BEGIN { split("38 67 63 54 50 46 50 54 63 67 67", band, " ")
            v[2] = home "/skins"; v[3] = "Default"; v[20] = "True"; v[40] = "True"
            for (i = 1; i <= 11; i++) v[23 + i] = band[i]
            v[35] = mode; v[36] = meters; v[37] = eq; v[53] = "False" }
    { sub(/\r$/, ""); if ((NR - 1) in v) $0 = v[NR - 1]; printf "%s\r\n", $0 }' \
    "$1/quorvel.ini" >"$1/quorvel.ini.new" && mv "$1/quorvel.ini.new" "$1/quorvel.ini"
}

playing() { # -> 0 once the player has the song open
  local f
  for f in /proc/"$player"/fd/*; do [ "$(readlink "$f" 2>/dev/null)" = "$song" ] && return 0; done
  return 1
}
play() { # double click on the playlist's only entry
  local w= i k
  for i in $(seq 100); do
    w=$(DISPLAY=$DISP xdotool search --all --onlyvisible --pid "$player" --name "Playlist Editor" 2>/dev/null | head -1)
    [ -n "$w" ] && break; sleep 0.1
  done
  [ -n "$w" ] || return 1
  for k in 1 2 3; do
    DISPLAY=$DISP xdotool mousemove --window "$w" 60 26 click --repeat 2 --delay 60 1 mousemove 1270 1010
    for i in $(seq 30); do playing && return 0; sleep 0.1; done
  done
  return 1
}

printf '%-9s %4s  %12s  %12s  %9s\n' config run "player s/s" "X server s/s" "RSS MB"
for run in $(seq "$RUNS"); do
  for cfg in $CONFIGS; do
    home=$work/$cfg-$run
    rm -rf "$home"; cp -a "$template" "$home"
    settings "$home" "$cfg"
    secs=$PLAY_SECS
    if [ "$cfg" = idle ]; then
      : >"$home/quorvel.pls"; secs=$IDLE_SECS
    else
      printf ';PL_SONGPATH_ID=%s;PL_SONGARTIST_ID=Unknown Artist;PL_SONGTITLE_ID=Song\r\n' "$song" >"$home/quorvel.pls"
    fi
    start "$home"
    if [ "$cfg" != idle ] && ! play; then echo "$cfg: the song did not start"; stop; continue; fi
    sleep "$SETTLE_SECS"
    p0=$(ticks "$player"); x0=$(ticks "$xvfb")
    sleep "$secs"
    p1=$(ticks "$player"); x1=$(ticks "$xvfb")
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$player/status")
    stop
    awk -v c="$cfg" -v r="$run" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t="$tick" -v s="$secs" -v m="$rss" \
      'BEGIN { printf "%-9s %4d  %12.4f  %12.4f  %9.1f\n", c, r, p / t / s, x / t / s, m / 1024 }'
  done
done
