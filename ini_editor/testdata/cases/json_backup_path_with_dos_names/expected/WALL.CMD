+[Desktop]Wallpaper=ARCADE.BMP
