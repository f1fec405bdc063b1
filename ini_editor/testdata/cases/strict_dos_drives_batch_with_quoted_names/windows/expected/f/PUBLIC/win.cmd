+[windows]run=notepad.exe
>[windows]load=nwpopup.exe
