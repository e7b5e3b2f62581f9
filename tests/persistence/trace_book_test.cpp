/*
 * Checks the rules by which a trace book keeps a best trace, a latest trace and daily counts for a
 * profile's glyph, and how the book goes to disk and back. Traces come from one small helper and
 * are offered to a fresh book, which is then queried directly or encoded to bytes. The byte test
 * damages a good encoding at known offsets and expects a refusal that leaves the target book as it
 * was. The file test runs on an installed headless platform whose data folder holds both the trace
 * file and the save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/persistent_data.h"
#include "persistence/trace_book.h"
#include "persistence/trace_file.h"
#include "platform/headless/headless_platform.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

// A trace of one straight stroke of n samples, touched down once.
KeptTrace Line(int stars, float realScore, int32_t day, size_t n = 4) {
  // The inner braces make one empty stroke for the loop to fill. With n of 1 its single sample is
  // both its start and its end.
  KeptTrace t{stars, realScore, day, {{}}};
  for (size_t i = 0; i < n; ++i)
    t.strokes[0].push_back({float(i) * 0.05f, float(i), 0.5f, 0, i == 0});
  return t;
}

TEST(TraceBookTest, ABetterTraceReplacesTheBestAndEveryTraceBecomesTheLatest) {
  struct Step {
    int stars;
    float real;
    bool becomesBest;
  };
  // More stars win; equal stars go to the higher real score; a full tie keeps the old one.
  const Step steps[] = {{2, 0.5f, true}, {1, 0.9f, false}, {2, 0.4f, false},
                        {2, 0.6f, true}, {2, 0.6f, false}, {3, 0.1f, true}};
  TraceBook book;
  KeptTrace best;
  for (size_t i = 0; i < std::size(steps); ++i) {
    // Steps 3 and 4 both have 2 stars and 0.6, so the day is all that tells them apart: best must
    // stay on day 700003 while latest moves to 700004.
    KeptTrace t = Line(steps[i].stars, steps[i].real, 700000 + int32_t(i));
    ASSERT_TRUE(book.Offer(1, "A_41", t));
    if (steps[i].becomesBest) best = t;
    const KeptGlyph* g = book.Find(1, "A_41");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(*g->best, best) << "step " << i;
    EXPECT_EQ(*g->latest, t) << "step " << i;
  }
  EXPECT_EQ(book.Find(0, "A_41"), nullptr) << "another profile keeps nothing of it";
}

TEST(TraceBookTest, OffersOutsideTheBoundsAreRefused) {
  TraceBook book;
  // Profiles 0 and 2 take offers elsewhere in these tests; -1 and 3 lie just outside the range.
  // The long id is one byte over the limit.
  EXPECT_FALSE(book.Offer(-1, "A_41", Line(1, 1, 1)));
  EXPECT_FALSE(book.Offer(3, "A_41", Line(1, 1, 1)));
  EXPECT_FALSE(book.Offer(0, "", Line(1, 1, 1)));
  EXPECT_FALSE(book.Offer(0, std::string(TraceBook::kMaxIdBytes + 1, 'x'), Line(1, 1, 1)));
  EXPECT_TRUE(book.glyphs(0).empty());
}

TEST(TraceBookTest, ALongTraceIsThinnedKeepingWhereEveryTouchStartsAndEnds) {
  // Three strokes, the second lifted and touched again halfway.
  KeptTrace t = Line(3, 1, 1, 900);
  t.strokes.push_back(Line(3, 1, 1, 700).strokes[0]);
  // Samples 349 and 350 now border two touches inside one stroke, so both have to survive for the
  // lift between them to stay where it was.
  t.strokes[1][350].touchStart = true;
  t.strokes.push_back(Line(3, 1, 1, 1).strokes[0]);
  const KeptTrace original = t;
  TraceBook::Thin(t);
  EXPECT_LE(t.SampleCount(), TraceBook::kMaxSamplesPerTrace);
  EXPECT_GT(t.SampleCount(), TraceBook::kMaxSamplesPerTrace / 2) << "thinned evenly, not gutted";
  ASSERT_EQ(t.strokes.size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(t.strokes[s].front(), original.strokes[s].front());
    EXPECT_EQ(t.strokes[s].back(), original.strokes[s].back());
  }
  // Compares whole samples for equality, so a point blended from its neighbours would not count as
  // kept.
  auto has = [](const std::vector<TraceSample>& v, const TraceSample& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
  };
  EXPECT_TRUE(has(t.strokes[1], original.strokes[1][349])) << "the end of the first touch";
  EXPECT_TRUE(has(t.strokes[1], original.strokes[1][350])) << "the second touch";

  // Too many strokes are cut; a finger that only tapped keeps each stroke's two ends.
  KeptTrace taps{1, 0, 1, std::vector<std::vector<TraceSample>>(40)};
  // Every sample here is a touch start, 12000 in all, so keeping each touch as above cannot fit.
  // The two ends of a stroke are what remains.
  for (auto& s : taps.strokes)
    for (int i = 0; i < 300; ++i) s.push_back({float(i), float(i), 0, 0, true});
  TraceBook::Thin(taps);
  EXPECT_EQ(taps.strokes.size(), TraceBook::kMaxStrokesPerTrace);
  EXPECT_EQ(taps.SampleCount(), 2 * TraceBook::kMaxStrokesPerTrace);
}

TEST(TraceBookTest, GlyphsAndDaysAreBounded) {
  TraceBook book;
  // Each glyph practised on a day of its own: the longest unpractised goes first.
  for (size_t i = 0; i < TraceBook::kMaxGlyphsPerProfile + 5; ++i)
    book.Offer(0, "G" + std::to_string(1000 + i), Line(1, 0, int32_t(1000 + i)));
  // The days rise with i, so the five glyphs too many push out G1000 to G1004, and G1005 is the
  // oldest one left.
  EXPECT_EQ(book.glyphs(0).size(), TraceBook::kMaxGlyphsPerProfile);
  EXPECT_EQ(book.Find(0, "G1004"), nullptr);
  EXPECT_NE(book.Find(0, "G1005"), nullptr);

  for (int32_t day = 0; day < 100; ++day) book.Offer(2, "A_41", Line(1, 0, day));
  // A second trace on day 99 raises that day's count to 2 and adds no new entry.
  book.Offer(2, "A_41", Line(1, 0, 99));
  const auto& days = book.Find(2, "A_41")->days;
  EXPECT_EQ(days.size(), size_t(TraceBook::kDaysKept));
  EXPECT_EQ(days.front().first, 99 - TraceBook::kDaysKept + 1);
  EXPECT_EQ(days.back(), (std::pair<int32_t, uint16_t>{99, 2}));
  // Both end days count: 93 to 98 give one trace each and 99 gives two, 8 in all. B_42 was never
  // offered and adds nothing.
  EXPECT_EQ(book.TracesBetween(2, {"A_41", "B_42"}, 93, 99), 8);
}

TEST(TraceBookTest, TheFileReadsBackEqualAndRefusesWhatBreaksItsBounds) {
  TraceBook book;
  KeptTrace t = Line(3, 0.75f, 738000, 20);
  t.strokes[0][7].outside = 1;
  book.Offer(0, "A_41", t);
  book.Offer(0, "b_62", Line(1, 0.2f, 738001));
  // Profile 1 gets nothing, so an empty profile between two filled ones has to survive the round
  // trip too.
  book.Offer(2, "A_41", Line(2, 0.5f, 738002));
  const std::vector<uint8_t> bytes = TraceFile::Encode(book);
  TraceBook read;
  std::string error;
  ASSERT_TRUE(TraceFile::Decode(bytes, read, &error)) << error;
  EXPECT_EQ(read, book);

  auto refused = [&](std::vector<uint8_t> b) {
    TraceBook out;
    // The book starts with a trace of its own, so a decoder that cleared or half filled it before
    // failing would be noticed.
    out.Offer(1, "keep", Line(1, 0, 1));
    const TraceBook before = out;
    std::string why;
    const bool ok = TraceFile::Decode(b, out, &why);
    EXPECT_EQ(out, before) << "a refused file changes nothing";
    return !ok && !why.empty();
  };
  for (size_t cut : {size_t(0), size_t(3), size_t(9), bytes.size() / 2, bytes.size() - 1})
    EXPECT_TRUE(refused({bytes.begin(), bytes.begin() + long(cut)})) << "cut at " << cut;
  std::vector<uint8_t> extra = bytes;
  extra.push_back(0);
  EXPECT_TRUE(refused(extra));
  std::vector<uint8_t> manyGlyphs = bytes;
  manyGlyphs[7] = 0xff;  // the first profile's glyph count
  manyGlyphs[8] = 0xff;
  EXPECT_TRUE(refused(manyGlyphs));
  std::vector<uint8_t> nan = bytes;
  // The first glyph: id "A_41" (1 + 4), one day (1 + 6), flags, stars, then the real score.
  const size_t real = 9 + 5 + 7 + 1 + 1;
  // Four 0xff bytes make a NaN in either byte order. The offset, 23, holds while A_41 is the first
  // glyph written and has a single practice day.
  for (size_t i = 0; i < 4; ++i) nan[real + i] = 0xff;
  EXPECT_TRUE(refused(nan));
}

class TraceFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.Install(); }
  void TearDown() override { platform.Uninstall(); }
  // Matches ".dat" anywhere in a name, so files set aside under a longer name are listed as well.
  // Folder iteration has no fixed order, hence the sort.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(platform.dataFolder()))
      if (std::string name = e.path().filename().string(); name.find(".dat") != name.npos)
        out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
  }
  HeadlessPlatform platform;
};

TEST_F(TraceFileTest, TheFileIsPrivateAndAnUnreadableOneIsSetAsideWithoutTouchingTheSave) {
  const std::string path = TraceFile::Path();
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(PersistentData::SavePath()).parent_path());
  EXPECT_TRUE(TraceFile::Load(path).glyphs(0).empty()) << "no file yet: an empty book";

  TraceBook book;
  book.Offer(0, "A_41", Line(2, 0.5f, 738000));
  ASSERT_TRUE(TraceFile::Save(path, book));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(TraceFile::Load(path), book);

  SaveData6 save;
  save.muteVoice = true;
  ASSERT_TRUE(PersistentData::Save(save));
  const auto saveBytes = fs::file_size(PersistentData::SavePath());
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Load reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "TLTR garbage";
  EXPECT_TRUE(TraceFile::Load(path).glyphs(0).empty());
  const std::vector<std::string> names = Names();
  // Two names mean that traces.dat itself is gone: the unreadable file was renamed, not copied.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "save.dat");
  EXPECT_EQ(names[1].rfind("traces.dat.corrupt-", 0), 0u) << names[1];
  EXPECT_EQ(fs::file_size(PersistentData::SavePath()), saveBytes);
  SaveData6 reread;
  EXPECT_TRUE(PersistentData::Load(reread));
  EXPECT_TRUE(reread.muteVoice);
}

}  // namespace
}  // namespace tl
