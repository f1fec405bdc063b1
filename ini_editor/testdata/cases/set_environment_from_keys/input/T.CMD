S[Net]User=usr
S[Net]Gone=A
S[Net]Missing=C
