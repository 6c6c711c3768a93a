#!/usr/bin/env bash
# Makes a seed corpus for every fuzz target from real files: sounds and tags written by the
# encoders and taggers, the generated skins, third-party Winamp skins, the system's own
# description files and the files the built player writes.
# Usage: fuzz-seeds.sh OUT PROGRAM_FOLDER; OUT gets one folder per target (fuzz_<name>).
set -euo pipefail
mkdir -p "$1"
out=$(cd "$1" && pwd)
program=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
quiet() { "$@" >/dev/null 2>&1; }
seeds() { mkdir -p "$out/$1"; echo "$out/$1"; }
# Copies files into a target's seeds, each under a name of its own; files that do not exist
# are skipped.
copied=0
put() {
  local target; target=$(seeds "$1"); shift
  for file in "$@"; do
    [ -f "$file" ] || continue
    copied=$((copied + 1))
    cp "$file" "$target/$copied-$(basename "$file")"
  done
}

# Sounds: short, at 22.05, 44.1 and 48 kHz, mono and stereo, 8 and 16 bits.
cd "$work"
quiet sox -n -r 22050 -c 1 -b 16 tone22.wav synth 0.3 sine 440
quiet sox -n -r 48000 -c 2 -b 16 tone48.wav synth 0.2 sine 660 sine 880
quiet sox -n -r 11025 -c 1 -b 8 -e unsigned tone8.wav synth 0.3 square 300
quiet lame --quiet -b 32 tone22.wav tone22.mp3
quiet lame --quiet -b 64 tone48.wav tone48.mp3
quiet ffmpeg -y -i tone48.wav -c:a mp2 -b:a 64k tone.mp2
quiet oggenc -Q -q 0 -t "Ogg Title" -a "Ogg Artist" -c "COMMENT=seed" -o tone.ogg tone22.wav
quiet ffmpeg -y -i tone22.wav -c:a wmav2 -b:a 32k -metadata title="WMA Title" -metadata artist="WMA Artist" \
  -metadata album="WMA Album" -metadata comment="seed" tone.wma
# A four-channel ProTracker module: one sample, one pattern (no tool writes one).
python3 - <<'EOF'
import struct
s = b"seed module".ljust(20, b"\0")
for i in range(31):
    first = i == 0
    s += b"\0" * 22 + struct.pack(">HBBHH", 32 if first else 0, 0, 64 if first else 0, 0, 32 if first else 1)
s += bytes([1, 127]) + b"\0" * 128 + b"M.K."
pattern = bytearray(64 * 4 * 4)
pattern[1], pattern[2] = 214, 0x10
pattern[(15 * 4 + 1) * 4 + 2] = 0x0D
s += bytes(pattern) + bytes([100] * 32 + [156] * 32)
open("tone.mod", "wb").write(s)
EOF
put fuzz_audio_decoders tone22.wav tone48.wav tone8.wav tone22.mp3 tone48.mp3 tone.mp2 tone.ogg tone.wma tone.mod

# Tags, each written by another tool: id3v2 (ID3v1 and ID3v2.3), eyeD3 (ID3v1.1, ID3v2.4 in
# UTF-16), mutagen (ID3v2.4 in UTF-8, ID3v2.3 in UTF-16).
cp tone22.mp3 id3v2-tool.mp3 && quiet id3v2 -a "Tool Artist" -t "Tool Title" -A "Album" -y 1999 -T 3 \
  -c "a comment" -g 17 id3v2-tool.mp3
cp tone22.mp3 eyed3-v24.mp3 && quiet eyeD3 --to-v2.4 --encoding utf16 -a $'Bj\xc3\xb6rk' -t "Eyed Title" \
  -A "Album" -n 7 -c "comment" eyed3-v24.mp3
cp tone22.mp3 eyed3-v11.mp3 && quiet eyeD3 -1 -a "V1 Artist" -t "V1 Title" -n 9 eyed3-v11.mp3
cp tone22.mp3 mutagen-v24.mp3 && quiet mid3v2 -a "Mutagen Artist" -t "Mutagen Title" -A "Album" -T 4/12 \
  --TCON "(13)Pop" mutagen-v24.mp3
cp tone22.mp3 mutagen-v23.mp3 && quiet /usr/bin/python3 -c '
import sys, mutagen.id3 as id3
tags = id3.ID3()
tags.add(id3.TIT2(encoding=1, text="Sixteen-bit title"))
tags.add(id3.COMM(encoding=1, lang="eng", desc="", text="sixteen-bit comment"))
tags.add(id3.TIT1(encoding=0, text="Group"))
tags.save(sys.argv[1], v2_version=3)' mutagen-v23.mp3
put fuzz_tags_ID3v1 id3v2-tool.mp3 eyed3-v11.mp3 tone22.mp3
put fuzz_tags_ID3v2 id3v2-tool.mp3 eyed3-v24.mp3 mutagen-v24.mp3 mutagen-v23.mp3
put fuzz_tags_OggVorbis tone.ogg
cp tone.ogg id3-before.ogg && quiet id3v2 -2 -t "Tag in front" id3-before.ogg
put fuzz_tags_OggVorbis id3-before.ogg
put fuzz_tags_WAVfile tone22.wav tone48.wav tone8.wav
put fuzz_tags_WMAfile tone.wma

