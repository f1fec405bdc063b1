-[Desktop]Pattern
+[Desktop]Wallpaper=leaves.bmp
