# state file sources
