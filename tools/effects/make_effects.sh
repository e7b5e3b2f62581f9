#!/usr/bin/env bash
# Makes the app's sound effects with sox: make_effects.sh SOX OUT_DIR. Mono 48 kHz (the rate the
# audio device is opened at, so the mixer plays them without resampling), 16-bit.
# Effects sit well below the spoken names (normalised to -3 dBFS), so that a voice, the drawing
# loop and a blip together stay under full scale.
set -euo pipefail
sox=$1
out=$2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 48000 -c 1 -b 16)

# A crayon on paper: soft filtered noise with a gentle scrub, seamless as a loop.
"$sox" -n "${fmt[@]}" "$out/draw_loop.wav" synth 2.0 pinknoise band 2600 1800 highpass 120 \
  tremolo 6 30 norm -18

# The glyph is finished: a rising plucked arpeggio, C E G C.
i=0
for note in C5 E5 G5 C6; do
  len=0.13
  [ "$note" = C6 ] && len=0.5
  "$sox" -n "${fmt[@]}" "$tmp/n$i.wav" synth "$len" pluck "$note" fade 0 "$len" 0.08
  i=$((i + 1))
done
"$sox" "$tmp/n0.wav" "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$out/finish.wav" norm -6

# A stroke is done: one bright pluck.
"$sox" -n "${fmt[@]}" "$out/stroke_end.wav" synth 0.3 pluck E6 fade 0 0.3 0.22 norm -10

# A checkpoint pops in: a short rising blip.
"$sox" -n "${fmt[@]}" "$out/checkpoint.wav" synth 0.09 sine 880-1320 fade 0.005 0.09 0.06 norm -14

# The finger strayed: a soft falling boop, never harsh.
"$sox" -n "${fmt[@]}" "$out/fail.wav" synth 0.22 sine 392-262 fade 0.01 0.22 0.15 norm -11

# A touch far from the stroke: a low, short bump.
"$sox" -n "${fmt[@]}" "$out/off.wav" synth 0.12 sine 247 fade 0.005 0.12 0.09 norm -13

# A control is pressed.
"$sox" -n "${fmt[@]}" "$out/click.wav" synth 0.035 sine 1600 fade 0.002 0.035 0.03 norm -14

# A balloon pops: a short bright burst of noise.
"$sox" -n "${fmt[@]}" "$out/pop.wav" synth 0.08 whitenoise highpass 900 fade 0.001 0.08 0.06 norm -9

# A ball is caught: a springy rising boing.
"$sox" -n "${fmt[@]}" "$out/boing.wav" synth 0.25 sine 300-900 tremolo 18 40 fade 0.005 0.25 0.12 norm -11

# The hammer lands on a drum: a round low bonk.
"$sox" -n "${fmt[@]}" "$out/bonk.wav" synth 0.18 sine 180-90 fade 0.002 0.18 0.14 norm -8

# An object pops up: a soft quick whoosh.
"$sox" -n "${fmt[@]}" "$out/appear.wav" synth 0.14 pinknoise band 1800 900 fade 0.04 0.14 0.08 norm -20

# A star flies into the glyph's button: a soft bell, one step higher for each place of the bar
# (a major pentatonic run), so a row of stars plays a little tune.
i=1
for note in E5 G5 A5 C6 D6 E6 G6; do
  "$sox" -n "${fmt[@]}" "$tmp/s.wav" synth 0.6 sine "$note" fade 0 0.6 0.55 gain -6
  "$sox" "$tmp/s.wav" "$out/star_$i.wav" tremolo 9 12 norm -13
  i=$((i + 1))
done

# A level is completed: a bright rising fanfare (C E G C E) over a gentle shimmer.
i=0
for note in C5 E5 G5 C6 E6; do
  len=0.11
  [ "$note" = E6 ] && len=0.7
  "$sox" -n "${fmt[@]}" "$tmp/l$i.wav" synth "$len" pluck "$note" fade 0 "$len" 0.06 gain -6
  i=$((i + 1))
done
"$sox" "$tmp/l0.wav" "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav" "$tmp/l4.wav" "$tmp/fanfare.wav"
"$sox" -n "${fmt[@]}" "$tmp/shimmer.wav" synth 1.14 pinknoise band 7000 2500 tremolo 14 60 \
  fade 0.05 1.14 0.6 vol 0.15
"$sox" -m "$tmp/fanfare.wav" "$tmp/shimmer.wav" "$out/level_up.wav" norm -7

# A mini-game is won: a quick skipping jingle of bells (G C E, G E G) over a sparkle.
i=0
for note in G5 C6 E6 G6 E6 G6; do
  len=0.09
  [ $i -eq 5 ] && len=0.6
  "$sox" -n "${fmt[@]}" "$tmp/w$i.wav" synth "$len" sine "$note" fade 0.004 "$len" 0.05 gain -6
  i=$((i + 1))
done
"$sox" "$tmp/w0.wav" "$tmp/w1.wav" "$tmp/w2.wav" "$tmp/w3.wav" "$tmp/w4.wav" "$tmp/w5.wav" \
  "$tmp/jingle.wav"
"$sox" -n "${fmt[@]}" "$tmp/sparkle.wav" synth 1.05 pinknoise band 8000 3000 tremolo 20 70 \
  fade 0.02 1.05 0.5 vol 0.12
"$sox" -m "$tmp/jingle.wav" "$tmp/sparkle.wav" "$out/game_won.wav" norm -8
