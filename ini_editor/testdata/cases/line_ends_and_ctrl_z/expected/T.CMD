+[s]k=2
+[s]ignored=1
