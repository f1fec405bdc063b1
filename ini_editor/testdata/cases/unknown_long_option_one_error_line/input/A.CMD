+[boot]shell=winfile.exe
