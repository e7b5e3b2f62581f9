// The .NET runtime as a second reader and writer of save files.
//
//   mono SaveVectors.exe write DIR   writes the save-file vectors (v6_fresh.dat,
//                                    v6_three_profiles.dat, v5_two_profiles.dat) into DIR
//   mono SaveVectors.exe read FILE   reads FILE with the runtime's BinaryFormatter and prints
//                                    the loaded record as JSON, in the form `savetool dump` uses
//
// Build: mcs -out:SaveVectors.exe SaveVectors.cs. The assembly's name is the library the
// vectors' records name, so keep the output name.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class SaveDataVersion {
  public int version = 6;
}

[Serializable]
public class SerializableDictionary<TKey, TValue> {
  public List<TKey> Keys = new List<TKey>();
  public List<TValue> Values = new List<TValue>();
}

[Serializable]
public class ProfileSaveData6 {
  public string profileName = "";
  public int selectedProfileImage = 0;
  public string selectedFontName = "ZB_F";
  public string selectedLanguageId = "EN";
  public string selectedHandOption = "RIGHT_HAND";
  public string selectedLetterFormation = "STANDARD_RULE";
  public string selectedLineGuides = "GUIDE_LINES";
  public string selectedDifficultyLevel = "AUTO";
  public string selectedDifficultyPreset = "DIFFICULTY_EASY";
  public string selectedLetterAudioTracks = null;
  public bool childLocked = false;
  public int m_pointsCount = 0;
  public int[] m_glyphsetsPointsCount = new int[4];
  public SerializableDictionary<string, int> lettersProgression =
      new SerializableDictionary<string, int>();
  public List<string> customGlyphset = new List<string>();
}

[Serializable]
public class SaveData6 {
  public bool disableMiniGames = false;
  public bool muteMusic = false;
  public bool muteVoice = false;
  public bool muteSFX = false;
  public DateTime firstRunTime = DateTime.MinValue;
  public DateTime lastReviewRequest = DateTime.MinValue;
  public int selectedProfile = 0;
  public ProfileSaveData6[] profiles = new ProfileSaveData6[3];
}

// The older layout (version 5).
[Serializable]
public class ProfileSaveData {
  public string profileName;
  public int selectedProfileImage;
  public string selectedFontName;
  public string selectedLanguageId;
  public string selectedHandOption;
  public string selectedLetterFormation;
  public string selectedLineGuides;
  public string selectedDifficultyLevel;
  public string selectedDifficultyPreset;
  public string selectedLetterAudioTracks;
  public bool childLocked;
  public Dictionary<string, int> lettersProgression;
}

[Serializable]
public class SaveData {
  public bool disableMiniGames;
  public bool muteMusic;
  public bool muteVoice;
  public bool muteSFX;
  public DateTime firstRunTime;
  public DateTime lastReviewRequest;
  public DateTime lastReviewRequestNew;
  public bool enableMiniGamesNew;
  public int selectedProfile;
  public ProfileSaveData[] profiles = new ProfileSaveData[3];
}

// Resolves the app's classes whatever library a file names; standard types resolve as usual.
sealed class AnyLibraryBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    if (assemblyName.StartsWith("mscorlib,")) return null;
    Type own = Type.GetType(typeName);
    if (own == null) throw new SerializationException("unknown class " + typeName);
    return own;
  }
}

static class Vectors {
  // Lists filled one item at a time, so they grow (and count changes) as the app's lists do.
  static List<T> ListOf<T>(params T[] items) {
    var list = new List<T>();
    foreach (T item in items) list.Add(item);
    return list;
  }

  static SerializableDictionary<string, int> Scores(string[] keys, int[] values) {
    var d = new SerializableDictionary<string, int>();
    d.Keys = ListOf(keys);
    d.Values = ListOf(values);
    return d;
  }

  public static SaveData6 Fresh() { return new SaveData6(); }

