#include "front_end/backup_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ormiva {
namespace {

TEST(BackupName, KeepsDirectoryAndDropsWhatFollowsTheLastDot) {
  struct Case {
    const char* name;
    const char* backup;
  };
  for (auto [name, backup] : {
           // DOS names, with one dot at most, keep the backups they had on DOS.
           Case{"C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.bak"},
           {"WIN.INI", "./WIN.bak"},
           {"WIN.CFG", "./WIN.bak"},
           {"D:WIN.INI", "D:WIN.bak"},
           {"D:\\WIN.", "D:\\WIN.bak"},
           {"NAME", "./NAME.bak"},
           // Names of today: only the last extension goes.
           {"app.conf.ini", "./app.conf.bak"},
           {"app.local.ini", "./app.local.bak"},
           {"A.B.C", "./A.B.bak"},
           {"/etc/win.ini", "/etc/win.bak"},
           {"C:\\Program Files\\app.v2.ini", "C:\\Program Files\\app.v2.bak"},
           {"conf.d/app", "conf.d/app.bak"},
           {"../x.y/WIN.INI", "../x.y/WIN.bak"},
           {"x.y\\app.conf.ini", "x.y\\app.conf.bak"},
           // Dots that begin a name are part of it.
           {".hidden.ini", "./.hidden.bak"},
           {"/home/ann/.profile", "/home/ann/.profile.bak"},
           {"..odd", "./..odd.bak"},
           // No DOS cuts: long base names and directories stay whole.
           {"averylongbasename.ini", "./averylongbasename.bak"},
       }) {
    EXPECT_EQ(backupName(name), backup) << name;
  }
  EXPECT_EQ(backupName("WIN.INI", ".\\"), ".\\WIN.bak");
  const std::string longDirectory(200, 'd');
  EXPECT_EQ(backupName(longDirectory + "/" + std::string(54, 'b')),
            longDirectory + "/" + std::string(54, 'b') + ".bak");
}

TEST(BackupName, NamesEndingInBakAreTheirOwnBackup) {
  for (const char* name : {"WIN.bak", "WIN.BAK", "dir/x.Bak", ".bak", "A.B.bak"})
    EXPECT_TRUE(isBackupFileName(name)) << name;
  // These lack the dot, are shorter than four characters, or have the ending somewhere other than
  // at the end.
  for (const char* name : {"WIN.INI", "bak", "WIN.bak.ini", "WINbak", "x.baks"})
    EXPECT_FALSE(isBackupFileName(name)) << name;
}

}  // namespace
}  // namespace ormiva
