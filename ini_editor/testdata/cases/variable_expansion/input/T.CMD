%CMDCHAR%%SEC%%KV%
+[net]home=F:\%%USER%%\%user%
+[net]long=%ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789%
+[net]pct=100%
+[net]odd=a%EMPTY%b%nope%c
IFENV %USER% joe +[net]cond=1
+[net]cut=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaTAILTAILTAILTAILTAILTAILTAILTAILTAILTAILTAILTAIL
+[net]big=%LONG%%LONG%
+[net]after=1
+[net]x=%BIG%
