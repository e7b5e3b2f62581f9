#!/usr/bin/env bash
# Makes the screens' music with sox: make_music.sh SOX OUT_DIR. Each piece is a short loop
# (a plucked tune over a soft pad, in C major pentatonic, so nothing ever clashes), mono 48 kHz
# (the rate the audio device is opened at, so it plays from its file without being made again),
# quiet enough to sit under the voices. It is kept as Ogg Vorbis, a tenth of the WAV's bytes:
# music plays from its file a block at a time, so the file is what a screen's music costs. menu: light and bouncy; exercise: slow and calm,
# so that it never pulls a child's attention from the glyph.
set -euo pipefail
sox=$1
out=$2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 48000 -c 1 -b 16)

# tune NAME BEAT NOTE... : one plucked note a beat ("-" rests), then the pad under the whole.
tune() {
  local name=$1 beat=$2
  shift 2
  local parts=() i=0
  for note in "$@"; do
    local f="$tmp/$name-$i.wav"
    if [ "$note" = - ]; then
      "$sox" -n "${fmt[@]}" "$f" trim 0 "$beat"
    else
      "$sox" -n "${fmt[@]}" "$f" synth "$beat" pluck "$note" fade 0.005 "$beat" 0.06
    fi
    parts+=("$f")
    i=$((i + 1))
  done
  "$sox" "${parts[@]}" "$tmp/$name-melody.wav"
  local length
  length=$("$sox" --i -D "$tmp/$name-melody.wav")
  # The pad: two soft sines a fifth apart, breathing slowly; it starts and ends silent so the
  # loop joins without a click.
  "$sox" -n "${fmt[@]}" "$tmp/$name-pad.wav" synth "$length" sine C3 sine G3 remix 1,2 \
    tremolo 0.25 40 fade 0.4 "$length" 0.4 vol 0.25
  "$sox" -m "$tmp/$name-melody.wav" "$tmp/$name-pad.wav" -C 3 "$out/$name.ogg" norm -12 \
    fade 0 "$length" 0.05
}

tune menu 0.28 \
  C5 E5 G5 E5 A5 G5 E5 - D5 E5 G5 E5 D5 C5 D5 - \
  C5 E5 G5 A5 C6 A5 G5 - E5 G5 D5 E5 C5 - - -
tune exercise 0.5 \
  C5 - E5 - G5 - E5 - D5 - C5 - D5 - - - \
  E5 - G5 - A5 - G5 - E5 - D5 - C5 - - -
