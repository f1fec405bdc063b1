; roll out the NetWare drivers
+[boot]network.drv=netware.drv
+[boot.description]network.drv=Novell NetWare (v4.0)
&[386Enh]device=vnetware.386
&[386Enh]device=vipx.386
&[386Enh]device=VTDA.386
>[386Enh]network=,*vnetware
-[386Enh]device=DVA.386
#[mci]AVIVideo
-[DEBUG]
r[386Enh]C:\MSVC\BIN=D:\MSVC\BIN
+[Network]winnet=nwnet32
