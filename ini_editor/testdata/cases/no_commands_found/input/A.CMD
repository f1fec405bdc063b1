; nothing to do here

+[s]
IFENV a b +[s]k=v
s[s]k=v
