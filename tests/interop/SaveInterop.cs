// An independent reader and writer of the save file: Mono's own BinaryFormatter with classes of the
// same namespaces, names and fields as the game's record. Compiled as Assembly-CSharp so that the
// library name our files carry resolves to this program.
//
//   mono Assembly-CSharp.exe read <file>                  prints the record as one JSON object
//   mono Assembly-CSharp.exe write <file> [name=value]... writes a new record with those fields set
//
// Values: numbers and booleans as usual ("true"/"false"), lists as comma-separated integers ("" for
// an empty list, "null" for none), m_settings.<field>=value for the settings, m_equippedWeaponType by
// name or number.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Data.Enums {
public enum WeaponType { Sword = 0, ThrowingKnife = 1, Laser = 2 }
}

namespace Game.Data {
[Serializable]
public class Settings {
  public bool sfxOn = true;
  public bool musicOn = true;
  public bool vibration = true;
  public int graphicsQuality;
}

[Serializable]
public class SaveData {
  public Settings m_settings;
  public long m_coins;
  public int m_receivedLinkRewardsBitMask;
  public int m_equippedSwordSkinIndex;
  public List<int> m_unlockedGenericSkins;
  public int m_equippedTrailSkinIndex;
  public bool m_hasSeenReviewPrompt;
  public long m_keys;
  public float m_skinProgress;
  public float m_version;
  public List<int> m_completedTutorials;
  public List<int> m_skinRVWatchCounts;
  public global::Data.Enums.WeaponType m_equippedWeaponType;
  public int m_levelCount;
  public int m_gameplayStartCount;
  public int m_lastStartedLevelIndex;
  public int trySkinIndex;
  public float timeSpentToLevelFinishOnGameClose;
  public float progressToLevelFinishOnGameClose;
  public int levelStartCounter;
  public int levelFinishCounter;

  public SaveData() {
    m_settings = new Settings();
    m_unlockedGenericSkins = new List<int>();
    m_version = 1.2f;
    m_completedTutorials = new List<int>();
    m_unlockedGenericSkins.Add(m_equippedTrailSkinIndex);
  }
}
}

public static class Program {
  const BindingFlags Fields = BindingFlags.Public | BindingFlags.Instance;

  public static int Main(string[] args) {
    try {
      if (args.Length >= 2 && args[0] == "read") return Read(args[1]);
      if (args.Length >= 2 && args[0] == "write") return Write(args[1], args);
      Console.Error.WriteLine("usage: read <file> | write <file> [name=value]...");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.ToString());
      return 1;
    }
  }

  static int Read(string path) {
    object root;
    using (FileStream stream = File.OpenRead(path)) root = new BinaryFormatter().Deserialize(stream);
    Game.Data.SaveData data = (Game.Data.SaveData)root;
    StringBuilder json = new StringBuilder("{");
    bool first = true;
    foreach (FieldInfo field in typeof(Game.Data.SaveData).GetFields(Fields)) {
      if (!first) json.Append(",");
      first = false;
      json.Append("\"").Append(field.Name).Append("\":").Append(ToJson(field.GetValue(data)));
    }
    Console.WriteLine(json.Append("}").ToString());
    return 0;
  }

  static string ToJson(object value) {
    if (value == null) return "null";
    if (value is bool) return (bool)value ? "true" : "false";
    if (value is float) return ((float)value).ToString("R", CultureInfo.InvariantCulture);
    if (value is Enum) return Convert.ToInt32(value).ToString(CultureInfo.InvariantCulture);
    if (value is int || value is long) return Convert.ToString(value, CultureInfo.InvariantCulture);
    if (value is List<int>) {
      List<string> items = new List<string>();
      foreach (int item in (List<int>)value) items.Add(item.ToString(CultureInfo.InvariantCulture));
      return "[" + string.Join(",", items.ToArray()) + "]";
    }
    if (value is Game.Data.Settings) {
      Game.Data.Settings s = (Game.Data.Settings)value;
      return "{\"sfxOn\":" + ToJson(s.sfxOn) + ",\"musicOn\":" + ToJson(s.musicOn) + ",\"vibration\":" +
             ToJson(s.vibration) + ",\"graphicsQuality\":" + ToJson(s.graphicsQuality) + "}";
    }
    throw new InvalidOperationException("no JSON form for " + value.GetType());
  }

  static int Write(string path, string[] args) {
    Game.Data.SaveData data = new Game.Data.SaveData();
    for (int i = 2; i < args.Length; ++i) {
      int eq = args[i].IndexOf('=');
      if (eq < 0) throw new ArgumentException("expected name=value: " + args[i]);
      string name = args[i].Substring(0, eq), text = args[i].Substring(eq + 1);
      object target = data;
      if (name.StartsWith("m_settings.")) {
        target = data.m_settings;
        name = name.Substring("m_settings.".Length);
      }
      FieldInfo field = target.GetType().GetField(name, Fields);
      if (field == null) throw new ArgumentException("no field " + name);
      field.SetValue(target, Parse(field.FieldType, text));
    }
    using (FileStream stream = File.Create(path)) new BinaryFormatter().Serialize(stream, data);
    return 0;
  }

  static object Parse(Type type, string text) {
    CultureInfo c = CultureInfo.InvariantCulture;
    if (type == typeof(bool)) return bool.Parse(text);
    if (type == typeof(int)) return int.Parse(text, c);
    if (type == typeof(long)) return long.Parse(text, c);
    if (type == typeof(float)) return float.Parse(text, c);
    if (type.IsEnum) return Enum.Parse(type, text);
    if (type == typeof(List<int>)) {
      if (text == "null") return null;
      List<int> list = new List<int>();
      foreach (string item in text.Split(new char[] {','}, StringSplitOptions.RemoveEmptyEntries)) {
        list.Add(int.Parse(item, c));
      }
      return list;
    }
    throw new ArgumentException("cannot set a field of type " + type);
  }
}
