# panel window benchmark
