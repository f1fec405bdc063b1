+[main]name=new
+[main]added=yes
