+[Net]User=%WHO%
IFENV %WHO% Jürgen +[Net]Greeting=Hallo
IFNENV %WHO% Jürgen +[Net]Greeting=none
