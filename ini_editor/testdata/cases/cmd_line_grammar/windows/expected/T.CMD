; a comment line
??+[s]zz=1
I
?+[s]k=v
IFENV a a ?+[s]n=1
?-[s]d
?r[s]old=OLD
s[t]x=LOWER
S[t]x=VAR
+[s]
+[s]e
&[s]k
<[s]k
+
*[s]k
+[s]f=a=b  	 
+[s] g =v
+ [t]y=2
+[u]p=%%%lower%
+[u]q=50%off
+[s]a]b=c
