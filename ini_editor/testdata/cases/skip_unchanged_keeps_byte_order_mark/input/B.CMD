+[boot]shell=progman.exe
