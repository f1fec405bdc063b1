+[s]
![s]=x
&[s]=x
&[s]k
*[s]
*[s]k=
_[s]k
/[s]k
>[s]k
<[s]k
<[s]
S[s]k
S[x]
!
+abc=def
>abc
IFX +[s]k=v
%NOPE%
