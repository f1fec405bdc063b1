 +[boot]shell=progman.exe
+[386Enh]device=%VXD%
&[386Enh]device
+[boot]network.drv=netware.drv
