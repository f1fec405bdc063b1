+[s]k=v
