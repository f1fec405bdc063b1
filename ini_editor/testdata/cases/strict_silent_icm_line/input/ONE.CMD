>[windows]load=nwpopup.exe
