#!/usr/bin/env python3
"""Generates the app's voice clips with espeak-ng and sox.

Reads the clip texts (voice_texts.csv beside this script) and the glyph lists, speaks every
text with the language's espeak-ng voice and turns it into a mono 16-bit WAV at 22050 Hz,
without DC offset, trimmed of silence, normalised to -3 dBFS and faded at both ends. Writes
<out>/<LANG>/<track>/<audio name>.wav for the glyph tracks, <out>/<LANG>/<audio name>.wav for
the glyph names the mini-games speak and <out>/<LANG>/<clip>.wav for the congratulations.

A clip is spoken again only when its text, its voice or the processing changed (a manifest in
the state folder remembers what made each file and what the file was like). Every clip is checked after it is made: a
clip that is silent, clipped, too short or too long fails the run.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

RATE = 22050
SPEED = 135  # words per minute: a little slower than espeak's default, for young listeners
PITCH = 55
PEAK_DB = -3.0
# Bump when the processing below changes, so that every clip is made again.
PROCESS_VERSION = "2"

MIN_SECONDS = 0.12
MAX_SECONDS = 4.0
MIN_PEAK = 0.5   # a normalised clip peaks near 0.708
MAX_PEAK = 0.99  # at or above this the clip is clipped
MIN_RMS = 0.02   # below this the clip is close to silent
NO_CLIP = "-"    # a text cell that says this glyph has intentionally no clip in this track
# A text that starts with this is a sustained sound ("mmm", "sss"): espeak-ng keeps such sounds
# short at any speed, so sox stretches them (tempo, pitch kept) to this factor of their length.
HOLD = "~"
HOLD_STRETCH = 2.5


class VoiceError(Exception):
    pass


def read_table(path):
    """Lines split at commas, trimmed, without empty lines and '#' comments."""
    with open(path, encoding="utf-8") as f:
        rows = []
        for line in f.read().split("\n"):
            line = line.strip()
            if line and not line.startswith("#"):
                rows.append(line.split(","))
        return rows


def glyph_audio_names(lists_dir):
    """Audio names of the letter lists, and of the digit and sign lists together (a digit or
    sign is named by the character code after its "_"), as the app derives them."""
    letters, digits = [], []
    for name in sorted(os.listdir(lists_dir)):
        stem, ext = os.path.splitext(name)
        if ext != ".csv":
            continue
        if stem == "ABC" or stem.startswith("ABC_"):
            for row in read_table(os.path.join(lists_dir, name))[1:]:
                if len(row) >= 4:
                    parts = row[1].split("_")
                    audio = parts[1] if len(parts) > 1 else row[1]
                    if audio not in letters:
                        letters.append(audio)
        elif stem in ("123", "SIGNS") or stem.startswith(("123_", "SIGNS_")):
            for row in read_table(os.path.join(lists_dir, name))[1:]:
                if len(row) >= 2 and row[1][2:] not in digits:
                    digits.append(row[1][2:])
    return letters, digits


def plan_clips(texts_path, lists_dir):
    """The clips to speak, (language, relative path, voice, text), and the clips that are
    copies of another, (language, relative path, relative path of the source)."""
    rows = read_table(texts_path)
    header = rows[0]
    if header[0] != "CLIP" or len(header) < 2:
        raise VoiceError(f"{texts_path}: the first line must be CLIP followed by language ids")
    langs = header[1:]
    table = {}
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(header):
            raise VoiceError(f"{texts_path}: line {number} ({row[0]}) has {len(row)} cells, "
                             f"expected {len(header)}")
        if row[0] in table:
            raise VoiceError(f"{texts_path}: clip {row[0]} appears twice")
        if any(not cell.strip() for cell in row[1:]):
            raise VoiceError(f"{texts_path}: clip {row[0]} has an empty cell (use {NO_CLIP})")
        table[row[0]] = row[1:]
    voices = table.pop("VOICE", None)
    if voices is None:
        raise VoiceError(f"{texts_path}: no VOICE line")

    letters, others = glyph_audio_names(lists_dir)
    needed = [f"0/{a}" for a in letters + others] + [f"1/{a}" for a in letters]
    missing = [key for key in needed if key not in table]
    if missing:
        raise VoiceError(f"{texts_path}: no text for the glyph clips {', '.join(missing)}")

    clips, copies = [], []
    for key, cells in table.items():
        for lang, voice, text in zip(langs, voices, cells):
            text = text.strip()
            if text == NO_CLIP:
                continue
            clips.append((lang, key + ".wav", voice, text))
            # The mini-games speak the glyph name from the language folder itself.
            if key.startswith("0/"):
                copies.append((lang, key[2:] + ".wav", key + ".wav"))
    return langs, clips, copies


def clip_hash(voice, text):
    data = json.dumps([PROCESS_VERSION, RATE, SPEED, PITCH, PEAK_DB, HOLD_STRETCH, voice, text])
    return hashlib.sha256(data.encode("utf-8")).hexdigest()[:16]


def file_identity(path):
    """A digest of the file, so that a clip changed or removed by hand is made again."""
    try:
        with open(path, "rb") as f:
            return [hashlib.sha256(f.read()).hexdigest()[:16]]
    except OSError:
        return [None]


def measure(sox, path):
    """Duration in seconds, peak and RMS amplitude (0..1) of a clip, by sox's stat effect."""
    result = subprocess.run([sox, path, "-n", "stat"], capture_output=True, text=True)
    if result.returncode != 0:
        raise VoiceError(f"sox cannot read {path}: {result.stderr.strip()}")
    values = {}
    for line in result.stderr.splitlines():
        name, _, value = line.partition(":")
        try:
            values[name.strip()] = float(value.strip())
        except ValueError:
            pass
    try:
        return (values["Length (seconds)"], max(values["Maximum amplitude"],
                                                -values["Minimum amplitude"]),
                values["RMS     amplitude"])
    except KeyError as e:
        raise VoiceError(f"sox gave no {e} for {path}") from None


