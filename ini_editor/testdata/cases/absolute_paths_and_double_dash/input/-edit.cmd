-[a]x
+[b]y=2
