+[t]y=b
