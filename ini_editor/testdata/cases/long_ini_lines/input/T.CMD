#[s]
>[t]n=x
