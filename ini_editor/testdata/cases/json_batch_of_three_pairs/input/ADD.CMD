+[a]y=2
+[a]who=%WHO%
