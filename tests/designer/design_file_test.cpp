/*
 * Checks the design file from the single record up to the dialogs. The first tests work on text
 * alone: how label_record() writes a label, how fields and records are split, and what
 * apply_label_record() accepts. The DesignFiles fixture then saves and loads through scripted
 * dialogs and compares models by their records, because the coded bytes differ from save to save.
 * The last tests turn to input that is no proper design: foreign files, a FIFO and thousands of
 * damaged texts, which must leave the model as it was or within its ranges.
 */
#include "designer/design_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "core/encoding.h"
#include "core/file_ops.h"
#include "core/gbk_text.h"
#include "designer/canvas_render.h"
#include "designer/design_cipher.h"
#include "designer/design_file_commands.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace lum {
namespace {

using testing::ScriptedDialogs;
using testing::TempFolder;

TEST(DesignFileText, RecordFieldsAsWritten) {
  DesignLabel l = initial_album_label();
  // The record holds the colour with red and blue swapped, 0x302010: 48 * 65536 + 32 * 256 + 16 =
  // 3153936. White reads the same both ways.
  l.color = 0x102030;  // red 16, green 32, blue 48
  l.effect = 3;
  l.italic = true;
  l.font_angle = 450;
  EXPECT_EQ(gbk_to_utf8(label_record(l)),
            "华文楷体θ24θ450θ3153936θ3θ1θ真θ真θ假θ输入专辑名称θ0θ10θ720θ46");
  EXPECT_EQ(color_number(0xFFFFFF), 16777215u);
  EXPECT_EQ(kDesignRecordDelimiter.size(), 29u);
}

TEST(DesignFileText, SplittingKeepsEmptyPiecesAndRespectsDoubleBytes) {
  // "θ" is A6 C8; the bytes C8 A6 across two characters are no separator.
  std::string s = "\xb0\xc8\xa6\xa1" + G("θ") + G("θ") + "x" + G("θ");
  auto f = split_fields(s, G("θ"));
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], "\xb0\xc8\xa6\xa1");
  EXPECT_EQ(f[1], "");
  EXPECT_EQ(f[3], "");

  std::string d(kDesignRecordDelimiter);
  // A delimiter ends a record, so one at the very end opens no new record: a, an empty one and c
  // make three here. The doubled delimiter that closes the third text below adds a fourth, empty
  // record.
  EXPECT_EQ(design_records("a" + d + d + "c" + d).size(), 3u);
  EXPECT_EQ(design_records("a" + d + "b" + d + "c").size(), 3u);
  EXPECT_EQ(design_records("a" + d + "b" + d + "c" + d + d).size(), 4u);
  EXPECT_TRUE(design_records("").empty());
}

TEST(DesignFileText, RecordsOfOtherShapesOrOddValues) {
  DesignLabel l = initial_track_label(), before = l;
  EXPECT_FALSE(apply_label_record("a" + G("θ") + "b", l));
  EXPECT_EQ(label_record(l), label_record(before));
  // Numbers are read as decimals, whole numbers kept; out-of-range values
  // of a damaged file are held to what a label can take.
  std::string t = G("θ");
  // Fields in order: font, size, angle, colour, effect, alignment, bold, italic, a third flag,
  // caption, left, top, width, height. "36.6" rounds to 37, the colour is capped at 0xFFFFFF and
  // the effect at 3, "-4" and "-5" rise to 0, and "abc" counts as 0.
  std::string rec = "F" + t + "36.6" + t + "-0" + t + "99999999999" + t + "9" + t + "-4" + t +
                    G("真") + t + "x" + t + G("假") + t + "" + t + "1e30" + t + " 12" + t +
                    "abc" + t + "-5";
  rec = text::replace_all(rec, " 12", "12.4");
  ASSERT_TRUE(apply_label_record(rec, l));
  EXPECT_EQ(l.font_size, 37);
  EXPECT_EQ(l.color, 0xFFFFFFu);
  EXPECT_EQ(l.effect, 3);
  EXPECT_EQ(l.alignment, 0);
  EXPECT_TRUE(l.bold);
  EXPECT_FALSE(l.italic);
  EXPECT_EQ(l.caption, "");
  EXPECT_EQ(l.top, 12);
  EXPECT_EQ(l.width, 0);
  EXPECT_EQ(l.height, 0);
  EXPECT_GT(l.left, 1000);
}

struct DesignFiles : ::testing::Test {
  TempFolder tmp;
  ScriptedDialogs dialogs;
  // Must come before `m`, which is built from it, as members are initialised in the order of their
  // declaration.
  bool placed = false;
  DesignerModel m{placed};

