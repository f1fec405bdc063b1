; lines that begin with ; are comments
+[windows]run=notepad.exe
>[windows]load=nwpopup.exe
-[Fonts]
+[Mail]Server=%MAILHOST%