def check(sox, path):
    """The clip's stats; raises when it is silent, clipped, too short or too long."""
    seconds, peak, rms = measure(sox, path)
    faults = []
    if not MIN_SECONDS <= seconds <= MAX_SECONDS:
        faults.append(f"length {seconds:.2f} s")
    if peak < MIN_PEAK or rms < MIN_RMS:
        faults.append(f"too quiet (peak {peak:.3f}, rms {rms:.3f})")
    if peak >= MAX_PEAK:
        faults.append(f"clipped (peak {peak:.3f})")
    if faults:
        raise VoiceError(", ".join(faults))
    return seconds, peak, rms


def make_clip(espeak, sox, out_dir, clip):
    lang, rel, voice, text = clip
    path = os.path.join(out_dir, lang, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    raw = path + ".raw.wav"
    tmp = path + ".tmp.wav"
    try:
        # espeak-ng's stdout stream has no length in its header, which sox's fade needs: write
        # a file instead.
        hold = text.startswith(HOLD)
        speak = subprocess.run([espeak, "-v", voice, "-s", str(SPEED), "-p", str(PITCH), "-w",
                                raw, text[1:] if hold else text], capture_output=True)
        if speak.returncode != 0 or not os.path.isfile(raw) or os.path.getsize(raw) <= 44:
            raise VoiceError(f"espeak-ng failed for {lang}/{rel} ({voice}, {text!r}): "
                             f"{speak.stderr.decode(errors='replace').strip()}")
        # Trim silence at both ends and fade both ends so the clip starts and ends without a
        # click; working on the reversed clip trims and fades the tail, whose position the
        # silence effect leaves unknown. Then normalise.
        # espeak-ng's noise sounds ("fff") carry a DC offset: a high-pass takes it out.
        effects = ["highpass", "60", "silence", "1", "0.01", "0.5%", "reverse", "silence", "1",
                   "0.01", "0.5%"]
        if hold:
            effects += ["tempo", "-s", f"{1 / HOLD_STRETCH:.3f}"]
        effects += ["fade", "q", "0.03", "reverse", "fade", "q", "0.008", "gain", "-n",
                    str(PEAK_DB)]
        shape = subprocess.run([sox, "-q", raw, "-r", str(RATE), "-c", "1", "-b", "16", "-e",
                                "signed-integer", tmp] + effects, capture_output=True)
        if shape.returncode != 0:
            raise VoiceError(f"sox failed for {lang}/{rel}: "
                             f"{shape.stderr.decode(errors='replace').strip()}")
        try:
            stats = check(sox, tmp)
        except VoiceError as e:
            raise VoiceError(f"{lang}/{rel} ({text!r}): {e}") from None
        os.replace(tmp, path)
        return stats
    finally:
        for leftover in (raw, tmp):
            if os.path.exists(leftover):
                os.remove(leftover)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--texts", default=os.path.join(here, "voice_texts.csv"))
    parser.add_argument("--lists", required=True, help="folder of the glyph lists (ABC, 123)")
    parser.add_argument("--out", required=True, help="the assembled Audio folder")
    parser.add_argument("--state", required=True, help="folder for the manifest")
    parser.add_argument("--stamp", help="file touched after a successful run")
    parser.add_argument("--espeak", default="espeak-ng")
    parser.add_argument("--sox", default="sox")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 1, 4))
    parser.add_argument("--report", action="store_true", help="print the stats of every clip")
    args = parser.parse_args()

    for tool in (args.espeak, args.sox):
        if shutil.which(tool) is None:
            raise VoiceError(f"{tool} is not installed (scripts/setup installs it)")

    start = time.monotonic()
    langs, clips, copies = plan_clips(args.texts, args.lists)
    os.makedirs(args.state, exist_ok=True)
    manifest_path = os.path.join(args.state, "voices_manifest.json")
    try:
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    wanted = {}
    todo = []
    for clip in clips:
        lang, rel, voice, text = clip
        key = f"{lang}/{rel}"
        digest = clip_hash(voice, text)
        wanted[key] = digest
        if manifest.get(key) != [digest] + file_identity(os.path.join(args.out, key)):
            todo.append(clip)

    copied = {f"{lang}/{rel}": f"{lang}/{source}" for lang, rel, source in copies}
    for key, source in copied.items():
        wanted[key] = "copy of " + source

    # Clips made by an earlier run that the texts no longer name.
    for key in set(manifest) - set(wanted):
        stale = os.path.join(args.out, key)
        if os.path.isfile(stale):
            os.remove(stale)
        del manifest[key]

    failures = []
    stats = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(make_clip, args.espeak, args.sox, args.out, c): c for c in todo}
        for future in concurrent.futures.as_completed(futures):
            lang, rel, voice, text = futures[future]
            key = f"{lang}/{rel}"
            try:
                stats[key] = future.result()
                manifest[key] = [wanted[key]] + file_identity(os.path.join(args.out, key))
            except VoiceError as e:
                failures.append(str(e))
                manifest.pop(key, None)
    made = len(todo)
    for key, source in copied.items():
        if key in manifest and source in stats:
            del manifest[key]  # its source was spoken again
        identity = file_identity(os.path.join(args.out, key))
        if manifest.get(key) == [wanted[key]] + identity or source not in manifest:
            continue
        shutil.copyfile(os.path.join(args.out, source), os.path.join(args.out, key))
        manifest[key] = [wanted[key]] + file_identity(os.path.join(args.out, key))
        made += 1
    with open(manifest_path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    os.replace(manifest_path + ".tmp", manifest_path)
    if failures:
        failures.sort()
        more = f"\n... and {len(failures) - 20} more" if len(failures) > 20 else ""
        raise VoiceError(f"{len(failures)} clips failed:\n" + "\n".join(failures[:20]) + more)

    if args.report:
        for key in sorted(wanted):
            seconds, peak, rms = stats.get(key) or check(args.sox, os.path.join(args.out, key))
            print(f"{key:32} {seconds:5.2f} s  peak {peak:.3f}  rms {rms:.3f}")
    counts = {}
    for key in wanted:
        lang, rest = key.split("/", 1)
        if "/" in rest:
            group = "track " + rest.split("/")[0]
        elif re.fullmatch(r"[0-9A-F]{2}\.wav", rest):
            group = "names"
        else:
            group = "phrases"
        counts.setdefault(lang, {}).setdefault(group, 0)
        counts[lang][group] += 1
    summary = "; ".join(f"{lang}: " + ", ".join(f"{g} {n}" for g, n in sorted(counts[lang].items()))
                        for lang in langs if lang in counts)
    print(f"voices: {made} of {len(wanted)} clips made in {time.monotonic() - start:.1f} s "
          f"with {args.jobs} jobs ({summary})")
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write(f"{len(wanted)} clips\n")


if __name__ == "__main__":
    try:
        main()
    except VoiceError as e:
        print(f"make_voices: error: {e}", file=sys.stderr)
        sys.exit(1)
