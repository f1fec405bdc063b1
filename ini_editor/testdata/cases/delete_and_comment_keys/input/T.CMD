-[S]a=helv
_[s]b=helv
_[s]c=Helv
-[s]D
#[s]e=X
#[s]f
