+[Net]user=ann
