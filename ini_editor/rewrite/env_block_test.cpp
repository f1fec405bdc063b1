/*
 * Checks the search for the command interpreter's environment block on a simulated DOS memory
 * image. Each test lays out an interpreter and its environment, alters control blocks where the
 * case needs it, and compares the segment and size found. The failure cases also hand the result
 * to setShellVariable and expect it to refuse without touching memory.
 */
#include "rewrite/env_block.h"

#include <gtest/gtest.h>

#include <functional>

#include "host/dos_memory_image.h"
#include "rewrite/shell_env.h"

namespace ormiva {
namespace {

TEST(LocateShellEnvironment, FindsBlockRecordedInPspOrFollowingTheInterpreter) {
  // Both ways must lead to the same segment: read from the PSP when recorded, else reached by
  // stepping over the interpreter's own block.
  for (bool recorded : {true, false}) {
    DosMemoryImage image;
    ShellLayout layout = adjacentShellLayout(4, recorded);
    ASSERT_TRUE(layOutShell(image, layout, std::string_view("A=1\0\0", 5)));
    EnvironmentBlock block = locateShellEnvironment(image);
    EXPECT_EQ(block.segment, layout.environment) << recorded;
    EXPECT_EQ(block.size, 64u) << recorded;
  }
}

TEST(LocateShellEnvironment, TakesThePspsBlockWithoutCheckingItsOwner) {
  DosMemoryImage image;
  ShellLayout layout;
  layout.environment = 0x0400;  // not next to the interpreter's block
  layout.environmentParagraphs = 3;
  ASSERT_TRUE(layOutShell(image, layout, ""));
  // The control block lies one paragraph below its environment, at 0x0400 - 1. Its 'Z' mark would
  // fail the check made on a following block, but a segment taken from the PSP skips that check;
  // the size is 3 * 16 = 48.
  image.writeMemoryControlBlock(0x03FF, 'Z', 0x1234, 3);
  EnvironmentBlock block = locateShellEnvironment(image);
  EXPECT_EQ(block.segment, 0x0400);
  EXPECT_EQ(block.size, 48u);
}

TEST(LocateShellEnvironment, BadControlBlocksFindNothingAndSettingWritesNothing) {
  using Corrupt = std::function<void(DosMemoryImage&, const ShellLayout&)>;
  struct Case {
    const char* what;
    bool recorded;
    Corrupt corrupt;
  };
  auto interpreterBlock = [](const ShellLayout& l) {
    return static_cast<std::uint16_t>(l.psp - 1);
  };
  auto environmentBlock = [](const ShellLayout& l) {
    return static_cast<std::uint16_t>(l.environment - 1);
  };
  // The interpreter's own block is checked first, so its cases fail even with a recorded
  // environment. The cases about the following block need `recorded` false, because otherwise the
  // search never looks at that block.
  const Case cases[] = {
      {"interpreter block is the last one", true,
       [&](DosMemoryImage& m, const ShellLayout& l) { m.writeByte(interpreterBlock(l), 0, 'Z'); }},
      {"interpreter block owned by another program", true,
       [&](DosMemoryImage& m, const ShellLayout& l) {
         m.writeWord(interpreterBlock(l), 1, static_cast<std::uint16_t>(l.psp + 1));
       }},
      {"following block is the last one", false,
       [&](DosMemoryImage& m, const ShellLayout& l) { m.writeByte(environmentBlock(l), 0, 'Z'); }},
      {"following block owned by another program", false,
       [&](DosMemoryImage& m, const ShellLayout& l) {
         m.writeWord(environmentBlock(l), 1, 0x0008);
       }},
      {"interpreter block size misses the environment", false,
       [&](DosMemoryImage& m, const ShellLayout& l) {
         // The search adds this count to the PSP to reach the next control block, so a count one
         // too small lands one paragraph short of it.
         m.writeWord(interpreterBlock(l), 3, static_cast<std::uint16_t>(l.programParagraphs - 1));
       }},
      {"no interpreter behind vector 2Eh", true,
       [](DosMemoryImage& m, const ShellLayout&) { m.setInterruptVector(0x2E, 0, 0); }},
  };
  for (const Case& c : cases) {
    DosMemoryImage image;
    ShellLayout layout = adjacentShellLayout(2, c.recorded);
    ASSERT_TRUE(layOutShell(image, layout, std::string_view("A=1\0\0", 5)));
    c.corrupt(image, layout);
    // Copied after the corruption, so the comparison below shows only what the search and the
    // attempted set changed.
    auto before = image.bytes();
    EnvironmentBlock block = locateShellEnvironment(image);
    EXPECT_EQ(block.segment, 0) << c.what;
    EXPECT_FALSE(setShellVariable(image, block, "C", "3")) << c.what;
    EXPECT_TRUE(image.bytes() == before) << c.what;
  }
}

}  // namespace
}  // namespace ormiva
