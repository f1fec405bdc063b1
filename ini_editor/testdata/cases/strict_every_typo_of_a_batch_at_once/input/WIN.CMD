+[windows]load=nwpopup.exe
s[windows]run=notepad.exe
+windows]device=x.386
; a comment
IFMEMBR STAFF +[Mail]Server=mail1