  // Works out the name save_design() will have used, with ".ini" added when missing, and returns
  // the file's coded bytes, or an empty text when it cannot be read.
  std::string save(const std::string& name) {
    dialogs.save_answers = {name};
    save_design(m, dialogs);
    return fs::read_file(name.ends_with(".ini") || name.ends_with(".INI") ? name : name + ".ini",
                         1 << 20)
        .value_or("");
  }
  bool load(const std::string& name) {
    dialogs.open_answers = {{name}};
    return load_design(m, dialogs);
  }
  std::string snapshot() {
    return label_record(m.album_label()) + "|" + label_record(m.track_label()) + "|" +
           m.background_file;
  }
};

TEST_F(DesignFiles, SavedTwiceDiffersButLoadsToTheSameDesign) {
  std::string bg = tmp.path() + "bg.png";
  QImage red(40, 30, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(bg)));
  m.background_file = bg;
  m.change_label(m.album_label().id, [](DesignLabel& l) {
    l.caption = G("我的专辑 & 5.1");
    l.effect = 2, l.italic = true, l.color = 0x12AB34, l.left = -7;
  });
  m.change_label(m.track_label().id, [](DesignLabel& l) { l.caption.clear(); });
  std::string want = snapshot();
  std::string a = save(tmp.path() + "design"), b = save(tmp.path() + "design");
  EXPECT_TRUE(fs::is_file(tmp.path() + "design.ini"));
  // Each save picks a new random salt of two letters, so the bytes differ, while the length stays
  // 2 + 2 * n for n bytes of text.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.size(), b.size());

  bool fresh_placed = false;
  for (const auto& name : {tmp.path() + "design.ini"}) {
    DesignerModel fresh{fresh_placed};
    // Passes on the remembered file name alone; labels and background have to come from the file.
    std::swap(m.design_file, fresh.design_file);
    dialogs.open_answers = {{name}};
    ASSERT_TRUE(load_design(fresh, dialogs));
    EXPECT_EQ(label_record(fresh.album_label()) + "|" + label_record(fresh.track_label()) + "|" +
                  fresh.background_file,
              want);
    EXPECT_EQ(fresh.track_label().caption, "");  // the empty caption survives
    EXPECT_EQ(fresh.canvas(CanvasKind::Design).picture.pixel(5, 5), QColor(Qt::red).rgb());
    EXPECT_EQ(fresh.selected_id(), fresh.track_label().id);
  }
}

TEST_F(DesignFiles, ExtensionRule) {
  save(tmp.path() + "a");
  save(tmp.path() + "b.INI");
  save(tmp.path() + "c.txt");
  EXPECT_TRUE(fs::is_file(tmp.path() + "a.ini"));
  EXPECT_TRUE(fs::is_file(tmp.path() + "b.INI"));
  EXPECT_FALSE(fs::is_file(tmp.path() + "b.INI.ini"));
  EXPECT_TRUE(fs::is_file(tmp.path() + "c.txt.ini"));
}

TEST_F(DesignFiles, CaptionWithThetaLeavesOnlyThatLabelUnrestored) {
  // The caption brings a separator of its own, so the record has fifteen fields instead of
  // fourteen and is refused. The label keeps its initial values, and the top of 99 is lost too.
  m.change_label(m.album_label().id, [](DesignLabel& l) { l.caption = G("α θ β"), l.top = 99; });
  m.change_label(m.track_label().id, [](DesignLabel& l) { l.caption = "track", l.top = 77; });
  save(tmp.path() + "d");
  bool p2 = false;
  DesignerModel fresh{p2};
  dialogs.open_answers = {{tmp.path() + "d.ini"}};
  ASSERT_TRUE(load_design(fresh, dialogs));
  EXPECT_EQ(label_record(fresh.album_label()), label_record(initial_album_label()));
  EXPECT_EQ(fresh.track_label().caption, "track");
  EXPECT_EQ(fresh.track_label().top, 77);
}

TEST_F(DesignFiles, MissingBackgroundGivesAnEmptyCanvas) {
  m.background_file = tmp.path() + "gone.jpg";
  save(tmp.path() + "e");
  m.canvas(CanvasKind::Design).picture = QImage(10, 10, QImage::Format_RGB32);
  ASSERT_TRUE(load(tmp.path() + "e.ini"));
  EXPECT_TRUE(m.canvas(CanvasKind::Design).picture.isNull());
}

