+[boot]shell=progman.exe

 ;indented comment
