// Hostile and oversized inputs: every run must end cleanly, quickly and in bounded memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "group_format.h"
#include "testing/group_image.h"
#include "testing/tavlin_run.h"

namespace tavlin::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers slow every step down and reserve far more address space than they use.
constexpr double kSecondsAllowed = 5.0;
constexpr std::size_t kAddressSpaceAllowed = 0;
#else
// A process under Wine takes about half a second to start.
const double kSecondsAllowed = windowsHost() ? 3.0 : 1.0;
constexpr std::size_t kAddressSpaceAllowed = 32 * 1024 * 1024;
#endif

/// Runs tavlin and checks that it ended by itself and in time; memory beyond the allowed address
/// space makes it fail with "Out of memory" instead of the expected outcome.
RunResult runBounded(const TemporaryDirectory& dir, const std::vector<std::string>& args,
                     const std::string& what) {
  const RunResult run = runTavlin(dir.path(), args, kAddressSpaceAllowed);
  EXPECT_NE(run.exitCode, -1) << what << ": killed by a signal";
  EXPECT_LT(run.seconds, kSecondsAllowed) << what;
  return run;
}

/// Item sections written to a GRI file, counted by their section lines.
std::size_t sectionCount(const std::string& gri) {
  return countOf(gri, "\r\n\r\n[");
}

TEST(HostileGroupFiles, TagWalksThatWouldLoopOrRunAwayEnd) {
  struct Case {
    const char* what;
    std::uint16_t badSize;
  };
  // After one good tag of item 0 comes a tag with a bad size, then a tag that must not be seen.
  for (auto [what, badSize] : {Case{"size 0", 0}, Case{"size 5 goes backwards", 5},
                               Case{"size 65535 wraps around onto itself", 65535},
                               Case{"size 65436 wraps to the group header", 65436}}) {
    GroupImage image = GroupImage::group(1, 80, 36);
    image.word(34, 40).text(36, "G");
    image.record(40, 64, 66, 0).text(64, "A").text(66, "a");
    image.tag(90, kRunMinimizedTag, 0, 6).tag(96, 0x4444, 0, badSize);
    image.tag(102, kWorkingDirTag, 0, 10).text(108, "bad");
    TemporaryDirectory dir;
    writeBytes(dir / "a.grp", image.bytes());
    const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, what);
    EXPECT_EQ(run.output, kBanner) << what;
    EXPECT_EQ(run.exitCode, 0) << what;
    const std::string gri = readBytes(dir / "a.gri");
    EXPECT_NE(gri.find("IconNr=0\r\nMinimized=1\r\n"), std::string::npos) << what;
    EXPECT_EQ(gri.find("Path="), std::string::npos) << what;
  }
}

TEST(HostileGroupFiles, OffsetsPastTheEndAndTextsWithoutZeroGiveShortTexts) {
  GroupImage image = GroupImage::group(3, 65535, 65000);
  image.word(34, 60000).word(36, 44).word(38, 68);
  image.record(44, 64000, 65535, 62000);
  image.record(68, 92, 0, 0).raw(92, "no zero up to the end");
  TemporaryDirectory dir;
  writeBytes(dir / "a.grp", image.bytes());
  const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, "offsets");
  EXPECT_EQ(run.output, kBanner + "Can't read PRG Item Nr. 0\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::string gri = readBytes(dir / "a.gri");
  EXPECT_NE(gri.find("PRGName=\r\n\r\n[]\r\nCommand=\r\nIconFile=\r\n"), std::string::npos);
  EXPECT_NE(gri.find("\r\n[no zero up to the end]\r\nCommand=PMCC"), std::string::npos);
}

TEST(HostileGroupFiles, ItemTableClaiming65535SlotsInATinyFile) {
  GroupImage image = GroupImage::group(65535, 40, 60000);
  image.word(34, 0);
  TemporaryDirectory dir;
  writeBytes(dir / "a.grp", image.bytes());
  const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, "tiny");
  EXPECT_EQ(run.output, kBanner);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(sectionCount(readBytes(dir / "a.gri")), 0u);
}

