+[Net]server=FS2
S[Net]user=USER
