; every workstation gets the network group, once
![Groups]Group=F:\PUBLIC\NETAPPS.GRP
![Groups]Group=C:\WINDOWS\TOOLS.GRP
+[Settings]AutoArrange=0
