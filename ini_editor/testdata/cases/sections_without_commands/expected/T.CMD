+[s]k=v
@[loud]k
