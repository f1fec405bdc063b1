-[a]
+[a]x=1
+[b]y=2
>[c]list=,x
/[c]path=x,
![g]Group=c:\a.grp
&[d]device=v.386
r[]x=REPLACED
#[e]
IFEXISTKEY x +[h]no=1
IFNEXISTKEY [a]x +[h]made=1
