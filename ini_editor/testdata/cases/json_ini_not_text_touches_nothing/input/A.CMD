+[Desktop]Wallpaper=leaves.bmp
