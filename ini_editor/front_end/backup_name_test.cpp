/*
 * Checks the backup name built for DOS and Unix style paths, and which names count as backups
 * already.
 */
#include "front_end/backup_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ormiva {
namespace {

TEST(BackupName, KeepsDirectoryAndBaseName) {
  struct Case {
    const char* name;
    const char* backup;
  };
  for (auto [name, backup] : {
           Case{"C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.bak"},
           {"WIN.INI", "./WIN.bak"},
           {"D:WIN.INI", "D:WIN.bak"},
           {"A.B.C", "./A.bak"},
           {"/etc/win.ini", "/etc/win.bak"},
           {"conf.d/app", "conf.d/app.bak"},
           {"../x.y/WIN.INI", "../x.y/WIN.bak"},
           {".hidden", "./.bak"},
           // No DOS cuts: long base names and directories stay whole.
           {"averylongbasename.ini", "./averylongbasename.bak"},
       }) {
    EXPECT_EQ(backupName(name), backup) << name;
  }
  // The name has 200 + 1 + 54 = 255 characters and its backup 259, so the result must grow past
  // 255 without losing its ending.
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
