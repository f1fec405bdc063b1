; the server is set on some workstations only
IFEXISTENV SERVER +[Net]Server=%SERVER%
+[Net]Domain=%DOMAIN%
