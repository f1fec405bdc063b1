+[s]
&[s]k
!
+[s]k=%UNSET%x
