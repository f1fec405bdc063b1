-[del]
+[del]d2=2
#[com]
+[com]c2=2
