S[s]k=V
IFX +[s]a=1
IFMEMBER STAFF +[s]b=1
IFNMEMBER STAFF +[s]c=1
+[s]d=%NOPE%x
