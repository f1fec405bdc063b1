+[Net]server=FS2
#[Net]old