# Skins: the generated ones and the Winamp skins Debian ships.
skins=("$program/skins/Default" "$program/skins/WinampDefault" /usr/share/audacious/Skins/*)
put fuzz_viscolor_file "${skins[@]/%//viscolor.txt}"
n=0
for text in "${skins[@]/%//Playlist.txt}" "${skins[@]/%//pledit.txt}"; do
  [ -f "$text" ] || continue
  while IFS= read -r line || [ -n "$line" ]; do
    n=$((n + 1)); printf '%s' "$line" >"$(seeds fuzz_skin_text_line)/line$n"
  done <"$text"
done
put fuzz_skin_bitmap "$program/skins/Default/MonoStereo.bmp" "$program/skins/WinampDefault/playpaus.bmp" \
  /usr/share/audacious/Skins/*/playpaus.bmp /usr/share/audacious/Skins/*/monoster.bmp
put fuzz_cursor_file "$program/skins/Default/Normal.Cur" "$program/skins/Default/PosBar.Cur" \
  "$program/skins/WinampDefault/EQSlid.Cur" "$program/skins/WinampDefault/TitleBar.Cur"

# The system's description files.
put fuzz_system_files /proc/cpuinfo /proc/meminfo /etc/os-release /usr/lib/os-release

# The player's own files: it runs once on the offscreen platform and is asked to end.
home=$work/home
mkdir -p "$home"
ln -s "$program/skins" "$home/skins"
python3 - "$home/quorvel.pls" "$work" <<'EOF'
import sys
lines = [";PL_SONGPATH_ID=%s/%s;PL_SONGARTIST_ID=%s;PL_SONGTITLE_ID=%s" % (sys.argv[2], f, a, t)
         for f, a, t in [("tone22.mp3", "Tone", "Low"), ("tone.ogg", "Unknown Artist", "Untitled"),
                         ("tone.mod", "Mod", "Seed"), ("/dev/sr0/Track01.cda", "CD", "Track 1")]]
open(sys.argv[1], "wb").write("".join(l + "\r\n" for l in lines).encode())
EOF
if [ -x "$program/quorvel" ]; then
  QUORVEL_HOME=$home XDG_MUSIC_DIR=$home QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    "$program/quorvel" >/dev/null 2>&1 &
  player=$!
  for _ in $(seq 100); do [ -f "$home/quorvel.eqp" ] && break; sleep 0.1; done
  kill -TERM "$player" 2>/dev/null || true
  wait "$player" || true
fi
put fuzz_playlist_file "$home/quorvel.pls"
printf '#EXTM3U\r\n%s/tone22.mp3\r\n' "$work" >"$(seeds fuzz_playlist_file)/list.m3u"
put fuzz_presets_file "$home/quorvel.eqp"

# The plug-in records and names as the built plug-ins hold them.
python3 - "$(seeds fuzz_plugin_text)" "$program"/VisPlugins/*/*.svp "$program"/DSPPlugins/*.so <<'EOF'
import re, sys
out, n = sys.argv[1], 0
for path in sys.argv[2:]:
    data = open(path, "rb").read()
    names = [m for m in re.finditer(rb"[ -~]{4,60}\0", data) if b" " in m.group() and not m.group().startswith(b"_")]
    for match in names[:8]:
        n += 1
        open("%s/text%d" % (out, n), "wb").write(data[match.start():match.end() + 40])
EOF

# CD information: an xmcd entry, and the server's replies (first byte: the request kind, second:
# the match chosen).
entry=$'# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t21052\r\n#\r\n# Disc length: 600 seconds\r\n#\r\n# Revision: 2\r\n# Submitted via: quorvel 1.3\r\n#\r\nDISCID=0a00b40b\r\nDTITLE=Seed Artist / Seed Title\r\nDYEAR=1997\r\nDGENRE=Art Pop\r\nTTITLE0=First\r\nTTITLE1=Second / part\r\nEXTD=Live\\nRemastered\r\nEXTT0=\r\nEXTT1=Line one\\nline two\r\nPLAYORDER=\r\n'
printf '%s' "$entry" >"$(seeds fuzz_xmcd_entry)/entry"
replies=$(seeds fuzz_cddb_replies)
printf '\000\000200 rock 0a00b40b Seed Artist / Seed Title\r\n' >"$replies/query-exact"
printf '\000\001211 Found inexact matches, list follows (until terminating `.'"'"')\r\nrock 0a00b40b Seed / One\r\njazz 0a00b40c Seed / Two\r\n.\r\n' >"$replies/query-inexact"
printf '\001\000210 rock 0a00b40b CD database entry follows (until terminating `.'"'"')\r\n%s.\r\n' "$entry" >"$replies/read"
printf '\002\000210 OK, site information follows (until terminating `.'"'"')\r\ngnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Random gnudb server\r\n.\r\n' >"$replies/sites"
printf '\003\000200 OK, submission has been sent.\r\n' >"$replies/submit"
printf '\003\000501 Entry rejected: bad DISCID\r\n' >"$replies/submit-rejected"
