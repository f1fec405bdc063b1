+[s]k=a
