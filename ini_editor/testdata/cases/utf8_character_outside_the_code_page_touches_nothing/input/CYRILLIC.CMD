; Russian desktop
+[Desktop]Wallpaper=обои.bmp
+[Desktop]Pattern=café