  // Three profiles, a null string, Local and maximum dates, non-ASCII names, shared strings and
  // a custom set.
  public static SaveData6 ThreeProfiles() {
    var d = new SaveData6();
    d.muteMusic = true;
    d.muteSFX = true;
    d.firstRunTime = new DateTime(638452575121234567, DateTimeKind.Local);
    d.lastReviewRequest = DateTime.MaxValue;
    d.selectedProfile = 1;

    var a = new ProfileSaveData6();
    a.selectedLetterAudioTracks = "0;1";
    a.m_pointsCount = 15;
    a.m_glyphsetsPointsCount = new int[] { 12, 3, 0, 0 };
    a.lettersProgression = Scores(new[] { "A_41", "a_61" }, new[] { 12, 3 });

    var b = new ProfileSaveData6();
    b.profileName = "Zo\u00eb \U0001F98A";
    b.selectedProfileImage = 2;
    b.selectedFontName = "DN_F";
    b.selectedLanguageId = "FR";
    b.selectedDifficultyLevel = "LEVEL_2";
    b.selectedDifficultyPreset = "DIFFICULTY_HARD";
    b.childLocked = true;
    b.lettersProgression = Scores(new[] { "B_42" }, new[] { 31 });
    b.customGlyphset = ListOf("A_41", "a_61", "7_37");

    var c = new ProfileSaveData6();
    c.profileName = "Max";
    c.selectedProfileImage = 1;

    d.profiles = new[] { a, b, c };
    return d;
  }

  // The older layout: a standard table of scores, an empty table, an empty slot, and dates
  // that loading does not carry over.
  public static SaveData TwoLegacyProfiles() {
    var d = new SaveData();
    d.muteVoice = true;
    d.firstRunTime = new DateTime(2019, 1, 2, 3, 4, 5, DateTimeKind.Utc);
    d.lastReviewRequest = new DateTime(2019, 6, 1);
    d.lastReviewRequestNew = new DateTime(2020, 1, 1);
    d.enableMiniGamesNew = true;
    d.selectedProfile = 2;
    var ana = new ProfileSaveData {
      profileName = "Ana", selectedProfileImage = 0, selectedFontName = "ZB_F",
      selectedLanguageId = "ES", selectedHandOption = "LEFT_HAND",
      selectedLetterFormation = "STANDARD_RULE", selectedLineGuides = "NONE",
      selectedDifficultyLevel = "AUTO", selectedDifficultyPreset = "DIFFICULTY_EASY",
      selectedLetterAudioTracks = "0", childLocked = false,
      lettersProgression = new Dictionary<string, int>()
    };
    ana.lettersProgression.Add("A_41", 10);
    ana.lettersProgression.Add("B_42", 31);
    ana.lettersProgression.Add("1_31", 2);
    var third = new ProfileSaveData {
      profileName = "", selectedProfileImage = 2, selectedFontName = "ZB_F",
      selectedLanguageId = "EN", selectedHandOption = "RIGHT_HAND",
      selectedLetterFormation = "STANDARD_RULE", selectedLineGuides = "GUIDE_LINES",
      selectedDifficultyLevel = "AUTO", selectedDifficultyPreset = "DIFFICULTY_HARD",
      selectedLetterAudioTracks = null, childLocked = true,
      lettersProgression = new Dictionary<string, int>()
    };
    d.profiles = new[] { ana, null, third };
    return d;
  }
}

// The loaded record as JSON, members in declared order, every non-ASCII character escaped.
static class Json {
  public static string Of(object v) {
    var sb = new StringBuilder();
    Write(sb, v);
    return sb.ToString();
  }

  static void Write(StringBuilder sb, object v) {
    if (v == null) { sb.Append("null"); return; }
    if (v is bool) { sb.Append((bool)v ? "true" : "false"); return; }
    if (v is int) { sb.Append(((int)v).ToString(System.Globalization.CultureInfo.InvariantCulture)); return; }
    if (v is string) { WriteString(sb, (string)v); return; }
    if (v is DateTime) {
      var d = (DateTime)v;
      sb.Append("{\"ticks\":").Append(d.Ticks).Append(",\"kind\":\"").Append(d.Kind).Append("\"}");
      return;
    }
    if (v is System.Collections.IList) {
      sb.Append('[');
      bool first = true;
      foreach (object item in (System.Collections.IList)v) {
        if (!first) sb.Append(',');
        first = false;
        Write(sb, item);
      }
      sb.Append(']');
      return;
    }
    sb.Append('{');
    bool firstField = true;
    foreach (var f in v.GetType().GetFields()) {
      if (!firstField) sb.Append(',');
      firstField = false;
      WriteString(sb, f.Name);
      sb.Append(':');
      Write(sb, f.GetValue(v));
    }
    sb.Append('}');
  }

