r[]c:\old=D:\NEW
