#!/usr/bin/env python3
"""The .NET runtime checks our save files.

For every record below (the vectors' records and the edge cases), `savetool create` writes a
save file, the runtime's own BinaryFormatter reads it back (tools/netpeer), and the runtime's
JSON must equal both the record and `savetool dump` of the same file. The runtime's `write`
mode must also give the vectors in tests/data/save byte for byte.

usage: netpeer_test.py SAVETOOL MONO PEER_EXE
Exits 77 (skipped) when MONO or PEER_EXE is missing: the runtime is not installed here.
"""
import copy
import filecmp
import json
import os
import subprocess
import sys
import tempfile

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
VECTORS = os.path.join(HERE, "..", "data", "save")
VECTOR_NAMES = ["v6_fresh", "v6_three_profiles", "v5_two_profiles"]

MIN_DATE = {"ticks": 0, "kind": "Unspecified"}


def profile(**changes):
    p = {
        "profileName": "", "selectedProfileImage": 0, "selectedFontName": "ZB_F",
        "selectedLanguageId": "EN", "selectedHandOption": "RIGHT_HAND",
        "selectedLetterFormation": "STANDARD_RULE", "selectedLineGuides": "GUIDE_LINES",
        "selectedDifficultyLevel": "AUTO", "selectedDifficultyPreset": "DIFFICULTY_EASY",
        "selectedLetterAudioTracks": None, "childLocked": False, "m_pointsCount": 0,
        "m_glyphsetsPointsCount": [0, 0, 0, 0],
        "lettersProgression": {"Keys": [], "Values": []}, "customGlyphset": [],
    }
    p.update(changes)
    return p


def record(profiles, **changes):
    d = {
        "disableMiniGames": False, "muteMusic": False, "muteVoice": False, "muteSFX": False,
        "firstRunTime": MIN_DATE, "lastReviewRequest": MIN_DATE, "selectedProfile": 0,
        "profiles": profiles,
    }
    d.update(changes)
    return {"version": 6, "data": d}


NULL_STRINGS = {k: None for k in [
    "profileName", "selectedFontName", "selectedLanguageId", "selectedHandOption",
    "selectedLetterFormation", "selectedLineGuides", "selectedDifficultyLevel",
    "selectedDifficultyPreset", "selectedLetterAudioTracks"]}
GLYPHS = ["%s_%02X" % (chr(c), c) for c in range(0x21, 0x7f)]

# Records our writer must lay out as the runtime reads them.
EDGE_CASES = {
    "nulls everywhere": record([
        profile(**NULL_STRINGS, m_glyphsetsPointsCount=None, lettersProgression=None,
                customGlyphset=None),
        profile(selectedLetterAudioTracks=""), None]),
    "every switch on, extreme numbers and dates": record(
        [profile(selectedProfileImage=-2147483648, m_pointsCount=2147483647, childLocked=True,
                 m_glyphsetsPointsCount=[-1, 2147483647, -2147483648, 0, 5, 6])],
        disableMiniGames=True, muteMusic=True, muteVoice=True, muteSFX=True,
        firstRunTime={"ticks": 636819950450000000, "kind": "Utc"},
        lastReviewRequest={"ticks": 3155378975999999999, "kind": "Local"}, selectedProfile=7),
    "unicode and escapes": record([
        profile(profileName="小明 🦊🐢 ñ e\u0301 עִבְרִית",
                selectedLetterAudioTracks="0;1;2",
                customGlyphset=["\"quoted\"", "back\\slash", "tab\tnew\nline", "\u0001", ""]),
        profile(profileName="Ünïcödé", selectedLanguageId="ÉN"),
        profile(profileName="\U0001F600" * 40)]),
    "long strings": record([
        profile(profileName="a" * 127), profile(profileName="b" * 128),
        profile(profileName="é" * 9000)]),
    "many scores, shared strings, uneven lists": record([
        profile(lettersProgression={"Keys": GLYPHS, "Values": list(range(len(GLYPHS)))},
                customGlyphset=GLYPHS[:10] + GLYPHS[:10]),
        profile(lettersProgression={"Keys": ["A_41", "B_42", "C_43"], "Values": [1]},
                customGlyphset=["ZB_F", "EN", "AUTO"]),
        profile(m_glyphsetsPointsCount=[])]),
    "no slots": record([]),
}


def skip(reason):
    print("SKIPPED: " + reason + "; scripts/setup installs mono-mcs and mono-runtime")
    sys.exit(SKIP)


def run(*args):
    done = subprocess.run(list(args), capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode,
                                                   done.stderr.strip()))
    return done.stdout


def expected_load(case):
    """What loading gives: the version is the one written, and there are always three slots."""
    want = copy.deepcopy(case)
    want["version"] = 6
    profiles = want["data"]["profiles"]
    profiles.extend([None] * (3 - len(profiles)))
    return want


def check_case(name, case, tools, tmp):
    savetool, mono, peer = tools
    source = os.path.join(tmp, "case.json")
    written = os.path.join(tmp, "case.dat")
    with open(source, "w", encoding="utf-8") as f:
        json.dump(case, f, ensure_ascii=False)
    run(savetool, "create", source, written)
    by_runtime = json.loads(run(mono, peer, "read", written))
    by_us = json.loads(run(savetool, "dump", written))
    want = expected_load(case)
    faults = []
    if by_runtime != want:
        faults.append("the runtime reads %s" % json.dumps(by_runtime, ensure_ascii=False))
    if by_us != by_runtime:
        faults.append("savetool dump gives %s" % json.dumps(by_us, ensure_ascii=False))
    return ["%s: %s" % (name, f) for f in faults]


def check_regenerated(mono, peer, tmp):
    out = os.path.join(tmp, "vectors")
    os.mkdir(out)
    run(mono, peer, "write", out)
    return ["%s.dat: the runtime's write differs from tests/data/save" % n
            for n in VECTOR_NAMES
            if not filecmp.cmp(os.path.join(out, n + ".dat"),
                               os.path.join(VECTORS, n + ".dat"), shallow=False)]


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    savetool, mono, peer = sys.argv[1:]
    if not mono or not os.path.exists(mono):
        skip("the mono runtime was not found")
    if not peer or not os.path.exists(peer):
        skip("the .NET peer was not built (mcs was not found)")
    cases = {}
    for n in VECTOR_NAMES:
        with open(os.path.join(VECTORS, n + ".json"), encoding="utf-8") as f:
            cases["vector " + n] = json.load(f)
    cases.update(EDGE_CASES)
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, case in cases.items():
            faults += check_case(name, case, (savetool, mono, peer), tmp)
        faults += check_regenerated(mono, peer, tmp)
    for f in faults:
        print("FAIL " + f)
    print("%d records written by savetool, read by the runtime; %d faults" %
          (len(cases), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