TEST_F(DesignFiles, CancelledDialogsAndForeignFilesChangeNothing) {
  save(tmp.path() + "f");
  m.change_label(m.album_label().id, [](DesignLabel& l) { l.caption = "changed"; });
  m.background_file = "keep";
  std::string before = snapshot();
  std::string d(kDesignRecordDelimiter);
  // In turn: nothing, plain text, a salt with an empty text, two records, four records, and a
  // coding cut to 40 letters, which is the salt and 19 bytes. A design has three records: two
  // labels and the background name.
  std::string foreign[] = {
      "",
      "[section]\nkey=value\n",
      "QZ",
      design_cipher_encode("only" + d + "two" + d),
      design_cipher_encode("a" + d + "b" + d + "c" + d + "d" + d),
      design_cipher_encode(label_record(initial_album_label()) + d).substr(0, 40),
  };
  for (size_t n = 0; n < std::size(foreign); ++n) {
    std::string name = tmp.write("foreign" + std::to_string(n) + ".ini", foreign[n]);
    EXPECT_FALSE(load(name)) << n;
    EXPECT_EQ(snapshot(), before) << n;
  }
  dialogs.save_answers.clear();
  dialogs.open_answers.clear();
  save_design(m, dialogs);
  EXPECT_FALSE(load_design(m, dialogs));
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(fs::is_file(tmp.path() + "f.ini.ini"));
  // The dialogs start from the name used last.
  ASSERT_FALSE(dialogs.save_dialogs.empty());
  // Numbering runs from 0, so "foreign5.ini" is the sixth and last file tried. A refused file
  // still becomes the remembered name.
  EXPECT_EQ(dialogs.save_dialogs.back().default_name, tmp.path() + "foreign5.ini");
}

// A design file chosen in the dialog may be a FIFO with nobody writing to it:
// opening it to read would wait for a writer, holding the window up.
TEST_F(DesignFiles, AFifoIsRefusedAtOnce) {
  const std::string before = snapshot();
  const std::string fifo = tmp.path() + G("管道.ini");
  ASSERT_EQ(::mkfifo(gbk_to_utf8(fifo).c_str(), 0600), 0);
  // Should the load wait anyway, a writer comes after a while so the test
  // ends (failing) instead of hanging.
  std::atomic<bool> done{false};
  // Waits 3 seconds, longer than the 2 allowed below, so a load that needed this rescue still
  // fails the test.
  std::thread rescue([&] {
    for (int waited = 0; !done && waited < 3000; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!done) {
      // Without O_NONBLOCK this open would itself wait for a reader; with it, the call fails at
      // once when there is none and the loop can look at `done` again.
      const int fd = ::open(gbk_to_utf8(fifo).c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const auto start = std::chrono::steady_clock::now();
  // EXPECT and not ASSERT: leaving the function before rescue.join() would destroy a running
  // thread and end the program.
  EXPECT_FALSE(load(fifo));
  done = true;
  rescue.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(snapshot(), before);
}

// Damaged files: random changes to a real design file's letters, and random
// plain texts run through the coding, go through the whole load path.
TEST_F(DesignFiles, DamagedFilesNeverCrash) {
  std::string d(kDesignRecordDelimiter);
  std::string good = design_cipher_encode(design_text(initial_album_label(),
                                                      initial_track_label(), ""));
  // The fixed seed repeats the same changes in each run, so a failing round can be found again.
  std::mt19937 gen(20261213);
  auto byte = [&] { return static_cast<char>(gen() & 0xFF); };
  for (int round = 0; round < 3000; ++round) {
    std::string f = good;
    int changes = 1 + static_cast<int>(gen() % 6);
    for (int c = 0; c < changes; ++c) {
      size_t at = gen() % (f.size() + 1);
      switch (gen() % 4) {
        case 0: if (at < f.size()) f[at] = static_cast<char>('A' + gen() % 16); break;
        case 1: f.insert(at, 1, byte()); break;
        case 2: if (at < f.size()) f.erase(at, 1 + gen() % 8); break;
        case 3: f = f.substr(0, at); break;
      }
    }
    // Either outcome is accepted. The model is not reset between rounds, so a bad value could
    // carry over into later rounds and the checks at the end.
    apply_design(m, f);
    std::string plain;
    for (int n = static_cast<int>(gen() % 300); n > 0; --n)
      plain += gen() % 5 == 0 ? G("θ") : gen() % 7 == 0 ? d : std::string(1, byte());
    // Repeating the text three times, each with a delimiter after it, gives three records when the
    // text holds no delimiter itself, which brings random fields as far as the labels.
    apply_design(m, design_cipher_encode(plain + d + plain + d + plain + d));
  }
  EXPECT_GE(m.album_label().font_size, 1);
  EXPECT_GE(m.track_label().width, 0);
}

}  // namespace
}  // namespace lum
