@[s]Font
@[s];a
@[s]size=10
