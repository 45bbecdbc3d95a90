# state file tests
