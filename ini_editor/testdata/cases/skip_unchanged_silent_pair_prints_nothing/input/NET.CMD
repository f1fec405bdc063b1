+[Net]server=FS2
