+[boot]shell=progman.exe
+boot]network.drv=netware.drv
?
+[boot]user=%USER%
