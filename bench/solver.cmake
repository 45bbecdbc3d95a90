# solver benchmark
