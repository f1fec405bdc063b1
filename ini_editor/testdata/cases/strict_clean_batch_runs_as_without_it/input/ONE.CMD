; for %USER%
>[windows]load=nwpopup.exe
+[windows]run=%EMPTY%
IFENV %USER% ann s[lower]case=dropped
