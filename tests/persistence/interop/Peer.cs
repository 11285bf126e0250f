// The reference binary formatter (Mono) against the game's saved-record code, reached through the
// quobble-save tool. For every case: the formatter reads the file the game writes, the game reads
// the file the formatter writes, and where the lists were built the way the game writes them
// (appended one by one) both files must be the same bytes.
//
//   mono Peer.exe run QUOBBLE_SAVE WORK_DIR     runs the cases, exit 1 on any failure
//   mono Peer.exe bench                         times the formatter on a 40-piece board record
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

class Case {
    public string Name;
    public string Kind;
    public string Json;         // the record as the game's tool writes and dumps it
    public Func<object> Build;  // the same record built on this side
    public bool SameBytes;      // lists built by appending, as the game writes them
}

static class Peer {
    static PuzzlePieceIndex P(int x, int y) { return new PuzzlePieceIndex(x, y); }

    static BoardsStorage Boards(int board, PuzzlePieceIndex[] placed, PuzzlePieceIndex[] unplaced) {
        var b = new BoardsStorage();
        b.currentBoard = board;
        foreach (var p in placed) b.placedPieces.Add(p);
        foreach (var p in unplaced) b.unplacedPieces.Add(p);
        return b;
    }

    static PuzzlePieceIndex[] Row(int count, int y) {
        var pieces = new PuzzlePieceIndex[count];
        for (int i = 0; i < count; ++i) pieces[i] = P(i % 8, y + i / 8);
        return pieces;
    }