TEST(HostileGroupFiles, ThousandsOfSlotsAndTagsAreWalkedOnce) {
  // 5000 slots share one record; 9000 tags follow, two for most slots. Walking the tag area
  // once per slot would read 45 million tag heads.
  constexpr std::size_t kSlots = 5000;
  constexpr std::size_t kTags = 9000;
  constexpr std::uint16_t kRecord = 34 + 2 * kSlots;
  GroupImage image = GroupImage::group(kSlots, kRecord + 40, 60000);
  for (std::size_t slot = 0; slot < kSlots; ++slot) {
    image.word(34 + 2 * slot, kRecord);
  }
  image.record(kRecord, kRecord + 24, kRecord + 26, 0)
      .text(kRecord + 24, "T")
      .text(kRecord + 26, "c");
  std::size_t position = kRecord + 50;
  for (std::size_t i = 0; i < kTags; ++i, position += 6) {
    image.tag(position, kRunMinimizedTag, static_cast<std::uint16_t>(i % kSlots), 6);
  }
  image.tag(position, kEndTag, 0xFFFF, 0);
  ASSERT_LE(position, 65535u);
  TemporaryDirectory dir;
  writeBytes(dir / "a.grp", image.bytes());
  const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, "many tags");
  EXPECT_EQ(run.output, kBanner);
  EXPECT_EQ(run.exitCode, 0);
  const std::string gri = readBytes(dir / "a.gri");
  EXPECT_EQ(sectionCount(gri), kSlots);
  const std::string once = "IconNr=0\r\nMinimized=1\r\n\r\n";
  const std::string twice = "IconNr=0\r\nMinimized=1\r\nMinimized=1\r\n\r\n";
  // Slots 0 to 3999 have two tags, slots 4000 to 4999 one (the last section has no blank after).
  EXPECT_EQ(countOf(gri, twice), 4000u);
  EXPECT_EQ(countOf(gri, once), 999u);
}

TEST(HostileGroupFiles, ItemTableOfAll65535SlotsReadable) {
  // Every slot points at one record placed inside the item table itself; the slots that its
  // bytes overwrite point wherever those bytes say.
  constexpr std::uint16_t kRecord = 30000;
  GroupImage image = GroupImage::group(65535, 65535, 60000);
  for (std::size_t slot = 0; slot < 65535; ++slot) {
    image.word(34 + 2 * slot, kRecord);
  }
  image.record(kRecord, kRecord + 24, kRecord + 26, 0)
      .text(kRecord + 24, "T")
      .text(kRecord + 26, "c");
  ASSERT_EQ(image.bytes().size(), 34u + 2 * 65535);
  TemporaryDirectory dir;
  writeBytes(dir / "a.grp", image.bytes());
  const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, "65535 slots");
  EXPECT_EQ(run.exitCode, 0);
  const std::string gri = readBytes(dir / "a.gri");
  EXPECT_GT(sectionCount(gri), 65000u);
  EXPECT_NE(gri.find("\r\n[T]\r\nCommand=c\r\nIconPosX=0\r\n"), std::string::npos);
}

TEST(HostileGroupFiles, FileLargerThanOffsetsReachIsReadOnlyAsFarAsNeeded) {
  GroupImage image = GroupImage::group(1, 80, 36);
  image.word(34, 40).text(36, "G").record(40, 64, 66, 0).text(64, "A").text(66, "a");
  image.fit(20 * 1024 * 1024);
  TemporaryDirectory dir;
  writeBytes(dir / "a.grp", image.bytes());
  const RunResult run = runBounded(dir, {"/d", "a.grp", "a.gri"}, "20 MiB file");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(sectionCount(readBytes(dir / "a.gri")), 1u);
}

TEST(HostileGriFiles, HundredThousandItemsAreRefusedWithTheOldGroupKept) {
  std::string gri = "[Group Info]\r\nPRGName=Huge\r\n";
  for (int i = 0; i < 100000; ++i) {
    gri += "[Program " + std::to_string(i) + "]\r\nCommand=prog.exe\r\nIconNr=1\r\n";
  }
  TemporaryDirectory dir;
  writeBytes(dir / "huge.gri", gri);
  writeBytes(dir / "huge.grp", "old group");
  const RunResult run = runBounded(dir, {"/c", "huge.grp", "huge.gri"}, "100000 items");
  EXPECT_EQ(run.output, kBanner + "Not enough memory to create GRP file\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(readBytes(dir / "huge.grp"), "old group");
  EXPECT_FALSE(fs::exists(dir / "huge.grb"));
}

TEST(HostileGriFiles, TenMegabyteLineIsReadInPieces) {
  const std::string line = "Command=" + std::string(10 * 1024 * 1024, 'x');
  TemporaryDirectory dir;
  writeBytes(dir / "long.gri", "[Group Info]\r\n[Long]\r\n" + line + "\r\nIconNr=4\r\n");
  const RunResult run = runBounded(dir, {"/c", "long.grp", "long.gri"}, "10 MB line");
  EXPECT_EQ(run.exitCode, 0);
  // The first piece holds the key and 246 characters; the others are key lines of their own.
  const std::string warning = "Invalid key found in Icon <" + std::string(254, 'x') + ">\n";
  EXPECT_EQ(run.output.substr(0, kBanner.size() + warning.size()), kBanner + warning);
  EXPECT_EQ(run.output.substr(run.output.size() - 2), "10");
  const std::string grp = readBytes(dir / "long.grp");
  EXPECT_NE(grp.find("Long" + std::string(1, '\0') + std::string(246, 'x') + '\0'),
            std::string::npos);
  const std::vector<std::uint8_t> image(grp.begin(), grp.end());
  EXPECT_EQ(wordAt(image, wordAt(image, 34) + 4), 4);  // IconNr after the long line
}

}  // namespace
}  // namespace tavlin::test