  static void WriteString(StringBuilder sb, string s) {
    sb.Append('"');
    foreach (char c in s) {
      if (c == '"' || c == '\\') sb.Append('\\').Append(c);
      else if (c < 0x20 || c > 0x7e) sb.AppendFormat("\\u{0:x4}", (int)c);
      else sb.Append(c);
    }
    sb.Append('"');
  }
}

static class Program {
  // The app's reading of a legacy record: switches, selection and profile settings with their
  // scores; dates start over, points and the custom set keep their defaults.
  static SaveData6 Converted(SaveData legacy) {
    var d = new SaveData6();
    d.disableMiniGames = legacy.disableMiniGames;
    d.muteMusic = legacy.muteMusic;
    d.muteVoice = legacy.muteVoice;
    d.muteSFX = legacy.muteSFX;
    d.selectedProfile = legacy.selectedProfile;
    for (int i = 0; i < d.profiles.Length && legacy.profiles != null && i < legacy.profiles.Length; ++i) {
      ProfileSaveData p = legacy.profiles[i];
      if (p == null) continue;
      var n = new ProfileSaveData6 {
        profileName = p.profileName, selectedProfileImage = p.selectedProfileImage,
        selectedFontName = p.selectedFontName, selectedLanguageId = p.selectedLanguageId,
        selectedHandOption = p.selectedHandOption,
        selectedLetterFormation = p.selectedLetterFormation,
        selectedLineGuides = p.selectedLineGuides,
        selectedDifficultyLevel = p.selectedDifficultyLevel,
        selectedDifficultyPreset = p.selectedDifficultyPreset,
        selectedLetterAudioTracks = p.selectedLetterAudioTracks, childLocked = p.childLocked
      };
      n.lettersProgression = null;
      if (p.lettersProgression != null) {
        n.lettersProgression = new SerializableDictionary<string, int>();
        foreach (var pair in p.lettersProgression) {
          n.lettersProgression.Keys.Add(pair.Key);
          n.lettersProgression.Values.Add(pair.Value);
        }
      }
      d.profiles[i] = n;
    }
    return d;
  }

  static int Read(string path) {
    var formatter = new BinaryFormatter();
    formatter.Binder = new AnyLibraryBinder();
    using (var stream = File.OpenRead(path)) {
      var version = (SaveDataVersion)formatter.Deserialize(stream);
      object root = formatter.Deserialize(stream);
      SaveData6 data = version.version == 6 ? (SaveData6)root : Converted((SaveData)root);
      Console.WriteLine("{\"version\":" + version.version + ",\"data\":" + Json.Of(data) + "}");
    }
    return 0;
  }

  static void WriteFile(string path, object data) {
    var formatter = new BinaryFormatter();
    using (var stream = File.Create(path)) {
      formatter.Serialize(stream, new SaveDataVersion { version = data is SaveData ? 5 : 6 });
      formatter.Serialize(stream, data);
    }
  }

  static int Write(string dir) {
    WriteFile(Path.Combine(dir, "v6_fresh.dat"), Vectors.Fresh());
    WriteFile(Path.Combine(dir, "v6_three_profiles.dat"), Vectors.ThreeProfiles());
    WriteFile(Path.Combine(dir, "v5_two_profiles.dat"), Vectors.TwoLegacyProfiles());
    return 0;
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 2 && args[0] == "read") return Read(args[1]);
      if (args.Length == 2 && args[0] == "write") return Write(args[1]);
    } catch (Exception e) {
      Console.Error.WriteLine("SaveVectors: " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
    Console.Error.WriteLine("usage: SaveVectors.exe read FILE | write DIR");
    return 2;
  }
}