    static void SetSize(List<PuzzlePieceIndex> list, int size) {
        typeof(List<PuzzlePieceIndex>).GetField("_size", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(list, size);
    }

    static List<Case> Cases() {
        var none = new PuzzlePieceIndex[0];
        var cases = new List<Case>();
        Action<string, string, string, Func<object>, bool> add = (name, kind, json, build, same) =>
            cases.Add(new Case { Name = name, Kind = kind, Json = json, Build = build, SameBytes = same });

        add("progress-default", "ProgressStorage", "{\"levelProgress\":0}", () => new ProgressStorage(), true);
        add("progress", "ProgressStorage", "{\"levelProgress\":12}", () => new ProgressStorage { levelProgress = 12 }, true);
        add("inventory-default", "InventoryStorage", "{\"coins\":{\"value\":0,\"unclaimedValue\":0}}",
            () => new InventoryStorage(), true);
        add("inventory", "InventoryStorage", "{\"coins\":{\"value\":120,\"unclaimedValue\":20}}",
            () => new InventoryStorage { coins = new Currency { value = 120, unclaimedValue = 20 } }, true);
        add("preferences-default", "PlayerPreferences",
            "{\"isConsentAccepted\":false,\"isAdsConsentAccepted\":false,\"isAnalyticsConsentAccepted\":false}",
            () => new PlayerPreferences(), true);
        add("preferences", "PlayerPreferences",
            "{\"isConsentAccepted\":true,\"isAdsConsentAccepted\":false,\"isAnalyticsConsentAccepted\":true}",
            () => new PlayerPreferences { isConsentAccepted = true, isAnalyticsConsentAccepted = true }, true);
        // Two fresh lists share one zero-length array.
        add("boards-default", "BoardsStorage", "{\"placedPieces\":[],\"unplacedPieces\":[],\"currentBoard\":0}",
            () => new BoardsStorage(), true);
        add("boards-pieces", "BoardsStorage",
            "{\"placedPieces\":[[3,1],[2,1]],\"unplacedPieces\":[[1,1]],\"currentBoard\":2}",
            () => Boards(2, new[] { P(3, 1), P(2, 1) }, new[] { P(1, 1) }), true);
        add("boards-one-list-empty", "BoardsStorage", "{\"placedPieces\":[],\"unplacedPieces\":[[0,1]],\"currentBoard\":1}",
            () => Boards(1, none, new[] { P(0, 1) }), true);
        // Capacity equal to the size, and the next one, which doubles it to 8.
        add("boards-full-array", "BoardsStorage",
            "{\"placedPieces\":[[0,0],[1,0],[2,0],[3,0]],\"unplacedPieces\":[[0,1],[1,1],[2,1],[3,1],[4,1]],\"currentBoard\":0}",
            () => Boards(0, new[] { P(0, 0), P(1, 0), P(2, 0), P(3, 0) }, new[] { P(0, 1), P(1, 1), P(2, 1), P(3, 1), P(4, 1) }),
            true);
        add("boards-40", "BoardsStorage", Describe(Boards(3, Row(36, 0), Row(4, 5))), () => Boards(3, Row(36, 0), Row(4, 5)), true);
        // Lists shaped differently from the game's: capacity set ahead, and pieces left beyond
        // "_size" in the array, which a reader must ignore.
        add("boards-capacity-ahead", "BoardsStorage", "{\"placedPieces\":[[5,2],[6,2],[7,2]],\"unplacedPieces\":[],\"currentBoard\":0}",
            () => {
                var b = new BoardsStorage();
                b.placedPieces.Capacity = 10;
                b.placedPieces.AddRange(new[] { P(5, 2), P(6, 2), P(7, 2) });
                return b;
            }, false);
        add("boards-stale-elements", "BoardsStorage", "{\"placedPieces\":[[1,0],[2,0],[3,0]],\"unplacedPieces\":[],\"currentBoard\":4}",
            () => {
                var b = Boards(4, new[] { P(1, 0), P(2, 0), P(3, 0), P(4, 0), P(5, 0) }, none);
                SetSize(b.placedPieces, 3);
                return b;
            }, false);
        add("boards-cleared", "BoardsStorage", "{\"placedPieces\":[],\"unplacedPieces\":[],\"currentBoard\":1}",
            () => {
                var b = Boards(1, new[] { P(1, 1) }, new[] { P(2, 2) });
                b.placedPieces.Clear();
                b.unplacedPieces.Clear();
                return b;
            }, false);
        return cases;
    }

    static string Pieces(List<PuzzlePieceIndex> pieces) {
        var parts = new List<string>();
        foreach (var p in pieces) parts.Add("[" + Num(p.X) + "," + Num(p.Y) + "]");
        return "[" + string.Join(",", parts) + "]";
    }

    static string Num(int n) { return n.ToString(CultureInfo.InvariantCulture); }
    static string Flag(bool b) { return b ? "true" : "false"; }

    // The record in the form the game's tool prints.
    static string Describe(object record) {
        if (record is ProgressStorage) return "{\"levelProgress\":" + Num(((ProgressStorage)record).levelProgress) + "}";
        if (record is InventoryStorage) {
            var c = ((InventoryStorage)record).coins;
            return "{\"coins\":{\"value\":" + Num(c.value) + ",\"unclaimedValue\":" + Num(c.unclaimedValue) + "}}";
        }
        if (record is PlayerPreferences) {
            var p = (PlayerPreferences)record;
            return "{\"isConsentAccepted\":" + Flag(p.isConsentAccepted) + ",\"isAdsConsentAccepted\":" +
                   Flag(p.isAdsConsentAccepted) + ",\"isAnalyticsConsentAccepted\":" + Flag(p.isAnalyticsConsentAccepted) + "}";
        }
        if (record is BoardsStorage) {
            var b = (BoardsStorage)record;
            return "{\"placedPieces\":" + Pieces(b.placedPieces) + ",\"unplacedPieces\":" + Pieces(b.unplacedPieces) +
                   ",\"currentBoard\":" + Num(b.currentBoard) + "}";
        }
        return "a " + record.GetType().FullName;
    }

    static byte[] Serialize(object record) {
        using (var stream = new MemoryStream()) {
            new BinaryFormatter().Serialize(stream, record);
            return stream.ToArray();
        }
    }

    static object Deserialize(byte[] bytes) {
        using (var stream = new MemoryStream(bytes)) return new BinaryFormatter().Deserialize(stream);
    }

    static string Quote(string argument) { return "\"" + argument.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\""; }

    // Runs the tool; answers its exit code and what it printed.
    static int Tool(string tool, out string stdout, params string[] arguments) {
        var quoted = new List<string>();
        foreach (var a in arguments) quoted.Add(Quote(a));
        var start = new ProcessStartInfo(tool, string.Join(" ", quoted)) {
            UseShellExecute = false, RedirectStandardOutput = true, RedirectStandardError = true
        };
        using (var process = Process.Start(start)) {
            stdout = process.StandardOutput.ReadToEnd();
            var stderr = process.StandardError.ReadToEnd();
            process.WaitForExit();
            if (process.ExitCode != 0) stdout += stderr;
            return process.ExitCode;
        }
    }

    static string FirstDifference(byte[] ours, byte[] theirs) {
        int n = Math.Min(ours.Length, theirs.Length);
        int at = 0;
        while (at < n && ours[at] == theirs[at]) ++at;
        Func<byte[], string> around = bytes => {
            var text = new StringBuilder();
            for (int i = Math.Max(0, at - 8); i < Math.Min(bytes.Length, at + 8); ++i) text.Append(bytes[i].ToString("x2")).Append(' ');
            return text.ToString();
        };
        return string.Format("sizes {0} and {1}, first difference at byte {2}: ours {3}| theirs {4}", ours.Length,
                             theirs.Length, at, around(ours), around(theirs));
    }

    static int Run(string tool, string work) {
        string ours = Path.Combine(work, "ours"), theirs = Path.Combine(work, "theirs");
        Directory.CreateDirectory(ours);
        Directory.CreateDirectory(theirs);
        int failures = 0;
        Action<Case, string> fail = (c, message) => {
            Console.WriteLine("FAIL " + c.Name + ": " + message);
            ++failures;
        };
        foreach (var c in Cases()) {
            string ourFile = Path.Combine(ours, c.Name), theirFile = Path.Combine(theirs, c.Name), printed;
            object built = c.Build();
            byte[] theirBytes = Serialize(built);
            File.WriteAllBytes(theirFile, theirBytes);
            if (Tool(tool, out printed, "dump", theirFile) != 0 || printed.Trim() != c.Json) {
                fail(c, "the game read the formatter's file as " + printed.Trim());
                continue;
            }
            if (Tool(tool, out printed, "write", c.Kind, c.Json, ourFile) != 0) {
                fail(c, "the game could not write it: " + printed.Trim());
                continue;
            }
            byte[] ourBytes = File.ReadAllBytes(ourFile);
            string read;
            try {
                read = Describe(Deserialize(ourBytes));
            } catch (Exception e) {
                read = "an exception: " + e.Message;
            }
            if (read != c.Json) {
                fail(c, "the formatter read the game's file as " + read);
                continue;
            }
            if (c.SameBytes && !BytesEqual(ourBytes, theirBytes)) {
                fail(c, "the streams differ: " + FirstDifference(ourBytes, theirBytes));
                continue;
            }
            Console.WriteLine("ok   " + c.Name);
        }
        failures += CheckTool(tool, work, theirs);
        Console.WriteLine(failures == 0 ? "all cases passed" : failures + " case(s) failed");
        return failures == 0 ? 0 : 1;
    }

    // The tool's folder check, and its answers to input it cannot use.
    static int CheckTool(string tool, string work, string theirs) {
        string folder = Path.Combine(work, "check"), printed;
        if (Directory.Exists(folder)) Directory.Delete(folder, true);
        Directory.CreateDirectory(folder);
        File.Copy(Path.Combine(theirs, "boards-pieces"), Path.Combine(folder, "BoardsStorage"));
        File.Copy(Path.Combine(theirs, "inventory"), Path.Combine(folder, "InventoryStorage"));
        File.WriteAllBytes(Path.Combine(folder, "ProgressStorage"), new byte[] { 0, 1, 0, 0 });
        var expectations = new[] {
            new { Name = "check", Code = Tool(tool, out printed, "check", folder), Printed = printed,
                  Expected = "BoardsStorage: {\"placedPieces\":[[3,1],[2,1]],\"unplacedPieces\":[[1,1]],\"currentBoard\":2}\n" +
                             "ProgressStorage: unreadable: the stream ends too early (at byte 1)\n" +
                             "InventoryStorage: {\"coins\":{\"value\":120,\"unclaimedValue\":20}}\n" +
                             "PlayerPreferences: no file\n" },
            new { Name = "dump of a damaged file", Code = Tool(tool, out printed, "dump", Path.Combine(folder, "ProgressStorage")),
                  Printed = printed, Expected = "cannot read " + Path.Combine(folder, "ProgressStorage") + ": the stream ends too early" },
            new { Name = "write with an unknown key", Code = Tool(tool, out printed, "write", "ProgressStorage", "{\"levelProgres\":1}",
                                                                   Path.Combine(folder, "x")),
                  Printed = printed, Expected = "bad JSON for ProgressStorage: unknown key \"levelProgres\"" },
        };
        int failures = 0;
        foreach (var e in expectations) {
            if (e.Code == 1 && e.Printed.Contains(e.Expected)) {
                Console.WriteLine("ok   tool: " + e.Name);
            } else {
                Console.WriteLine("FAIL tool: " + e.Name + ": exit " + e.Code + ", printed " + e.Printed);
                ++failures;
            }
        }
        if (File.Exists(Path.Combine(folder, "x"))) {
            Console.WriteLine("FAIL tool: a refused write left a file");
            ++failures;
        }
        return failures;
    }

    static bool BytesEqual(byte[] a, byte[] b) {
        if (a.Length != b.Length) return false;
        for (int i = 0; i < a.Length; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

    static void Bench() {
        var record = Boards(3, Row(36, 0), Row(4, 5));
        byte[] bytes = Serialize(record);
        const int warmUp = 2000, rounds = 20000;
        for (int i = 0; i < warmUp; ++i) Deserialize(Serialize(record));
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < rounds; ++i) Serialize(record);
        double save = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
        watch.Restart();
        for (int i = 0; i < rounds; ++i) Deserialize(bytes);
        double load = watch.Elapsed.TotalMilliseconds * 1000.0 / rounds;
        Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
            "reference formatter, BoardsStorage with 40 pieces ({0} bytes): save {1:F1} us, load {2:F1} us", bytes.Length, save, load));
    }

    static int Main(string[] args) {
        if (args.Length == 3 && args[0] == "run") return Run(args[1], args[2]);
        if (args.Length == 1 && args[0] == "bench") {
            Bench();
            return 0;
        }
        Console.Error.WriteLine("usage: mono Peer.exe run QUOBBLE_SAVE WORK_DIR | bench");
        return 2;
    }
}
