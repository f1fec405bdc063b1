![s]gROUp=stem0
![s]Group3=dig1
![t]Group3=dig1
![t]gROUp=stem0
![p]Port=x
+[p]Port2=y
![n]key=a
![N]Key1=b
