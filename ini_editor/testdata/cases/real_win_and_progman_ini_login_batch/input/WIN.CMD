; desktop for every workstation
+[windows]load=nwpopup.exe
?+[windows]Beep=no
+[Desktop]Wallpaper=%WALLPAPER%
-[Extensions]run
<[windows]Programs=bat
r[]C:\MSVC\BIN=F:\APPS\MSVC
+[Network]drive=F:
