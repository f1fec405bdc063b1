+[Desktop]TileWallpaper=1
