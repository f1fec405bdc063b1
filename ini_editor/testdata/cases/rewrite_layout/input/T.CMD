+[s]k=v
+[s]new1=1
+[s]new2=2
+[Windows]run=x
-[s][Windows]
+[s]DEVICE=yes
r[s]zap=ZAP
