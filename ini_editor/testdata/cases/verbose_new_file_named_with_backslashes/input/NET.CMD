+[Net]Server=FS1
