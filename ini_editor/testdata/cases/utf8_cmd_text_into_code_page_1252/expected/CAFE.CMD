+[Desktop]Wallpaper=café.bmp
+[Net]User=Jürgen
+[Net]Note=50 €
