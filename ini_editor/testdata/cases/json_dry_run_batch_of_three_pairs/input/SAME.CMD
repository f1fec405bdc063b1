; the first two change only bytes no diff shows
+[a]x=1
