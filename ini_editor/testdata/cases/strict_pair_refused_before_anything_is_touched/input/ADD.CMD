; rollout for %USER%
>[boot]drivers=mmsystem.dll
+[386Enh]device=%NETDIR%\vnetware.386
+386Enh]device=vipx.386
